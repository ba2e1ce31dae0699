/*
 * Each setter replaces one field, keeps the other from the current state, and returns the filter
 * it just stored.
 */
#include "features/customers/customer_filter_notifier.h"

namespace pos {

CustomerFilter CustomerFilterNotifier::setQuery(const QString& query)
{
    CustomerFilter next{query, state().tab};
    setState(next);
    return next;
}

CustomerFilter CustomerFilterNotifier::setTab(std::optional<CustomerType> tab)
{
    CustomerFilter next{state().query, tab};
    setState(next);
    return next;
}

} // namespace pos
