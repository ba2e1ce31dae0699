#pragma once

#include "models/purchase_return_item.h"
#include "utils/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pos {

// A return of goods to a supplier, booked in the back office; the till only
// shows it.
struct PurchaseReturnRow {
    QString id;
    QString returnNumber;
    QString reason;
    qint64 totalMinor = 0;
    QDateTime createdAt; // local
    QString supplierName;
    QString grnNumber;
    qint64 quantity = 0;
    QList<PurchaseReturnItem> items;
    std::optional<QString> createdByName;

    static PurchaseReturnRow fromJson(const Json& json);

    friend bool operator==(const PurchaseReturnRow&, const PurchaseReturnRow&) = default;
};

} // namespace pos
