#pragma once

#include "models/payment_method.h"

namespace pos {

// One slice of the dashboard's payment-method chart; rupees for display.
struct PaymentShare {
    PaymentMethod method = PaymentMethod::cash;
    double amount = 0;
};

} // namespace pos
