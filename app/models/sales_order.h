#pragma once

#include "utils/json_fwd.h"

#include <QDateTime>
#include <QString>

namespace pos {

// One order of the branch's sales history (a counter bill, a website or
// WhatsApp order), as the list shows it.
struct SalesOrder {
    QString id;
    QString number;
    QString channel;
    QString status;
    QString paymentStatus;
    QDateTime placedAt; // local
    QString customerName;
    qint64 items = 0;
    qint64 totalMinor = 0;

    // Amounts and counts must be whole numbers; "Walk-in Customer" when no
    // customer is named.
    static SalesOrder fromJson(const Json& json);

    friend bool operator==(const SalesOrder&, const SalesOrder&) = default;
};

} // namespace pos
