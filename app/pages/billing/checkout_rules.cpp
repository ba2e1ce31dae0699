/*
 * Holds the decisions behind the checkout card, working on amounts in minor units and on the
 * fields' text as typed. offeredMethods sets the choice, effectiveMethod corrects a selection no
 * longer in it, and planCheckout turns the chosen method and the fields into payments or into a
 * sentence that stops them. fieldNamedBy leads from such a sentence back to an input by its
 * wording, so a sentence and its test there must change together. CustomerNameFill alone keeps
 * state between calls: the name a lookup gave and the number it belongs to.
 */
#include "pages/billing/checkout_rules.h"

#include "features/auth/permitted.h"
#include "utils/fmt.h"
#include "utils/phone.h"

namespace pos {

QString checkoutMethodLabel(CheckoutMethod method)
{
    switch (method) {
    case CheckoutMethod::cash:
        return QStringLiteral("Cash");
    case CheckoutMethod::card:
        return QStringLiteral("Card");
    case CheckoutMethod::upi:
        return QStringLiteral("UPI");
    case CheckoutMethod::account:
        return QStringLiteral("On account");
    case CheckoutMethod::split:
        return QStringLiteral("Split");
    }
    return {};
}

QString checkoutMethodCode(CheckoutMethod method)
{
    switch (method) {
    case CheckoutMethod::cash:
        return QStringLiteral("cash");
    case CheckoutMethod::card:
        return QStringLiteral("card");
    case CheckoutMethod::upi:
        return QStringLiteral("upi");
    case CheckoutMethod::account:
        return QStringLiteral("on_account");
    case CheckoutMethod::split:
        // Split has no code of its own: planCheckout takes each payment's code from its row.
        return {};
    }
    return {};
}

bool onAccountAllowed(const CartState& cart, const Session* session)
{
    // The account is tested before it is dereferenced, so a cart without one ends here with false.
    return cart.account && cart.account->hasCredit() && permitted(session, Permission::onAccount);
}

QList<CheckoutMethod> offeredMethods(bool onAccountAllowed)
{
    QList<CheckoutMethod> methods{CheckoutMethod::cash, CheckoutMethod::card, CheckoutMethod::upi};
    if (onAccountAllowed) {
        methods.append(CheckoutMethod::account);
    }
    methods.append(CheckoutMethod::split);
    return methods;
}

CheckoutMethod effectiveMethod(CheckoutMethod selected, const QList<CheckoutMethod>& offered)
{
    // Cash is a valid fallback because offeredMethods puts it in the list whatever its argument.
    return offered.contains(selected) ? selected : CheckoutMethod::cash;
}

qint64 splitRemaining(qint64 totalMinor, const QList<CheckoutSplitRow>& rows)
{
    qint64 sum = 0;
    for (const CheckoutSplitRow& row : rows) {
        // A total of 100000 with rows of 60000 and a blank leaves 40000. An unreadable row also
        // counts 0, so the other rows may still cover the bill and enable Pay; planCheckout then
        // refuses the unreadable one.
        sum += parseRupeesToMinor(row.amountText).value_or(0);
    }
    return totalMinor - sum;
}

std::optional<CheckoutLine> splitBalanceLine(qint64 remainingMinor, bool cartEmpty)
{
    if (cartEmpty) {
        return std::nullopt;
    }
    if (remainingMinor == 0) {
        return CheckoutLine{QStringLiteral("Fully paid"), CheckoutTone::positive};
    }
    if (remainingMinor > 0) {
        return CheckoutLine{QStringLiteral("Still to pay: ") + Fmt::minor(remainingMinor), CheckoutTone::offline};
    }
    // The sign is turned so that the excess reads as a positive amount: a remainder of -500 is
    // shown as 500 over.
    return CheckoutLine{QStringLiteral("Over by ") + Fmt::minor(-remainingMinor), CheckoutTone::offline};
}

std::optional<CheckoutLine> changeLine(const QString& cashText, qint64 totalMinor)
{
    const std::optional<qint64> cash = parseRupeesToMinor(cashText);
    // Cash of 50000 for a bill of 45000 gives 5000 back. Exact cash passes too and shows a change
    // of zero, while blank, unreadable or short cash shows no line.
    if (!cash || totalMinor <= 0 || *cash < totalMinor) {
        return std::nullopt;
    }
    return CheckoutLine{QStringLiteral("Change to give back: ") + Fmt::minor(*cash - totalMinor), CheckoutTone::positive};
}

bool payEnabled(bool cartEmpty, bool busy, CheckoutMethod method, qint64 splitRemainingMinor)
{
    // A split must come out at exactly zero: being over by 500 blocks Pay just as owing 500 does.
    return !cartEmpty && !busy && (method != CheckoutMethod::split || splitRemainingMinor == 0);
}

std::variant<CheckoutPlan, QString> planCheckout(CheckoutMethod method, qint64 totalMinor, const QString& cashText,
    const QString& referenceText, const QList<CheckoutSplitRow>& rows)
{
    CheckoutPlan plan;
    if (method == CheckoutMethod::split) {
        for (const CheckoutSplitRow& row : rows) {
            // Blank rows are skipped, but a row with any other text must parse; the first that
            // does not drops the payments gathered so far. The sum is not compared with the total
            // here: payEnabled is what asks for a remainder of zero.
            if (row.amountText.trimmed().isEmpty()) {
                continue;
            }
            const std::optional<qint64> amount = parseRupeesToMinor(row.amountText);
            if (!amount) {
                return kSplitAmountError;
            }
            // A hidden reference field keeps what was typed while the row had
            // another method; checkout judges it.
            plan.payments.append(NewPayment{row.code, *amount, row.referenceText});
        }
        return plan;
    }
    // A bill of zero yields a plan without payments, not a payment of 0.
    if (totalMinor != 0) {
        NewPayment payment{checkoutMethodCode(method), totalMinor, std::nullopt};
        // Card and UPI carry the reference even when it is empty, leaving checkout to judge it;
        // cash and on account keep it unset.
        if (method == CheckoutMethod::card || method == CheckoutMethod::upi) {
            payment.reference = referenceText;
        }
        plan.payments.append(payment);
    }
    // A blank cash field means no tendered amount is recorded, and the bill is still paid in full.
    // Once something is typed it must cover the total: 40000 against 45000 is refused.
    if (method == CheckoutMethod::cash && !cashText.trimmed().isEmpty()) {
        const std::optional<qint64> cash = parseRupeesToMinor(cashText);
        if (!cash || *cash < totalMinor) {
            return kCashShortError;
        }
        plan.cashTenderedMinor = cash;
    }
    return plan;
}

CheckoutField fieldNamedBy(const QString& error, CheckoutMethod method)
{
    // Checkout's own sentences are matched by their opening words, so their endings may vary; the
    // two constants shared with planCheckout are compared whole.
    if (error.startsWith(QLatin1String("Enter the customer's mobile number"))) {
        return CheckoutField::customerMobile;
    }
    if (error == kCashShortError) {
        return CheckoutField::cashReceived;
    }
    if (error == kSplitAmountError) {
        return CheckoutField::splitAmount;
    }
    // Checkout's sentence about a card machine's reference; a split's rows
    // keep theirs in the row.
    if (error.startsWith(QLatin1String("Enter the card machine's reference"))) {
        return method == CheckoutMethod::split ? CheckoutField::splitReference : CheckoutField::reference;
    }
    return CheckoutField::none;
}

std::optional<CheckoutLine> customerHint(const QString& phoneText, const std::optional<AsyncState<CustomerLookup>>& lookup)
{
    if (phoneText.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // The number has to normalize before the lookup is considered, so a result passed in with a
    // half-typed number is not shown under it.
    if (!normalizePhone(phoneText)) {
        return CheckoutLine{phoneError(phoneText).value_or(QString()), CheckoutTone::muted};
    }
    if (lookup && lookup->hasValue() && !lookup->hasError()) {
        const CustomerLookup& found = *lookup->value;
        // Offline is tested before the match: an offline lookup without a match must not fall
        // through to the new customer line.
        if (found.offline) {
            return CheckoutLine{
                QStringLiteral("Offline: the customer is matched or created when the bill is sent."), CheckoutTone::offline};
        }
        if (found.match) {
            const CustomerMatch& m = *found.match;
            QString text = m.name + QStringLiteral(" · ") + QString::number(m.totalOrders) + QStringLiteral(" earlier ")
                + (m.totalOrders == 1 ? QStringLiteral("bill") : QStringLiteral("bills"));
            if (m.storeCreditMinor > 0) {
                text += QStringLiteral(" · credit ") + Fmt::minor(m.storeCreditMinor);
            }
            return CheckoutLine{text, CheckoutTone::positive};
        }
        return CheckoutLine{QStringLiteral("New customer: will be added with this bill."), CheckoutTone::brand};
    }
    return CheckoutLine{QStringLiteral("Checking the number…"), CheckoutTone::muted};
}

ConnectionTileText connectionTileText(qint64 rejectedCount, qint64 pendingCount, bool offline)
{
    ConnectionTileText out;
    out.offlinePill = offline;
    // Rejected bills outrank the connection state, as they need a manager. With 2 rejected while
    // offline the line speaks of the 2 bills, and offlinePill, set above, still tells of the lost
    // connection.
    if (rejectedCount >= 1) {
        out.line = {QString::number(rejectedCount) + QStringLiteral(" bill")
                + (rejectedCount == 1 ? QStringLiteral(" was") : QStringLiteral("s were"))
                + QStringLiteral(" not accepted by the server. Ask a manager."),
            CheckoutTone::negative};
    } else if (offline) {
        out.line = {QStringLiteral("No connection. Bills are saved here and sent later."), CheckoutTone::offline};
    } else if (pendingCount != 0) {
        out.line = {QStringLiteral("Connected. ") + QString::number(pendingCount) + QStringLiteral(" bill")
                + (pendingCount == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" waiting to be sent."),
            CheckoutTone::positive};
    } else {
        out.line = {QStringLiteral("Connected. Every bill has been sent."), CheckoutTone::positive};
    }
    return out;
}

QString businessTileDetails(const std::optional<QString>& gstin, const std::optional<QString>& priceListName)
{
    return QStringLiteral("GSTIN ") + gstin.value_or(QStringLiteral("(unregistered)")) + QStringLiteral(" · ")
        + priceListName.value_or(QStringLiteral("Normal prices"));
}

// The two kinds of empty answer differ: nullopt leaves the name field alone, while an empty string
// tells the caller to clear it.
std::optional<QString> CustomerNameFill::phoneChanged(const QString& nameText, const std::optional<QString>& normalized)
{
    if (!m_name) {
        return std::nullopt;
    }
    if (nameText != *m_name) {
        // Edited (or replaced by the cart) since: no longer the lookup's.
        m_name.reset();
        return std::nullopt;
    }
    // The same number typed with other spacing normalizes alike and keeps the name. A number that
    // no longer normalizes is nullopt, which equals no stored phone, so deleting one digit can
    // already clear the filled-in name.
    if (normalized == m_phone) {
        return std::nullopt;
    }
    m_name.reset();
    return QString();
}

std::optional<QString> CustomerNameFill::matched(
    const QString& nameText, const QString& phone, const std::optional<CustomerMatch>& match)
{
    // A field holding only spaces counts as blank and may be filled.
    if (!match || match->name.isEmpty() || !nameText.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // Name and phone are stored as a pair for phoneChanged, which compares the name exactly; the
    // caller must therefore put the returned text into the field unchanged.
    m_name = match->name;
    m_phone = phone;
    return match->name;
}

} // namespace pos
