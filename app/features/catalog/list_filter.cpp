/*
 * Answers whether a filter narrows anything and makes changed copies of it, one field at a time,
 * leaving the original as it was. A query of blanks alone is not active.
 */
#include "features/catalog/list_filter.h"

#include "utils/with_field.h"

namespace pos {

bool ListFilter::isActive() const { return !query.trimmed().isEmpty() || category.has_value() || status.has_value(); }

ListFilter ListFilter::withQuery(QString next) const { return withField(*this, &ListFilter::query, std::move(next)); }

ListFilter ListFilter::withCategory(std::optional<QString> next) const
{
    return withField(*this, &ListFilter::category, std::move(next));
}

ListFilter ListFilter::withStatus(std::optional<StockStatus> next) const { return withField(*this, &ListFilter::status, next); }

} // namespace pos
