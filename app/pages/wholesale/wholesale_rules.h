#pragma once

#include "core/db/tables/price_lists.h"
#include "features/wholesale/wholesale_providers.h"
#include "utils/json.h"
#include "widgets/list/back_office_row.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <exception>
#include <optional>

namespace pos {

struct PaneFacts;

namespace wholesale {

// A value of a server row as plain text: a string as it is, a number or
// flag in its JSON form, nothing for null or absent.
QString textOf(const Json& row, const char* key);
// The key is present and not null.
bool has(const Json& row, const char* key);
// The part of an ISO date-time before the first "T".
QString datePart(const QString& at);

// The row a page shows: the one whose "id" is the selected id while it is
// in the list, else the first; none for no rows.
std::optional<Json> shownRow(const QList<Json>& rows, const std::optional<QString>& selectedId);

// A failed list read as the list card words it: offline, the server's
// message, or (nothing of its own) the list's noun.
PaneFacts listFailureFacts(const std::exception_ptr& failure);

// One line of a detail card, as the card draws it.
struct DetailLine {
    enum class Kind { keyValue, strong, divider, heading, alert, note };
    Kind kind = Kind::keyValue;
    QString label{};
    QString value{};
    bool operator==(const DetailLine&) const = default;
};

// --- Business accounts ------------------------------------------------------

QString accountStatusLabel(const QString& status);
QColor accountStatusColor(const QString& status);
BackOfficeRow accountRow(const Json& account);
// The label of a statement entry's kind.
QString entryKindLabel(const QString& kind);
// The last 30 entries of a statement, newest first, as detail lines.
QList<DetailLine> statementLines(const QList<Json>& entries);
// The card's lines for one account object read in full.
QList<DetailLine> accountLines(const Json& account);

// The credit limit as the change form shows it: none for no limit, whole
// rupees without decimals, else with its two decimals, so that a limit
// saved untouched comes back the same.
QString limitText(const Json& limit);

// What the account form holds.
struct AccountForm {
    bool editing = false;
    QString customerName;
    QString phone;
    QString legalName;
    QString gstin;
    QString limit;
    QString days = QStringLiteral("0");
    std::optional<QString> billingState;
    std::optional<QString> priceListId;
    QString status = QStringLiteral("active");
};
// The form for an account object (changing) or none (adding).
AccountForm accountFormOf(const std::optional<Json>& account);
// The first failed check's sentence, in the order the form checks.
std::optional<QString> accountFormProblem(const AccountForm& form);
// The body sent, for a form that passed its checks.
Json accountBody(const AccountForm& form);
QString accountFormTitle(const std::optional<Json>& account);

// --- Payments received from an account --------------------------------------

struct PaymentMethodOption {
    QString code;
    QString label;
};
const QList<PaymentMethodOption>& paymentMethods();
// What the account owes, in paise.
qint64 owedOf(const Json& account);
// The amount field's first text: empty when nothing is owed.
QString owedText(qint64 owedMinor);
// The typed amount in paise; 0 when the text is not an amount.
qint64 typedAmount(const QString& text);
// The grey line under the method.
QString paymentNote(const QString& amountText, qint64 owedMinor);
QString recordLabel(const QString& amountText);
QString referenceLabel(const QString& method);
std::optional<QString> paymentProblem(const QString& amountText, const QString& method, const QString& reference);
Json paymentBody(const QString& amountText, const QString& method, const QString& reference);
// The message once a receipt is booked.
QString receiptMessage(const Json& receipt);

// --- Wholesale invoices, payments received and price lists ------------------

struct PaymentStateLook {
    QString label;
    QColor color;
};
PaymentStateLook paymentStateLook(const QString& state);
// The number an invoice goes by: its invoice number, else its order number.
QString invoiceNumberOf(const Json& invoice);
BackOfficeRow invoiceRow(const Json& invoice);
QList<DetailLine> invoiceLines(const Json& invoice);
// A payment method code as words: "bank_transfer" reads "bank transfer".
QString methodWords(const QString& method);
BackOfficeRow receiptRow(const Json& receipt);
QList<DetailLine> receiptLines(const Json& receipt);
BackOfficeRow priceListRow(const PriceListRow& list);
// One break: "Any qty: ₹255.00" or "10+: ₹245.00".
QString breakText(const ListPriceRow& row);
// A variant's breaks joined in ascending minimum quantity.
QString breaksLine(QList<ListPriceRow> breaks);
// A price list's detail: per variant, in the list's order, its product name
// (the variant id when the catalog has none) over its breaks.
QList<DetailLine> priceLines(const ListPrices& prices, const QHash<QString, QString>& names);

} // namespace wholesale
} // namespace pos
