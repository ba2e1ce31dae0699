#include "models/payment_status.h"

#include "models/enum_info.h"

namespace pos {

namespace {

constexpr EnumInfo kInfo[] = {
    {"paid", "Paid", Tone::success},
    {"pending", "Pending", Tone::warning},
    {"notBilled", "Not Billed", Tone::neutral},
};

} // namespace

QString label(PaymentStatus value) { return kInfo[int(value)].labelText(); }

Rgb color(PaymentStatus value) { return kInfo[int(value)].color(); }

Tone tone(PaymentStatus value) { return kInfo[int(value)].tone; }

QString textForm(PaymentStatus value) { return kInfo[int(value)].textForm("PaymentStatus"); }

} // namespace pos
