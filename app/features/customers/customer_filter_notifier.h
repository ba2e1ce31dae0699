#pragma once

#include "core/providers/notifier.h"
#include "features/customers/customer_filter.h"

namespace pos {

// The customers page's search and tab. Each call is a change, even with
// the same values, so the list loads again.
class CustomerFilterNotifier : public StateNotifier<CustomerFilter> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;

    CustomerFilter setQuery(const QString& query);
    CustomerFilter setTab(std::optional<CustomerType> tab);
};

} // namespace pos
