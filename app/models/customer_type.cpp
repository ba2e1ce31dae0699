/*
 * Answers display questions about a customer segment by using the enumeration value as an index
 * into one constant table, so the label, colour, tone and text form come from the same row.
 */
#include "models/customer_type.h"

#include "models/enum_info.h"

namespace pos {

namespace {

// A row's position is its lookup key: a value added to or moved within CustomerType needs the same
// change here, or vip would show another segment's label.
constexpr EnumInfo kCustomerTypeInfo[] = {
    {"regular", "Regular", Tone::info},
    {"vip", "VIP Customer", Tone::warning},
    {"newcomer", "New Customer", Tone::accent},
    {"inactive", "Inactive", Tone::neutral},
};

} // namespace

QString label(CustomerType value) { return kCustomerTypeInfo[int(value)].labelText(); }

Rgb color(CustomerType value) { return kCustomerTypeInfo[int(value)].color(); }

Tone tone(CustomerType value) { return kCustomerTypeInfo[int(value)].tone; }

QString textForm(CustomerType value) { return kCustomerTypeInfo[int(value)].textForm("CustomerType"); }

} // namespace pos
