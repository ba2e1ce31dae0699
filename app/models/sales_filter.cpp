/*
 * Makes a changed copy of a sales filter, leaving the original untouched.
 */
#include "models/sales_filter.h"

namespace pos {

SalesFilter SalesFilter::copyWith(
    std::optional<QString> query, std::optional<std::optional<QString>> status, std::optional<QString> period) const
{
    SalesFilter out = *this;
    if (query) {
        out.query = std::move(*query);
    }
    // The outer optional says whether to change the status; the inner one may be empty.
    if (status) {
        out.status = std::move(*status);
    }
    if (period) {
        out.period = std::move(*period);
    }
    return out;
}

} // namespace pos
