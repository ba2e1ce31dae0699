#pragma once

#include "models/stock_status.h"

#include <QString>
#include <optional>

namespace pos {

// The search text, category and stock status of a catalog page. The query
// is kept as typed; the tests trim it.
struct ListFilter {
    QString query;
    std::optional<QString> category; // none: every category
    std::optional<StockStatus> status; // none: every status

    bool isActive() const;

    ListFilter withQuery(QString next) const;
    // None clears the field.
    ListFilter withCategory(std::optional<QString> next) const;
    ListFilter withStatus(std::optional<StockStatus> next) const;

    friend bool operator==(const ListFilter&, const ListFilter&) = default;
};

} // namespace pos
