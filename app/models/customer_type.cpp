#include "models/customer_type.h"

#include "models/enum_info.h"

namespace pos {

namespace {

constexpr EnumInfo kInfo[] = {
    {"regular", "Regular", 0x2F6FED},
    {"vip", "VIP Customer", 0xF97316},
    {"newcomer", "New Customer", 0x8B5CF6},
    {"inactive", "Inactive", 0x64748B},
};

} // namespace

QString label(CustomerType value) { return kInfo[int(value)].labelText(); }

Rgb color(CustomerType value) { return kInfo[int(value)].color(); }

QString textForm(CustomerType value) { return kInfo[int(value)].textForm("CustomerType"); }

} // namespace pos
