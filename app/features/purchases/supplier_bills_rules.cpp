/*
 * Turns the server's bill and payment objects into texts for list rows, detail panes and status
 * pills, and decides which row is shown and whether a bill may be paid. Each reader goes through
 * textOf or supplierBillMinor, which give an empty text or 0 for a key that is absent or of the
 * wrong type, so one bad field does not stop a page. The money figures come from the server apart
 * from the net total in billRow. The functions hold no state and can be called in any order.
 */
#include "features/purchases/supplier_bills_rules.h"

#include "utils/fmt.h"
#include "utils/json.h"
#include "utils/json_reader.h"

namespace pos::supplierbills {

QString textOf(const Json& row, const char* key)
{
    if (!row.is_object()) {
        return {};
    }
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? toQt(it->get<std::string>()) : QString();
}

namespace {

// Amounts read leniently: a value that is not a number shows as 0 rather
// than taking the whole page down.
qint64 supplierBillMinor(const Json& row, const char* key)
{
    if (!row.is_object()) {
        return 0;
    }
    const auto it = row.find(key);
    // A missing key and a value that truncatedNumber cannot read both end as 0, so callers can
    // subtract and compare without a check of their own.
    return it == row.end() ? 0 : detail::truncatedNumber(*it).value_or(0);
}

QString supplierBillMoney(const Json& row, const char* key) { return Fmt::minor(supplierBillMinor(row, key)); }

} // namespace

QString billNumber(const Json& row)
{
    const QString own = textOf(row, "supplier_invoice_number");
    // A supplier number that is present but not text also reads as empty and gives way to the
    // receipt number. With neither, the result is empty.
    return own.isEmpty() ? textOf(row, "grn_number") : own;
}

QString methodLabel(const QString& code)
{
    if (code == QLatin1String("BANK_TRANSFER")) {
        return QStringLiteral("Bank transfer");
    }
    if (code == QLatin1String("UPI")) {
        return QStringLiteral("UPI");
    }
    if (code == QLatin1String("CARD")) {
        return QStringLiteral("Card");
    }
    if (code == QLatin1String("CASH")) {
        return QStringLiteral("Cash");
    }
    return code;
}

// The look follows the state text alone; no date or amount is compared here, so a bill past its
// due date is red only when the server says "overdue".
StatusLook billStateLook(const QString& state)
{
    if (state == QLatin1String("paid")) {
        return {QStringLiteral("Paid"), Tone::success};
    }
    if (state == QLatin1String("part_paid")) {
        return {QStringLiteral("Part paid"), Tone::warning};
    }
    if (state == QLatin1String("unpaid")) {
        return {QStringLiteral("Unpaid"), Tone::neutral};
    }
    if (state == QLatin1String("overdue")) {
        return {QStringLiteral("Overdue"), Tone::danger};
    }
    return {state, Tone::neutral};
}

RowTexts billRow(const Json& bill)
{
    RowTexts r;
    r.title = billNumber(bill) + QStringLiteral(" · ") + textOf(bill, "supplier_name");
    r.subtitle = textOf(bill, "po_number") + QStringLiteral(" · due ") + textOf(bill, "due_date");
    r.amount = supplierBillMoney(bill, "owed_minor");
    // Returned goods reduce what the bill comes to: a total of 100000 with 20000 returned shows as
    // "of" 80000 minor units, beside the amount still owed.
    const qint64 net = supplierBillMinor(bill, "total_minor") - supplierBillMinor(bill, "returned_minor");
    r.amountNote = QStringLiteral("of ") + Fmt::minor(net);
    return r;
}

RowTexts paymentRow(const Json& payment)
{
    RowTexts r;
    r.title = textOf(payment, "payment_number") + QStringLiteral(" · ") + textOf(payment, "supplier_name");
    r.subtitle = textOf(payment, "paid_on") + QStringLiteral(" · ") + methodLabel(textOf(payment, "method"));
    const QString reference = textOf(payment, "reference");
    // The separator is added together with the reference, so a payment without one does not end in
    // a stray dot.
    if (!reference.isEmpty()) {
        r.subtitle += QStringLiteral(" · ") + reference;
    }
    r.amount = supplierBillMoney(payment, "amount_minor");
    return r;
}

QList<DetailLine> billDetail(const Json& bill)
{
    using L = DetailLine;
    // The received day is the text before the "T": "2025-03-31T20:00:00Z" gives "2025-03-31". No
    // time zone is applied, and a text without a "T" is shown whole.
    QList<DetailLine> lines{
        L::row(QStringLiteral("Supplier"), textOf(bill, "supplier_name")),
        L::row(QStringLiteral("Goods receipt"), textOf(bill, "grn_number")),
        L::row(QStringLiteral("Purchase order"), textOf(bill, "po_number")),
        L::row(QStringLiteral("Received"), textOf(bill, "received_at").section(QLatin1Char('T'), 0, 0)),
        L::row(QStringLiteral("Due"), textOf(bill, "due_date")),
        L::divider(),
        L::row(QStringLiteral("Bill"), supplierBillMoney(bill, "total_minor")),
    };
    // A return appears only when it is above zero, while the paid and owed rows stay even at zero.
    if (supplierBillMinor(bill, "returned_minor") > 0) {
        lines.append(L::row(QStringLiteral("Returned"), supplierBillMoney(bill, "returned_minor")));
    }
    lines.append(L::row(QStringLiteral("Paid"), supplierBillMoney(bill, "paid_minor")));
    // The owed amount is read as sent, not worked out from the rows above it.
    lines.append(L::row(QStringLiteral("We owe"), supplierBillMoney(bill, "owed_minor"), true));
    return lines;
}

QList<DetailLine> paymentDetail(const Json& payment)
{
    using L = DetailLine;
    QList<DetailLine> lines{
        L::row(QStringLiteral("Supplier"), textOf(payment, "supplier_name")),
        L::row(QStringLiteral("Paid on"), textOf(payment, "paid_on")),
        L::row(QStringLiteral("How"), methodLabel(textOf(payment, "method"))),
    };
    const QString reference = textOf(payment, "reference");
    if (!reference.isEmpty()) {
        lines.append(L::row(QStringLiteral("Reference"), reference));
    }
    lines.append(L::row(QStringLiteral("Amount"), supplierBillMoney(payment, "amount_minor"), true));
    lines.append(L::divider());
    lines.append(L::heading(QStringLiteral("Bills it paid")));
    // Entries that are not objects are dropped before anything is shown, so the check for an empty
    // list further down counts exactly the rows that get printed. A missing or mistyped
    // "allocations" leaves the list empty and leads to the note.
    QList<Json> allocations;
    if (const auto it = payment.find("allocations"); it != payment.end() && it->is_array()) {
        for (const Json& a : *it) {
            if (a.is_object()) {
                allocations.append(a);
            }
        }
    }
    for (const Json& a : allocations) {
        lines.append(
            L::row(billNumber(a) + QStringLiteral(" · ") + textOf(a, "po_number"), supplierBillMoney(a, "amount_minor")));
    }
    if (allocations.isEmpty()) {
        lines.append(L::note(QStringLiteral("Not against a bill.")));
    }
    return lines;
}

bool mayPay(const Json& bill, bool canPay)
{
    // An unreadable amount counts as 0 and an order id that is not text counts as empty, so either
    // one hides the payment.
    return canPay && supplierBillMinor(bill, "owed_minor") > 0 && !textOf(bill, "po_id").isEmpty();
}

std::optional<QString> shownRowId(const QList<Json>& rows, const std::optional<QString>& selected)
{
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    // A selection whose row has left the list, for example after a filter change, falls through to
    // the first row. No id at all comes back only for an empty list.
    if (selected) {
        for (const Json& row : rows) {
            if (textOf(row, "id") == *selected) {
                return selected;
            }
        }
    }
    return textOf(rows.first(), "id");
}

} // namespace pos::supplierbills
