#pragma once

#include "models/payment_method.h"

#include <QList>

namespace pos {

// One slice of the dashboard's payment-method chart. The takings are kept in
// paise, so the chart's total is summed exactly; rupees only for display.
struct PaymentShare {
    PaymentMethod method = PaymentMethod::cash;
    qint64 amountMinor = 0;

    double amount() const { return double(amountMinor) / 100.0; }

    bool operator==(const PaymentShare&) const = default;

    // The takings of all slices in paise, held at the 64-bit limits rather
    // than wrapping.
    static qint64 totalMinor(const QList<PaymentShare>& shares);
    // totalMinor() in rupees, for display.
    static double total(const QList<PaymentShare>& shares) { return double(totalMinor(shares)) / 100.0; }
};

} // namespace pos
