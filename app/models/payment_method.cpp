/*
 * Maps a payment method to its label, colour, tone and text form through a constant table indexed
 * by the enumeration value, and lists the methods for the counter.
 */
#include "models/payment_method.h"

#include "models/enum_info.h"

namespace pos {

namespace {

// Rows must follow the order of PaymentMethod. Card and split carry their own chart shade, which
// color() prefers over the tone; the nullptr before it merely fills the icon column. So cash and
// card share a tone but not a colour.
constexpr EnumInfo kPaymentMethodInfo[] = {
    {"cash", "Cash", Tone::info},
    {"card", "Card", Tone::info, nullptr, 0x8DB8FF},
    {"upi", "UPI", Tone::success},
    {"split", "Split Payment", Tone::accent, nullptr, 0xC4B5FD},
    {"other", "Other", Tone::neutral},
};

} // namespace

QString label(PaymentMethod value) { return kPaymentMethodInfo[int(value)].labelText(); }

Rgb color(PaymentMethod value) { return kPaymentMethodInfo[int(value)].color(); }

Tone tone(PaymentMethod value) { return kPaymentMethodInfo[int(value)].tone; }

QString textForm(PaymentMethod value) { return kPaymentMethodInfo[int(value)].textForm("PaymentMethod"); }

QList<PaymentMethod> counterPaymentMethods()
{
    return {PaymentMethod::cash, PaymentMethod::card, PaymentMethod::upi, PaymentMethod::split};
}

} // namespace pos
