#include "models/payment_method.h"

namespace pos {

namespace {

struct Info {
    const char* name;
    const char* label;
    quint32 rgb;
};

constexpr Info kInfo[] = {
    {"cash", "Cash", 0x2F6FED},
    {"card", "Card", 0x8DB8FF},
    {"upi", "UPI", 0x10B981},
    {"split", "Split Payment", 0xC4B5FD},
    {"other", "Other", 0x64748B},
};

} // namespace

QString label(PaymentMethod value) { return QString::fromUtf8(kInfo[int(value)].label); }

Rgb color(PaymentMethod value) { return Rgb(kInfo[int(value)].rgb); }

QString textForm(PaymentMethod value) { return QStringLiteral("PaymentMethod.") + QLatin1String(kInfo[int(value)].name); }

QList<PaymentMethod> counterPaymentMethods()
{
    return {PaymentMethod::cash, PaymentMethod::card, PaymentMethod::upi, PaymentMethod::split};
}

} // namespace pos
