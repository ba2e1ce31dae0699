/*
 * Decides which steps a purchase order offers and how its billing and receipts read, working from
 * the status, the held permissions and the server's JSON. Reading is forgiving: a missing or
 * mistyped billing block gives zeros and a missing receipts list gives an empty one.
 * purchaseReceipts picks out the usable receipts, purchaseReceiptRow words one of them, and
 * billStateLook supplies its pill. For a step that is taken, purchaseStepPath and purchaseStepBody
 * give the two halves of the request.
 */
#include "features/purchases/purchase_actions_rules.h"

#include "core/api/backend_api.h"
#include "features/purchases/goods_in_plan.h"
#include "utils/fmt.h"

namespace pos {

QList<PurchaseStep> purchaseSteps(const QString& status, const QStringList& held)
{
    // Permissions are matched as whole strings, so holding "procurement:approve" does not imply
    // "procurement:receive".
    const auto may = [&held](const char* permission) { return held.contains(QLatin1String(permission)); };
    const bool draft = status == QLatin1String("DRAFT");
    const bool approved = status == QLatin1String("APPROVED");
    const bool partial = status == QLatin1String("PARTIALLY_RECEIVED");
    QList<PurchaseStep> steps;
    if (draft && may("procurement:approve")) {
        steps << PurchaseStep::approve;
    }
    if ((approved || partial) && may("procurement:receive")) {
        steps << PurchaseStep::receive;
    }
    if (partial && may("procurement:approve")) {
        steps << PurchaseStep::closeShort;
    }
    // Cancelling ends once goods have arrived; from then on closeShort takes its place. For
    // example, APPROVED with only "procurement:create" offers cancel alone, while
    // PARTIALLY_RECEIVED with only "procurement:approve" offers closeShort alone.
    if ((draft || approved) && (may("procurement:create") || may("procurement:approve"))) {
        steps << PurchaseStep::cancel;
    }
    return steps;
}

PurchaseBilling purchaseBilling(const Json& detail)
{
    PurchaseBilling billing;
    if (!detail.is_object()) {
        return billing;
    }
    const auto it = detail.find("billing");
    if (it == detail.end() || !it->is_object()) {
        return billing;
    }
    billing.billedMinor = detail::goodsInMinor(*it, "billed_minor");
    billing.returnedMinor = detail::goodsInMinor(*it, "returned_minor");
    billing.paidMinor = detail::goodsInMinor(*it, "paid_minor");
    billing.owedMinor = detail::goodsInMinor(*it, "owed_minor");
    const auto overdue = it->find("overdue");
    // The type is tested before get<bool>, which would throw on anything else, so the string
    // "true" reads as not overdue.
    billing.overdue = overdue != it->end() && overdue->is_boolean() && overdue->get<bool>();
    return billing;
}

QList<Json> purchaseReceipts(const Json& detail)
{
    QList<Json> receipts;
    if (!detail.is_object()) {
        return receipts;
    }
    const auto it = detail.find("receipts");
    if (it == detail.end() || !it->is_array()) {
        return receipts;
    }
    for (const Json& receipt : *it) {
        // Entries that are not objects are dropped one by one, so a bad entry does not cost the
        // others.
        if (receipt.is_object()) {
            receipts << receipt;
        }
    }
    return receipts;
}

StatusLook billStateLook(const QString& paymentState)
{
    if (paymentState == QLatin1String("paid")) {
        return {QStringLiteral("Paid"), Tone::success};
    }
    if (paymentState == QLatin1String("part_paid")) {
        return {QStringLiteral("Part paid"), Tone::warning};
    }
    if (paymentState == QLatin1String("unpaid")) {
        return {QStringLiteral("Unpaid"), Tone::neutral};
    }
    if (paymentState == QLatin1String("overdue")) {
        return {QStringLiteral("Overdue"), Tone::danger};
    }
    return {paymentState, Tone::neutral};
}

PurchaseReceiptRow purchaseReceiptRow(const Json& receipt)
{
    PurchaseReceiptRow row;
    row.id = detail::goodsInText(receipt, "id");
    row.title = detail::goodsInText(receipt, "grn_number");
    // A null number is common JSON for "no invoice yet"; testing for a string keeps the title at
    // the receipt number instead of ending it in an empty "bill".
    if (receipt.is_object() && receipt.contains("supplier_invoice_number") && receipt["supplier_invoice_number"].is_string()) {
        row.title += QStringLiteral(" · bill ") + detail::goodsInText(receipt, "supplier_invoice_number");
    }
    const qint64 returned = detail::goodsInMinor(receipt, "returned_minor");
    const qint64 owed = detail::goodsInMinor(receipt, "owed_minor");
    row.detail = Fmt::minor(detail::goodsInMinor(receipt, "total_minor"));
    // Returned and owed appear only above 0, but paid is always written. A bill of 50000 paid in
    // full therefore reads "₹500.00 · paid ₹500.00", with no due date.
    if (returned > 0) {
        row.detail += QStringLiteral(" · ") + Fmt::minor(returned) + QStringLiteral(" returned");
    }
    row.detail += QStringLiteral(" · paid ") + Fmt::minor(detail::goodsInMinor(receipt, "paid_minor"));
    if (owed > 0) {
        row.detail += QStringLiteral(" · owes ") + Fmt::minor(owed) + QStringLiteral(", due ")
            + detail::goodsInText(receipt, "due_date");
    }
    const QString state = detail::goodsInText(receipt, "payment_state");
    // Without this test an empty state would fall through billStateLook and come back as a neutral
    // pill with no text.
    if (!state.isEmpty()) {
        row.state = billStateLook(state);
    }
    return row;
}

QString purchaseStepPath(const QString& purchaseId, const QString& action)
{
    // Only the id is escaped. The action goes in as it stands, so it has to be a plain path
    // segment already.
    return QStringLiteral("/purchases/") + BackendApi::pathSegment(purchaseId) + QLatin1Char('/') + action;
}

Json purchaseStepBody(const std::optional<QString>& reason)
{
    Json body = Json::object();
    // A reason that is given but empty is still sent as "". Only an absent one leaves the key out,
    // and the body is then an empty object, not null.
    if (reason) {
        body["reason"] = reason->toStdString();
    }
    return body;
}

} // namespace pos
