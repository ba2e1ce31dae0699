/*
 * Replaces one half of the filter and carries the other over, so changing the tab keeps the search
 * text.
 */
#include "features/sales_orders/sales_order_filter_notifier.h"

namespace pos {

void SalesOrderFilterNotifier::setStatus(const QString& status)
{
    SalesOrderFilter next{status, state().query};
    setState(next);
}

void SalesOrderFilterNotifier::setQuery(const QString& query)
{
    SalesOrderFilter next{state().status, query};
    setState(next);
}

} // namespace pos
