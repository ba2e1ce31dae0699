#pragma once

#include "core/providers/fetch_notifier.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_family.h"
#include "features/customers/customer_filter_notifier.h"
#include "features/customers/customer_list.h"
#include "features/customers/selected_customer_notifier.h"

namespace pos {

// The customers page's state; all of it goes with the page.
extern const Provider<CustomerFilterNotifier> customerFilterProvider;
// Loads again on every new filter; keeps the last list while loading and
// after a failure, which stands until the next filter.
extern const Provider<FetchNotifier<CustomerList>> customerListProvider;
// One customer's full record, by id.
extern const ProviderFamily<QString, FetchNotifier<Customer>> customerDetailProvider;
extern const Provider<SelectedCustomerNotifier> selectedCustomerProvider;

} // namespace pos
