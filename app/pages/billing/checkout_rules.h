#pragma once

#include "core/providers/async_state.h"
#include "features/auth/session.h"
#include "features/cart/customer_lookup.h"
#include "features/cart_state/cart_state.h"
#include "models/new_sale.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace pos {

// The payment choices of the checkout card, in the order shown.
enum class CheckoutMethod { cash, card, upi, account, split };

QString checkoutMethodLabel(CheckoutMethod method);
// The payment code sent for a single-method payment; empty for split.
QString checkoutMethodCode(CheckoutMethod method);

// How a line of the card is coloured; the widget maps it to the theme.
enum class CheckoutTone { muted, positive, offline, negative, brand };

// A bill may go on the account only for an account in good standing with a
// credit limit, and only by a cashier allowed to; nobody signed in may not.
bool onAccountAllowed(const CartState& cart, const Session* session);
QList<CheckoutMethod> offeredMethods(bool onAccountAllowed);
// The selection falls back to cash when its button is not offered.
CheckoutMethod effectiveMethod(CheckoutMethod selected, const QList<CheckoutMethod>& offered);

// One line of a split payment, texts as typed.
struct CheckoutSplitRow {
    QString code;
    QString amountText;
    QString referenceText;
};

// The bill total minus the rows' amounts; an empty or unreadable amount
// counts 0.
qint64 splitRemaining(qint64 totalMinor, const QList<CheckoutSplitRow>& rows);

struct CheckoutLine {
    QString text;
    CheckoutTone tone = CheckoutTone::muted;

    bool operator==(const CheckoutLine&) const = default;
};

// None for an empty bill: nothing is paid or owed on it.
std::optional<CheckoutLine> splitBalanceLine(qint64 remainingMinor, bool cartEmpty);
// The change to give back, when the typed cash covers a bill above zero.
std::optional<CheckoutLine> changeLine(const QString& cashText, qint64 totalMinor);

// Missing references, a missing mobile number or too little credit are left
// to checkout, which says so when Pay is pressed.
bool payEnabled(bool cartEmpty, bool busy, CheckoutMethod method, qint64 splitRemainingMinor);

inline const QString kSplitAmountError = QStringLiteral("Enter each amount like 500 or 499.50.");
inline const QString kCashShortError = QStringLiteral("The cash received is less than the bill.");

// What Pay hands to checkout, and the cash tendered for the receipt.
struct CheckoutPlan {
    QList<NewPayment> payments;
    std::optional<qint64> cashTenderedMinor;
};

// The payments for the bill total at the press of Pay, or the sentence
// that stops the payment before anything is sent.
std::variant<CheckoutPlan, QString> planCheckout(CheckoutMethod method, qint64 totalMinor, const QString& cashText,
    const QString& referenceText, const QList<CheckoutSplitRow>& rows);

// The input a checkout sentence asks the cashier to fill or correct, which
// the card brings into view and focuses; none for the others.
enum class CheckoutField { none, customerMobile, cashReceived, reference, splitAmount, splitReference };
CheckoutField fieldNamedBy(const QString& error, CheckoutMethod method);

// The line under the mobile field; none for a blank number. `lookup` is the
// state of the lookup of the number's international form, when it has one.
std::optional<CheckoutLine> customerHint(const QString& phoneText, const std::optional<AsyncState<CustomerLookup>>& lookup);

struct ConnectionTileText {
    CheckoutLine line;
    bool offlinePill = false;

    bool operator==(const ConnectionTileText&) const = default;
};

ConnectionTileText connectionTileText(qint64 rejectedCount, qint64 pendingCount, bool offline);

// "GSTIN 29AB… · Trade", or the unregistered and plain-price forms.
QString businessTileDetails(const std::optional<QString>& gstin, const std::optional<QString>& priceListName);

// Which customer name a lookup may fill in, so that a bill never carries one
// customer's name with another's phone. A name counts as filled in while it
// is exactly what the lookup gave; once the cashier edits it, it is theirs
// and is never replaced or cleared.
class CustomerNameFill {
public:
    // The mobile text changed; `normalized` is its international form, if
    // any. Gives the name to put in place of `nameText` (empty: clear it)
    // when a filled-in name belonged to another number.
    std::optional<QString> phoneChanged(const QString& nameText, const std::optional<QString>& normalized);
    // A lookup of `phone` published a match; gives the name to fill in when
    // the name field is blank.
    std::optional<QString> matched(const QString& nameText, const QString& phone, const std::optional<CustomerMatch>& match);

    const std::optional<QString>& filledName() const { return m_name; }

private:
    std::optional<QString> m_name;
    QString m_phone;
};

} // namespace pos
