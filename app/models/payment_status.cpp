#include "models/payment_status.h"

namespace pos {

namespace {

struct Info {
    const char* name;
    const char* label;
    quint32 rgb;
};

constexpr Info kInfo[] = {
    {"paid", "Paid", 0x10B981},
    {"pending", "Pending", 0xF97316},
    {"notBilled", "Not Billed", 0x64748B},
};

} // namespace

QString label(PaymentStatus value) { return QString::fromUtf8(kInfo[int(value)].label); }

Rgb color(PaymentStatus value) { return Rgb(kInfo[int(value)].rgb); }

QString textForm(PaymentStatus value) { return QStringLiteral("PaymentStatus.") + QLatin1String(kInfo[int(value)].name); }

} // namespace pos
