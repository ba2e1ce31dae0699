#include "models/payment_method.h"

#include "models/enum_info.h"

namespace pos {

namespace {

constexpr EnumInfo kInfo[] = {
    {"cash", "Cash", 0x2F6FED},
    {"card", "Card", 0x8DB8FF},
    {"upi", "UPI", 0x10B981},
    {"split", "Split Payment", 0xC4B5FD},
    {"other", "Other", 0x64748B},
};

} // namespace

QString label(PaymentMethod value) { return kInfo[int(value)].labelText(); }

Rgb color(PaymentMethod value) { return kInfo[int(value)].color(); }

QString textForm(PaymentMethod value) { return kInfo[int(value)].textForm("PaymentMethod"); }

QList<PaymentMethod> counterPaymentMethods()
{
    return {PaymentMethod::cash, PaymentMethod::card, PaymentMethod::upi, PaymentMethod::split};
}

} // namespace pos
