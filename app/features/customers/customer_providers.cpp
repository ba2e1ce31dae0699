#include "features/customers/customer_providers.h"

#include "core/providers/clock_provider.h"
#include "features/customers/customer_json.h"
#include "features/gate/backend_read.h"
#include "utils/json.h"

namespace pos {

namespace {

// Both answers are read into rows on a worker: a page of customers with
// their business details and recent bills runs to megabytes.
QCoro::Task<CustomerList> loadCustomers(std::shared_ptr<BackendApi> api, CustomerFilter filter)
{
    QCoro::Task<Json> asking = api->customers(filter.query, segmentCode(filter.tab));
    return readAnswer(std::move(api), std::move(asking), &customerListFromJson);
}

QCoro::Task<Customer> loadCustomer(std::shared_ptr<BackendApi> api, QString id)
{
    QCoro::Task<Json> asking = api->customerDetail(id);
    return readAnswer(std::move(api), std::move(asking), &customerFromJson);
}

} // namespace

const Provider<CustomerFilterNotifier> customerFilterProvider
    = screenStateProvider<CustomerFilterNotifier>("customerFilterProvider");

const Provider<FetchNotifier<CustomerList>> customerListProvider{
    "customerListProvider",
    [](ProviderContainer& c) {
        // The backend client is read once here, not followed.
        auto [filter, clock, api] = c.readAll(customerFilterProvider, clockProvider, backendProvider);
        auto fetch = [api, filter]() { return loadCustomers(api, filter->state()); };
        auto list = std::make_shared<FetchNotifier<CustomerList>>(*clock, fetch);
        list->dependOn(filter.get());
        return list;
    },
    true,
};

const ProviderFamily<QString, FetchNotifier<Customer>> customerDetailProvider{
    "customerDetailProvider",
    [](ProviderContainer& c, const QString& id) { return backendReadOf<Customer>(c, id, &loadCustomer); },
};

const Provider<SelectedCustomerNotifier> selectedCustomerProvider
    = screenStateProvider<SelectedCustomerNotifier>("selectedCustomerProvider");

} // namespace pos
