#pragma once

#include "models/order_line.h"
#include "models/order_payment.h"
#include "utils/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pos {

// The detail of one order of the sales history; it carries no id of its own.
struct OrderDetail {
    QString number;
    QString channel;
    QString status;
    QString paymentStatus;
    QDateTime placedAt; // local
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    std::optional<QString> notes;
    qint64 subtotalMinor = 0;
    qint64 discountMinor = 0;
    qint64 taxMinor = 0;
    qint64 totalMinor = 0;
    qint64 paidMinor = 0;
    qint64 refundedMinor = 0;
    QList<OrderLine> lines;
    QList<OrderPayment> payments;

    static OrderDetail fromJson(const Json& json);

    friend bool operator==(const OrderDetail&, const OrderDetail&) = default;
};

} // namespace pos
