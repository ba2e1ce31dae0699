#include "models/customer_type.h"

#include "models/enum_info.h"

namespace pos {

namespace {

constexpr EnumInfo kInfo[] = {
    {"regular", "Regular", Tone::info},
    {"vip", "VIP Customer", Tone::warning},
    {"newcomer", "New Customer", Tone::accent},
    {"inactive", "Inactive", Tone::neutral},
};

} // namespace

QString label(CustomerType value) { return kInfo[int(value)].labelText(); }

Rgb color(CustomerType value) { return kInfo[int(value)].color(); }

Tone tone(CustomerType value) { return kInfo[int(value)].tone; }

QString textForm(CustomerType value) { return kInfo[int(value)].textForm("CustomerType"); }

} // namespace pos
