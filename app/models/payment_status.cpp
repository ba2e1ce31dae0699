/*
 * Maps a purchase order's payment state to its label, colour, tone and text form through one
 * constant table indexed by the enumeration value.
 */
#include "models/payment_status.h"

#include "models/enum_info.h"

namespace pos {

namespace {

// Keep the rows in the order of PaymentStatus, because notBilled, for instance, reads index 2.
constexpr EnumInfo kPaymentStatusInfo[] = {
    {"paid", "Paid", Tone::success},
    {"pending", "Pending", Tone::warning},
    {"notBilled", "Not Billed", Tone::neutral},
};

} // namespace

QString label(PaymentStatus value) { return kPaymentStatusInfo[int(value)].labelText(); }

Rgb color(PaymentStatus value) { return kPaymentStatusInfo[int(value)].color(); }

Tone tone(PaymentStatus value) { return kPaymentStatusInfo[int(value)].tone; }

QString textForm(PaymentStatus value) { return kPaymentStatusInfo[int(value)].textForm("PaymentStatus"); }

} // namespace pos
