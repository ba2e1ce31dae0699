#include "models/payment_method.h"

#include "models/enum_info.h"

namespace pos {

namespace {

constexpr EnumInfo kInfo[] = {
    {"cash", "Cash", Tone::info},
    {"card", "Card", Tone::info, nullptr, 0x8DB8FF},
    {"upi", "UPI", Tone::success},
    {"split", "Split Payment", Tone::accent, nullptr, 0xC4B5FD},
    {"other", "Other", Tone::neutral},
};

} // namespace

QString label(PaymentMethod value) { return kInfo[int(value)].labelText(); }

Rgb color(PaymentMethod value) { return kInfo[int(value)].color(); }

Tone tone(PaymentMethod value) { return kInfo[int(value)].tone; }

QString textForm(PaymentMethod value) { return kInfo[int(value)].textForm("PaymentMethod"); }

QList<PaymentMethod> counterPaymentMethods()
{
    return {PaymentMethod::cash, PaymentMethod::card, PaymentMethod::upi, PaymentMethod::split};
}

} // namespace pos
