#pragma once

#include "models/rgb.h"
#include "models/tone.h"

#include <QList>
#include <QString>

namespace pos {

enum class PaymentMethod { cash, card, upi, split, other };

QString label(PaymentMethod value);
Rgb color(PaymentMethod value);
Tone tone(PaymentMethod value);
// "PaymentMethod.cash"
QString textForm(PaymentMethod value);

// The methods offered at the counter, and switched on by default: every one
// but `other`, in order.
QList<PaymentMethod> counterPaymentMethods();

} // namespace pos
