#pragma once

#include "utils/json_fwd.h"

#include <QString>
#include <optional>

namespace pos {

// One payment of an order's detail.
struct OrderPayment {
    QString method;
    qint64 amountMinor = 0;
    QString status; // shown with paymentStatusLook
    std::optional<QString> reference;

    static OrderPayment fromJson(const Json& json);

    friend bool operator==(const OrderPayment&, const OrderPayment&) = default;
};

} // namespace pos
