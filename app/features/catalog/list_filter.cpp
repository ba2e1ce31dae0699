#include "features/catalog/list_filter.h"

namespace pos {

bool ListFilter::isActive() const { return !query.trimmed().isEmpty() || category.has_value() || status.has_value(); }

ListFilter ListFilter::withQuery(QString next) const
{
    ListFilter f = *this;
    f.query = std::move(next);
    return f;
}

ListFilter ListFilter::withCategory(std::optional<QString> next) const
{
    ListFilter f = *this;
    f.category = std::move(next);
    return f;
}

ListFilter ListFilter::withStatus(std::optional<StockStatus> next) const
{
    ListFilter f = *this;
    f.status = next;
    return f;
}

} // namespace pos
