/*
 * Pure functions that turn sales order data into what the page shows and sends: chips, row texts,
 * offered steps, questions, request path and body, and status bar figures. Tabs, statuses and
 * actions travel as plain strings, so a key written in tabs() or orderActions() is compared again,
 * letter for letter, by the step and status bar functions below. Changing a key means changing it
 * in each of those places. The only data kept between calls is the constant tab list.
 */
#include "pages/sales_orders/sales_orders_rules.h"

#include "core/api/backend_api.h"
#include "features/backoffice/list_failure.h"
#include "utils/fmt.h"
#include "utils/json.h"
#include "utils/shown_id.h"

namespace pos::salesorders {

const QList<Tab>& tabs()
{
    // Built on the first call and shared afterwards, so callers may keep the reference.
    static const QList<Tab> all{
        {QStringLiteral("open"), QStringLiteral("To hand over")},
        {QStringLiteral("quotes"), QStringLiteral("Quotations & drafts")},
        {QStringLiteral("done"), QStringLiteral("Handed over")},
        {QStringLiteral("all"), QStringLiteral("All")},
    };
    return all;
}

QString chipLabel(const Tab& tab, const QMap<QString, qint64>& counts)
{
    // A tab without a count shows its bare label, while a count of zero is still a count: "All
    // (0)".
    const auto it = counts.find(tab.key);
    return it == counts.end() ? tab.label : tab.label + QStringLiteral(" (") + QString::number(*it) + u')';
}

std::optional<QString> shownOrderId(const QList<SalesOrderRow>& rows, const std::optional<QString>& chosen)
{
    return shownOrFirst(rows, chosen);
}

QString rowTitle(const SalesOrderRow& row) { return row.number + QStringLiteral(" · ") + row.legalName; }

QString rowSubtitle(const SalesOrderRow& row)
{
    QStringList parts{row.accountCode};
    if (row.customerPoRef) {
        parts << QStringLiteral("PO ") + *row.customerPoRef;
    }
    parts << QStringLiteral("%1 of %2 handed over").arg(row.dispatchedUnits).arg(row.units);
    return parts.join(QStringLiteral(" · "));
}

QString failureText(const std::exception_ptr& failure) { return listFailureText(failure, QStringLiteral("Sales orders")); }

QList<OrderAction> orderActions(const QString& status, bool mayApprove, bool mayCancel)
{
    QList<OrderAction> out;
    // The append order is the order on the card. A draft with both rights gives confirm, then
    // cancel; a partly dispatched order gives only close-short, since cancel is not offered once
    // goods have gone out. An unlisted status gives an empty list.
    const bool quotation = status == QLatin1String("QUOTATION");
    const bool draft = status == QLatin1String("DRAFT");
    if ((quotation || draft) && mayApprove) {
        out.append({QStringLiteral("confirm"), quotation ? QStringLiteral("Confirm as order") : QStringLiteral("Confirm"),
            ActionLook::filled});
    }
    if (status == QLatin1String("PARTIALLY_DISPATCHED") && mayCancel) {
        out.append({QStringLiteral("close-short"), QStringLiteral("Close short"), ActionLook::outlined});
    }
    if ((quotation || draft || status == QLatin1String("CONFIRMED")) && mayCancel) {
        out.append({QStringLiteral("cancel"), QStringLiteral("Cancel"), ActionLook::dangerText});
    }
    return out;
}

bool mayHandOver(const SalesOrderRow& row, bool mayDispatch) { return row.open() && mayDispatch; }

StepQuestion stepQuestion(const QString& action, const QString& number)
{
    // Any other action falls through to the confirm wording, so a cancel must take its title from
    // cancelTitle() instead.
    if (action == QLatin1String("close-short")) {
        return {QStringLiteral("Close %1 short?").arg(number),
            QStringLiteral("The rest will not be handed over; the stock held for it goes back on the shelf."),
            QStringLiteral("Close short")};
    }
    return {QStringLiteral("Confirm %1?").arg(number),
        QStringLiteral("It becomes a sales order: the credit is checked and stock is held at this branch."),
        QStringLiteral("Confirm")};
}

QString cancelTitle(const QString& number) { return QStringLiteral("Cancel %1?").arg(number); }

QString stepPath(const QString& orderId, const QString& action)
{
    return QStringLiteral("/sales-orders/") + BackendApi::pathSegment(orderId) + u'/' + action;
}

Json stepBody(const QString& action, const std::optional<QString>& reason)
{
    Json body = Json::object();
    // Only a cancel carries a reason: "  wrong item " is sent as "wrong item", and a missing one
    // as an empty string. The other steps send an empty object.
    if (action == QLatin1String("cancel")) {
        body["reason"] = toStd(reason.value_or(QString()).trimmed());
    }
    return body;
}

QString tabOfCreated(const Json& created)
{
    const auto it = created.is_object() ? created.find("status") : created.end();
    // is_string() has to come before get(), which throws on another type. A reply that is no
    // object, or has no such status, leads to the quotations tab.
    const bool confirmed = created.is_object() && it != created.end() && it->is_string() && it->get<std::string>() == "CONFIRMED";
    return confirmed ? QStringLiteral("open") : QStringLiteral("quotes");
}

std::optional<QString> tabAfterStep(const QString& action, const QString& shownTab)
{
    // Confirming on another tab, such as "all", does not move the user.
    if (action == QLatin1String("confirm") && shownTab == QLatin1String("quotes")) {
        return QStringLiteral("open");
    }
    return std::nullopt;
}

QString termsText(const SalesOrderDetail& order)
{
    return order.creditLimitMinor ? QStringLiteral("Credit, %1 days").arg(order.creditDays)
                                  : QStringLiteral("Pays in full on handover");
}

std::optional<CreditLine> creditLine(const SalesOrderDetail& order)
{
    // A block wins over the amount left, but counts only for a customer with a credit limit.
    // Without either value there is no line.
    if (order.creditLimitMinor && order.credit.blockedReason) {
        return CreditLine{QStringLiteral("Credit"), *order.credit.blockedReason, true};
    }
    if (order.credit.availableMinor) {
        return CreditLine{QStringLiteral("Credit left"), Fmt::minor(*order.credit.availableMinor), false};
    }
    return std::nullopt;
}

QString itemPriceLine(const SalesOrderItem& item)
{
    return item.sku + QStringLiteral(" · ") + Fmt::minor(item.unitPriceMinor) + QStringLiteral(" each");
}

bool itemShort(const SalesOrderItem& item)
{
    // A line handed over in full is not short, whatever is still reserved for it.
    return item.quantity != item.dispatchedQuantity && item.reservedQuantity < item.remaining();
}

QString itemHandoverText(const SalesOrderItem& item)
{
    if (item.quantity == item.dispatchedQuantity) {
        return QStringLiteral("All %1 handed over").arg(item.quantity);
    }
    // With quantity 10, remaining() at 6 and 2 reserved, this reads "6 of 10 to go (4 not on the
    // shelf)".
    QString text = QStringLiteral("%1 of %2 to go").arg(item.remaining()).arg(item.quantity);
    if (itemShort(item)) {
        text += QStringLiteral(" (%1 not on the shelf)").arg(item.remaining() - item.reservedQuantity);
    }
    return text;
}

QString invoiceValue(const SalesOrderDispatch& dispatch)
{
    // Only the exact status "paid" reads as paid; every other value reads as on account.
    return Fmt::minor(dispatch.totalMinor) + QStringLiteral(" · ")
        + (dispatch.paymentStatus == QLatin1String("paid") ? QStringLiteral("paid") : QStringLiteral("on account"));
}

namespace {

// The rows the status bar counts on a tab.
bool countedOnTab(const SalesOrderRow& row, const QString& tab)
{
    // The "all" tab lists finished orders too, but only its open ones count here.
    return tab == QLatin1String("open") || tab == QLatin1String("all") ? row.open() : true;
}

} // namespace

QString statusBarLabel(const QList<SalesOrderRow>& rows, const QString& tab)
{
    qsizetype n = 0;
    for (const SalesOrderRow& row : rows) {
        n += countedOnTab(row, tab) ? 1 : 0;
    }
    if (tab == QLatin1String("quotes")) {
        return n == 1 ? QStringLiteral("1 quotation or draft") : QStringLiteral("%1 quotations & drafts").arg(n);
    }
    if (tab == QLatin1String("done")) {
        return QStringLiteral("%1 %2 handed over or closed").arg(n).arg(n == 1 ? QStringLiteral("order") : QStringLiteral("orders"));
    }
    return QStringLiteral("%1 %2 to hand over").arg(n).arg(n == 1 ? QStringLiteral("order") : QStringLiteral("orders"));
}

qint64 statusBarTotalMinor(const QList<SalesOrderRow>& rows, const QString& tab)
{
    qint64 total = 0;
    for (const SalesOrderRow& row : rows) {
        // The same filter as the label, so number and value cover the same rows: on "all", an open
        // order of 5000 and a finished one of 2000 give one order and 5000.
        total += countedOnTab(row, tab) ? row.totalMinor : 0;
    }
    return total;
}

} // namespace pos::salesorders
