/*
 * Copies, switches and checks the payment choices. Edits are not checked as they are made;
 * validate() judges the finished value.
 */
#include "models/settings/payment_settings.h"

#include <QRegularExpression>

namespace pos {

const QString PaymentSettings::sampleUpiId = QStringLiteral("nandiprovisions@okaxis");

PaymentSettings PaymentSettings::copyWith(const Changes& c) const
{
    PaymentSettings next = *this;
    next.enabled = c.enabled.value_or(enabled);
    next.upiProvider = c.upiProvider.value_or(upiProvider);
    next.upiId = c.upiId.value_or(upiId);
    next.cardTerminal = c.cardTerminal.value_or(cardTerminal);
    return next;
}

// Repeating a toggle changes nothing, since the methods are a set. Switching off the last one is
// allowed here and reported by validate().
PaymentSettings PaymentSettings::toggle(PaymentMethod method, bool on) const
{
    PaymentSettings next = *this;
    if (on) {
        next.enabled.insert(method);
    } else {
        next.enabled.erase(method);
    }
    return next;
}

FieldErrors PaymentSettings::validate() const
{
    // Static, so the pattern is built once; the shortest ID it accepts has the shape "ab@cd".
    static const QRegularExpression upiRule(QRegularExpression::anchoredPattern(QStringLiteral(R"([\w.\-]{2,}@[A-Za-z]{2,})")));
    FieldErrors errors;
    if (enabled.empty()) {
        errors.add(QStringLiteral("methods"), QStringLiteral("Keep at least one payment method on"));
    }
    // The ID matters only while UPI is on.
    if (enabled.count(PaymentMethod::upi) && !upiRule.match(upiId.trimmed()).hasMatch()) {
        errors.add(QStringLiteral("upiId"), QStringLiteral("Enter a UPI ID like ") + sampleUpiId);
    }
    return errors;
}

} // namespace pos
