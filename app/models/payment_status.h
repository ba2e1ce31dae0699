#pragma once

#include "models/rgb.h"
#include "models/tone.h"

#include <QString>

namespace pos {

// Billing and payment state of a purchase order.
enum class PaymentStatus { paid, pending, notBilled };

QString label(PaymentStatus value);
Rgb color(PaymentStatus value);
Tone tone(PaymentStatus value);
// "PaymentStatus.paid"
QString textForm(PaymentStatus value);

} // namespace pos
