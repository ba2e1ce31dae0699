/*
 * Turns server JSON about accounts, invoices, receipts and price lists into list rows and detail
 * lines, and form text into request bodies. Fields are mostly read through textOf(), has() and
 * paiseOf(), which accept missing, null or oddly typed values, so a faulty row shows gaps instead
 * of throwing. Money stays in whole paise until it is worded. Each form has a problem function and
 * a body function; the problem must be checked too, because the body functions quietly turn
 * unreadable amounts into null or zero.
 */
#include "pages/wholesale/wholesale_rules.h"

#include "features/backoffice/back_office_json.h"
#include "features/backoffice/back_office_kit.h"
#include "utils/fmt.h"
#include "utils/gst_states.h"
#include "utils/phone.h"
#include "widgets/list/pane_view.h"

#include <QRegularExpression>
#include <algorithm>

namespace pos::wholesale {

namespace {

const QColor kWholesaleGreen{0xFF10B981u};
const QColor kWholesaleOrange{0xFFF97316u};
const QColor kWholesaleGrey{0xFF64748Bu};
const QColor kWholesaleRed{0xFFEF4444u};
// The number of entries statementLines() takes from the end of a statement; earlier ones are left
// out.
constexpr qsizetype kStatementShown = 30;

// Paise of a row's amount; a value that is not an amount counts as none
// rather than taking the screen down.
qint64 paiseOf(const Json& row, const char* key)
{
    try {
        // value() throws on anything but an object, so other types are answered with 0 first. What
        // minorOf() throws on a bad value ends as 0 as well.
        return row.is_object() ? minorOf(row.value(key, Json())) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// A missing amount is worded as zero here, so callers that want no text at all test with has() or
// paiseOf() first.
QString moneyOf(const Json& row, const char* key) { return Fmt::minor(paiseOf(row, key)); }

DetailLine keyValue(const QString& label, const QString& value) { return {DetailLine::Kind::keyValue, label, value}; }

QString customerWithCode(const Json& row)
{
    return textOf(row, "legal_name") + QStringLiteral(" (") + textOf(row, "account_code") + QStringLiteral(")");
}

} // namespace

// Missing and null fields give an empty text. Other types come out as their JSON text, so credit
// days sent as the number 30 read "30".
QString textOf(const Json& row, const char* key)
{
    if (!row.is_object()) {
        return {};
    }
    const auto it = row.find(key);
    if (it == row.end() || it->is_null()) {
        return {};
    }
    // A string is taken out directly because dump() would put quotes around it.
    return it->is_string() ? toQt(it->get<std::string>()) : toQt(it->dump());
}

// Tells whether a field is there and not null. An empty string still counts as present, so this is
// not the same as textOf() being non-empty.
bool has(const Json& row, const char* key)
{
    if (!row.is_object()) {
        return false;
    }
    const auto it = row.find(key);
    return it != row.end() && !it->is_null();
}

// Cuts at the first T and does not convert time zones, so the day is the one the server wrote.
// Text without a T comes back whole.
QString datePart(const QString& at) { return at.section(QLatin1Char('T'), 0, 0); }

// Gives nothing for an empty list alone. An id that is not listed falls back to the first row, so
// a page with rows has one to show.
std::optional<Json> shownRow(const QList<Json>& rows, const std::optional<QString>& selectedId)
{
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    if (selectedId) {
        for (const Json& row : rows) {
            if (BackOfficeRow::idOf(row) == *selectedId) {
                return row;
            }
        }
    }
    return rows.first();
}

PaneFacts listFailureFacts(const std::exception_ptr& failure)
{
    PaneFacts facts;
    // A network failure sets the flag and gets no text; other failures are worded by boError().
    // The remaining facts are left for the caller to set.
    facts.offline = isNetworkFailure(failure);
    // No fallback of its own: the card words it with the list's noun.
    facts.error = UserError{facts.offline ? QString() : boError(failure, QString()), {}};
    return facts;
}

// --- Business accounts ------------------------------------------------------

QString accountStatusLabel(const QString& status)
{
    if (status == QLatin1String("on_hold")) {
        return QStringLiteral("On hold");
    }
    if (status == QLatin1String("inactive")) {
        return QStringLiteral("Inactive");
    }
    return QStringLiteral("Active");
}

// Only these exact codes are coloured: inactive and unknown ones share the grey.
QColor accountStatusColor(const QString& status)
{
    if (status == QLatin1String("active")) {
        return kWholesaleGreen;
    }
    return status == QLatin1String("on_hold") ? kWholesaleOrange : kWholesaleGrey;
}

BackOfficeRow accountRow(const Json& account)
{
    BackOfficeRow row;
    row.id = BackOfficeRow::idOf(account);
    row.title = textOf(account, "legal_name");
    // Reads like "C1 · Unregistered · Trade", where the last part appears only for an account with
    // a price list.
    row.subtitle = textOf(account, "account_code") + QStringLiteral(" · ")
        + (has(account, "gstin") ? textOf(account, "gstin") : QStringLiteral("Unregistered"));
    if (has(account, "price_list_name")) {
        row.subtitle += QStringLiteral(" · ") + textOf(account, "price_list_name");
    }
    // Without a limit the account pays at billing, so the amount stays blank. A limit of 0 is
    // present and does show, with its days.
    if (has(account, "credit_limit_minor")) {
        row.amount = moneyOf(account, "credit_limit_minor");
        row.amountNote = textOf(account, "credit_days") + QStringLiteral(" days");
    }
    const QString status = textOf(account, "status");
    row.status = accountStatusLabel(status);
    row.statusColor = accountStatusColor(status);
    return row;
}

// A kind that is not in the table is returned as its code, so a new one from the server stays
// visible. Two codes share the label "Credit used".
QString entryKindLabel(const QString& kind)
{
    static const QList<std::pair<QString, QString>> labels{{QStringLiteral("invoice"), QStringLiteral("Invoice")},
        {QStringLiteral("credit_note"), QStringLiteral("Credit note")}, {QStringLiteral("payment"), QStringLiteral("Payment")},
        {QStringLiteral("refund"), QStringLiteral("Refund")}, {QStringLiteral("credit_added"), QStringLiteral("Credit kept")},
        {QStringLiteral("credit_spent"), QStringLiteral("Credit used")},
        {QStringLiteral("credit_used"), QStringLiteral("Credit used")}};
    for (const auto& [code, label] : labels) {
        if (code == kind) {
            return label;
        }
    }
    return kind;
}

// Walks backwards from the end of the list, so the last entry comes first. With 45 entries, first
// is 15 and the loop runs from 44 down to 15, which makes 30 lines; with 10 entries, max() holds
// first at 0.
QList<DetailLine> statementLines(const QList<Json>& entries)
{
    QList<DetailLine> out;
    const qsizetype first = std::max<qsizetype>(0, entries.size() - kStatementShown);
    // The index is signed: for an empty list it starts at -1 and the loop ends at once.
    for (qsizetype i = entries.size() - 1; i >= first; --i) {
        const Json& e = entries.at(i);
        out.append(keyValue(datePart(textOf(e, "at")) + QStringLiteral(" · ") + entryKindLabel(textOf(e, "kind"))
                + QStringLiteral(" ") + textOf(e, "number"),
            moneyOf(e, "amount_minor") + QStringLiteral("  →  ") + moneyOf(e, "balance_minor")));
    }
    return out;
}

// Builds the whole detail in display order: who they are, what they owe, then the statement.
// Optional facts get a line only when present, while the GSTIN, price list and credit lines always
// appear with a wording for none.
QList<DetailLine> accountLines(const Json& account)
{
    QList<DetailLine> out;
    out.append(keyValue(QStringLiteral("Code"), textOf(account, "account_code")));
    QString contact = textOf(account, "customer_name");
    if (has(account, "phone")) {
        contact += QStringLiteral(" · ") + textOf(account, "phone");
    }
    out.append(keyValue(QStringLiteral("Contact"), contact));
    out.append(
        keyValue(QStringLiteral("GSTIN"), has(account, "gstin") ? textOf(account, "gstin") : QStringLiteral("Unregistered")));
    if (has(account, "billing_state")) {
        out.append(keyValue(QStringLiteral("State"), textOf(account, "billing_state")));
    }
    out.append(keyValue(QStringLiteral("Price list"),
        has(account, "price_list_name") ? textOf(account, "price_list_name") : QStringLiteral("Normal prices")));
    out.append(keyValue(QStringLiteral("Credit"),
        has(account, "credit_limit_minor") ? moneyOf(account, "credit_limit_minor") + QStringLiteral(" · ")
                + textOf(account, "credit_days") + QStringLiteral(" days")
                                           : QStringLiteral("Pays at billing")));
    if (textOf(account, "status") == QLatin1String("on_hold")) {
        out.append(keyValue(QStringLiteral("On hold"), textOf(account, "hold_reason")));
    }
    out.append({DetailLine::Kind::divider});
    // A credit part that is missing or not an object becomes an empty one. The lines below then
    // show zero owed and leave out the optional facts.
    const Json credit = account.is_object() && account.value("credit", Json()).is_object() ? account["credit"] : Json::object();
    out.append({DetailLine::Kind::strong, QStringLiteral("They owe"), moneyOf(credit, "outstanding_minor")});
    // Overdue needs a positive amount, but credit left below only needs to be present, so a
    // remaining credit of zero is still shown.
    if (paiseOf(credit, "overdue_minor") > 0) {
        out.append(keyValue(QStringLiteral("Overdue"), moneyOf(credit, "overdue_minor")));
    }
    if (has(credit, "available_minor")) {
        out.append(keyValue(QStringLiteral("Credit left"), moneyOf(credit, "available_minor")));
    }
    if (has(credit, "blocked_reason")) {
        out.append({DetailLine::Kind::alert, {}, textOf(credit, "blocked_reason")});
    }
    out.append({DetailLine::Kind::divider});
    out.append({DetailLine::Kind::heading, QStringLiteral("Statement")});
    const Json statement
        = account.is_object() && account.value("statement", Json()).is_object() ? account["statement"] : Json::object();
    // statement is an object for certain here, so value() cannot throw on its type; entries itself
    // may still be something else and is tested before the loop.
    const Json entries = statement.value("entries", Json::array());
    QList<Json> list;
    if (entries.is_array()) {
        for (const Json& e : entries) {
            list.append(e);
        }
    }
    if (list.isEmpty()) {
        out.append({DetailLine::Kind::note, {}, QStringLiteral("Nothing yet.")});
    } else {
        out.append(statementLines(list));
    }
    return out;
}

// Makes the text for the edit field, without currency sign or grouping: 150000 gives "1500",
// 150050 gives "1500.50" and -5 gives "-0.05". Null gives an empty text, which the form takes as
// no limit.
QString limitText(const Json& limit)
{
    if (limit.is_null()) {
        return {};
    }
    qint64 paise = 0;
    try {
        paise = minorOf(limit);
    } catch (const std::exception&) {
        return {};
    }
    // The sign is kept apart because -5 / 100 is 0 and would lose it. Subtracting in unsigned
    // arithmetic also handles the lowest qint64, whose negation would overflow.
    const quint64 magnitude = paise < 0 ? 0 - quint64(paise) : quint64(paise);
    QString text = paise < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 100);
    if (magnitude % 100 != 0) {
        // Padded to two digits, so 5 paise become ".05" and not ".5".
        text += QStringLiteral(".%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    }
    return text;
}

// No account gives the blank form for adding one, with editing left off. An account that is given
// must be a JSON object, because value() is called on it directly.
AccountForm accountFormOf(const std::optional<Json>& account)
{
    AccountForm form;
    if (!account) {
        return form;
    }
    const Json& a = *account;
    form.editing = true;
    form.customerName = textOf(a, "customer_name");
    form.phone = textOf(a, "phone");
    form.legalName = textOf(a, "legal_name");
    form.gstin = textOf(a, "gstin");
    form.limit = limitText(a.value("credit_limit_minor", Json()));
    // The days field may not be blank when the form is checked, so a missing value starts as "0".
    form.days = has(a, "credit_days") ? textOf(a, "credit_days") : QStringLiteral("0");
    // The has() tests leave the form's own defaults in place where the account has no value.
    if (has(a, "billing_state")) {
        form.billingState = textOf(a, "billing_state");
    }
    if (has(a, "price_list_id")) {
        form.priceListId = textOf(a, "price_list_id");
    }
    if (has(a, "status")) {
        form.status = textOf(a, "status");
    }
    return form;
}

// Reports the first problem only, in the order of the checks. Nothing returned means the form can
// be turned into a body.
std::optional<QString> accountFormProblem(const AccountForm& form)
{
    // Name and phone are checked only for a new customer, since accountBody() sends them only
    // then.
    if (!form.editing && form.customerName.trimmed().isEmpty()) {
        return QStringLiteral("Enter the customer's name.");
    }
    // The phone is optional: blank passes, but one that is typed must be valid.
    if (!form.editing && !form.phone.trimmed().isEmpty()) {
        if (std::optional<QString> problem = phoneError(form.phone)) {
            return problem;
        }
    }
    if (!form.limit.trimmed().isEmpty() && !parseRupeesToMinor(form.limit)) {
        return QStringLiteral("Credit limit: enter an amount, or leave it empty (pays at billing).");
    }
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    const QString days = form.days.trimmed();
    // The pattern goes first and stops blanks, signs and a fourth digit, so toInt() cannot fail;
    // the second test stops 366 to 999.
    if (!digits.match(days).hasMatch() || days.toInt() > 365) {
        return QStringLiteral("Credit days: 0 to 365.");
    }
    return std::nullopt;
}

// Expects a form that passed accountFormProblem(). Otherwise an unreadable limit would be sent as
// null, which means paying at billing, and unreadable days as 0. Cleared text fields are sent as
// null rather than as empty strings.
Json accountBody(const AccountForm& form)
{
    const auto textOrNull = [](const QString& text) { return text.isEmpty() ? Json() : Json(toStd(text)); };
    const auto optionalJson = [](const std::optional<QString>& v) { return v ? Json(toStd(*v)) : Json(); };
    // Trimmed and upper-cased once, so the state lookup and the value sent use the same text.
    const QString gstin = form.gstin.trimmed().toUpper();
    Json body = Json::object();
    body["legal_name"] = textOrNull(form.legalName.trimmed());
    body["gstin"] = textOrNull(gstin);
    // A valid GSTIN names the state itself.
    body["billing_state"] = stateForGstin(gstin) ? Json() : optionalJson(form.billingState);
    body["price_list_id"] = optionalJson(form.priceListId);
    const std::optional<qint64> limit = form.limit.trimmed().isEmpty() ? std::nullopt : parseRupeesToMinor(form.limit);
    body["credit_limit_minor"] = limit ? Json(*limit) : Json();
    body["credit_days"] = form.days.trimmed().toInt();
    // The status goes out only when changing an account, and the customer's name and phone only
    // when adding one.
    if (form.editing) {
        body["status"] = toStd(form.status);
    } else {
        const std::optional<QString> phone = form.phone.trimmed().isEmpty() ? std::nullopt : normalizePhone(form.phone);
        // The inner pairs make a JSON object with two members; the phone is null when none was
        // typed.
        body["customer"] = Json{{"name", toStd(form.customerName.trimmed())}, {"phone", optionalJson(phone)}};
    }
    return body;
}

QString accountFormTitle(const std::optional<Json>& account)
{
    return account ? QStringLiteral("Change ") + textOf(*account, "legal_name") : QStringLiteral("Add business customer");
}

// --- Payments received from an account --------------------------------------

const QList<PaymentMethodOption>& paymentMethods()
{
    // The order here is the order offered in the payment dialog. The code "cash" is also the
    // dialog's starting method and the one that referenceLabel() and paymentProblem() treat apart.
    static const QList<PaymentMethodOption> methods{{QStringLiteral("cash"), QStringLiteral("Cash")},
        {QStringLiteral("upi"), QStringLiteral("UPI")}, {QStringLiteral("card"), QStringLiteral("Card")},
        {QStringLiteral("bank_transfer"), QStringLiteral("Bank transfer")}, {QStringLiteral("cheque"), QStringLiteral("Cheque")}};
    return methods;
}

// A missing or malformed credit part counts as nothing owed. A negative balance is passed on as it
// is, and owedText() and paymentNote() handle it.
qint64 owedOf(const Json& account)
{
    const Json credit = account.is_object() ? account.value("credit", Json()) : Json();
    return paiseOf(credit, "outstanding_minor");
}

// Always writes two decimals, unlike limitText(): 1250 gives "12.50", 1200 gives "12.00" and 5
// gives "0.05". Zero or less gives an empty text.
QString owedText(qint64 owedMinor)
{
    if (owedMinor < 1) {
        return {};
    }
    return QStringLiteral("%1.%2").arg(owedMinor / 100).arg(owedMinor % 100, 2, 10, QLatin1Char('0'));
}

// Unreadable text counts as 0, so the note and the button can be worded while an amount is half
// typed. The body uses the same reading.
qint64 typedAmount(const QString& text) { return parseRupeesToMinor(text).value_or(0); }

QString paymentNote(const QString& amountText, qint64 owedMinor)
{
    const qint64 amount = typedAmount(amountText);
    // Typing 5000 paise against 3000 owed reports 2000 as kept. With a negative balance the
    // difference would add credit they already have to the new money, so that case gets the
    // general sentence.
    if (amount > owedMinor && owedMinor >= 0) {
        return Fmt::minor(amount - owedMinor) + QStringLiteral(" more than they owe is kept as their credit.");
    }
    return QStringLiteral("It pays their oldest invoices first.");
}

QString recordLabel(const QString& amountText) { return QStringLiteral("Record ") + Fmt::minor(typedAmount(amountText)); }

// Must agree with paymentProblem(), which lets the reference be blank for cash alone.
QString referenceLabel(const QString& method)
{
    return method == QLatin1String("cash") ? QStringLiteral("Reference (optional)") : QStringLiteral("Reference");
}

std::optional<QString> paymentProblem(const QString& amountText, const QString& method, const QString& reference)
{
    const std::optional<qint64> amount = parseRupeesToMinor(amountText);
    // One paisa is the least accepted. The amount is read only once it is known to have parsed,
    // and it is checked before the reference, so its message comes first.
    if (!amount || *amount < 1) {
        return QStringLiteral("Enter the amount.");
    }
    if (method != QLatin1String("cash") && reference.trimmed().isEmpty()) {
        return QStringLiteral("Enter the reference (UTR, cheque number, approval code).");
    }
    return std::nullopt;
}

Json paymentBody(const QString& amountText, const QString& method, const QString& reference)
{
    Json body = Json::object();
    body["amount_minor"] = typedAmount(amountText);
    body["method"] = toStd(method);
    // A blank reference leaves the member out altogether; one that is present is sent trimmed.
    if (!reference.trimmed().isEmpty()) {
        body["reference"] = toStd(reference.trimmed());
    }
    return body;
}

// Words three outcomes. Null means it is unknown whether the payment was booked. An object without
// a number, such as the empty one the dialog sets for an unreadable answer, means it was booked.
// With a number, the receipt is named.
QString receiptMessage(const Json& receipt)
{
    if (receipt.is_null()) {
        return QStringLiteral("The office may already have this payment: the account is read again, look there first.");
    }
    const QString number = textOf(receipt, "receipt_number");
    if (number.isEmpty()) {
        return QStringLiteral("The payment is recorded.");
    }
    return QStringLiteral("Receipt ") + number + QStringLiteral(" recorded.");
}

// --- Wholesale invoices, payments received and price lists ------------------

PaymentStateLook paymentStateLook(const QString& state)
{
    if (state == QLatin1String("paid")) {
        return {QStringLiteral("Paid"), kWholesaleGreen};
    }
    if (state == QLatin1String("part_paid")) {
        return {QStringLiteral("Part paid"), kWholesaleOrange};
    }
    if (state == QLatin1String("unpaid")) {
        return {QStringLiteral("Unpaid"), kWholesaleGrey};
    }
    if (state == QLatin1String("overdue")) {
        return {QStringLiteral("Overdue"), kWholesaleRed};
    }
    // An unknown state is shown by its code in grey rather than hidden.
    return {state, kWholesaleGrey};
}

// Falls back to the order number when there is no invoice number. The list row and the detail
// title both use this, so they name an invoice alike.
QString invoiceNumberOf(const Json& invoice)
{
    return has(invoice, "invoice_number") ? textOf(invoice, "invoice_number") : textOf(invoice, "order_number");
}

BackOfficeRow invoiceRow(const Json& invoice)
{
    BackOfficeRow row;
    row.id = BackOfficeRow::idOf(invoice);
    row.title = invoiceNumberOf(invoice) + QStringLiteral(" · ") + textOf(invoice, "legal_name");
    // An invoice without an so_number is worded as a counter bill, here and in invoiceLines().
    row.subtitle = (has(invoice, "so_number") ? textOf(invoice, "so_number") : QStringLiteral("Counter bill"))
        + QStringLiteral(" · ") + datePart(textOf(invoice, "placed_at"));
    // One paisa or more counts as owing, and this decides both the due date and the "owes" note. A
    // settled or overpaid invoice shows neither.
    const bool owes = paiseOf(invoice, "balance_minor") >= 1;
    if (owes && has(invoice, "due_date")) {
        row.subtitle += QStringLiteral(" · due ") + textOf(invoice, "due_date");
    }
    row.amount = moneyOf(invoice, "total_minor");
    if (owes) {
        row.amountNote = QStringLiteral("owes ") + moneyOf(invoice, "balance_minor");
    }
    const PaymentStateLook look = paymentStateLook(textOf(invoice, "payment_state"));
    row.status = look.label;
    row.statusColor = look.color;
    return row;
}

QList<DetailLine> invoiceLines(const Json& invoice)
{
    QList<DetailLine> out;
    out.append(keyValue(QStringLiteral("Customer"), customerWithCode(invoice)));
    out.append(
        keyValue(QStringLiteral("GSTIN"), has(invoice, "gstin") ? textOf(invoice, "gstin") : QStringLiteral("Unregistered")));
    out.append(keyValue(
        QStringLiteral("From"), has(invoice, "so_number") ? textOf(invoice, "so_number") : QStringLiteral("Counter bill")));
    if (has(invoice, "customer_po_ref")) {
        out.append(keyValue(QStringLiteral("Their PO"), textOf(invoice, "customer_po_ref")));
    }
    out.append(keyValue(QStringLiteral("Date"), datePart(textOf(invoice, "placed_at"))));
    // Unlike in the list row, the due date is shown here even when nothing is owed any more.
    if (has(invoice, "due_date")) {
        out.append(keyValue(QStringLiteral("Due"), textOf(invoice, "due_date")));
    }
    out.append({DetailLine::Kind::divider});
    out.append(keyValue(QStringLiteral("Total"), moneyOf(invoice, "total_minor")));
    // Credit notes get a line only when there are some, while the paid and owed lines appear even
    // at zero.
    if (paiseOf(invoice, "credited_minor") >= 1) {
        out.append(keyValue(QStringLiteral("Returned (credit notes)"), moneyOf(invoice, "credited_minor")));
    }
    out.append(keyValue(QStringLiteral("Paid"), moneyOf(invoice, "paid_minor")));
    out.append({DetailLine::Kind::strong, QStringLiteral("Owed"), moneyOf(invoice, "balance_minor")});
    out.append({DetailLine::Kind::note, {},
        QStringLiteral("Payments are recorded on the business customer (Wholesale > Business customers > Record payment).")});
    return out;
}

// Turns a code into words, so bank_transfer reads "bank transfer". replace() changes the string in
// place, hence the copy.
QString methodWords(const QString& method)
{
    QString words = method;
    return words.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// Leaves the status and its colour at their defaults. The note under the amount appears only when
// part of the money was kept as credit.
BackOfficeRow receiptRow(const Json& receipt)
{
    BackOfficeRow row;
    row.id = BackOfficeRow::idOf(receipt);
    row.title = textOf(receipt, "receipt_number") + QStringLiteral(" · ") + textOf(receipt, "legal_name");
    row.subtitle = textOf(receipt, "received_on") + QStringLiteral(" · ") + methodWords(textOf(receipt, "method"));
    if (has(receipt, "reference")) {
        row.subtitle += QStringLiteral(" · ") + textOf(receipt, "reference");
    }
    row.amount = moneyOf(receipt, "amount_minor");
    if (paiseOf(receipt, "advance_minor") >= 1) {
        row.amountNote = moneyOf(receipt, "advance_minor") + QStringLiteral(" kept as credit");
    }
    return row;
}

// Repeats the facts of the list row with labels and adds the customer's code. Reference and kept
// credit follow the same tests as in receiptRow(), so both views show or omit them together.
QList<DetailLine> receiptLines(const Json& receipt)
{
    QList<DetailLine> out;
    out.append(keyValue(QStringLiteral("Customer"), customerWithCode(receipt)));
    out.append(keyValue(QStringLiteral("Received on"), textOf(receipt, "received_on")));
    out.append(keyValue(QStringLiteral("How"), methodWords(textOf(receipt, "method"))));
    if (has(receipt, "reference")) {
        out.append(keyValue(QStringLiteral("Reference"), textOf(receipt, "reference")));
    }
    out.append({DetailLine::Kind::strong, QStringLiteral("Amount"), moneyOf(receipt, "amount_minor")});
    if (paiseOf(receipt, "advance_minor") >= 1) {
        out.append(keyValue(QStringLiteral("Kept as their credit"), moneyOf(receipt, "advance_minor")));
    }
    return out;
}

BackOfficeRow priceListRow(const PriceListRow& list)
{
    BackOfficeRow row;
    row.id = list.id;
    row.title = list.name;
    row.subtitle = list.pricesIncludeTax ? QStringLiteral("Prices include GST") : QStringLiteral("GST added on top");
    return row;
}

// A minimum of 10 reads "10+: " and then the price; a minimum of 1 or less reads "Any qty: ".
QString breakText(const ListPriceRow& row)
{
    const QString from = row.minQty > 1 ? QString::number(row.minQty) + QStringLiteral("+") : QStringLiteral("Any qty");
    return from + QStringLiteral(": ") + Fmt::minor(row.priceMinor);
}

// Takes its own copy because it sorts. Minimums of 10, 1 and 5 come out as any quantity, 5+ and
// 10+, and breaks with equal minimums keep the order they came in.
QString breaksLine(QList<ListPriceRow> breaks)
{
    std::stable_sort(
        breaks.begin(), breaks.end(), [](const ListPriceRow& a, const ListPriceRow& b) { return a.minQty < b.minQty; });
    QStringList parts;
    for (const ListPriceRow& b : breaks) {
        parts.append(breakText(b));
    }
    return parts.join(QStringLiteral("   ·   "));
}

// Gives each variant a heading followed by one note with its breaks, in the order of variantIds.
// An empty list gets a sentence, so the card is not left blank.
QList<DetailLine> priceLines(const ListPrices& prices, const QHash<QString, QString>& names)
{
    QList<DetailLine> out;
    if (prices.isEmpty()) {
        out.append({DetailLine::Kind::note, {}, QStringLiteral("No prices in this list.")});
        return out;
    }
    for (const QString& variant : prices.variantIds) {
        // A variant whose name is not in the table is headed by its id, so its prices still show.
        out.append({DetailLine::Kind::heading, names.value(variant, variant)});
        out.append({DetailLine::Kind::note, {}, breaksLine(prices.breaksOf(variant))});
    }
    return out;
}

} // namespace pos::wholesale
