#include "models/customer_type.h"

namespace pos {

namespace {

struct Info {
    const char* name;
    const char* label;
    quint32 rgb;
};

constexpr Info kInfo[] = {
    {"regular", "Regular", 0x2F6FED},
    {"vip", "VIP Customer", 0xF97316},
    {"newcomer", "New Customer", 0x8B5CF6},
    {"inactive", "Inactive", 0x64748B},
};

} // namespace

QString label(CustomerType value) { return QString::fromUtf8(kInfo[int(value)].label); }

Rgb color(CustomerType value) { return Rgb(kInfo[int(value)].rgb); }

QString textForm(CustomerType value) { return QStringLiteral("CustomerType.") + QLatin1String(kInfo[int(value)].name); }

} // namespace pos
