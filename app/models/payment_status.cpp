#include "models/payment_status.h"

#include "models/enum_info.h"

namespace pos {

namespace {

constexpr EnumInfo kInfo[] = {
    {"paid", "Paid", 0x10B981},
    {"pending", "Pending", 0xF97316},
    {"notBilled", "Not Billed", 0x64748B},
};

} // namespace

QString label(PaymentStatus value) { return kInfo[int(value)].labelText(); }

Rgb color(PaymentStatus value) { return kInfo[int(value)].color(); }

QString textForm(PaymentStatus value) { return kInfo[int(value)].textForm("PaymentStatus"); }

} // namespace pos
