#pragma once

#include "utils/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pos {

// The stock of one variant.
struct StockLevel {
    QString variantId;
    qint64 available = 0;
    qint64 reserved = 0;
    qint64 inTransit = 0;
    std::optional<qint64> reorderLevel;
    QDateTime updatedAt;

    static StockLevel fromJson(const Json& json);
};

// One page of GET "/terminal/stock".
struct StockPage {
    QList<StockLevel> items;
    QDateTime nextSince;
    // Present while more pages follow.
    std::optional<QString> nextCursor;

    static StockPage fromJson(const Json& json);
};

} // namespace pos
