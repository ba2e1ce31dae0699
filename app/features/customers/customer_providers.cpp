#include "features/customers/customer_providers.h"

#include "core/api/answer_worker.h"
#include "core/providers/clock_provider.h"
#include "features/customers/customer_json.h"
#include "features/gate/backend_provider.h"
#include "utils/json.h"

namespace pos {

namespace {

// Both answers are read into rows on a worker: a page of customers with
// their business details and recent bills runs to megabytes.
QCoro::Task<CustomerList> loadCustomers(std::shared_ptr<BackendApi> api, CustomerFilter filter)
{
    QCoro::Task<Json> asking = api->customers(filter.query, segmentCode(filter.tab));
    Json answer = co_await std::move(asking);
    QCoro::Task<CustomerList> reading = readOnWorker(std::move(answer), &customerListFromJson);
    CustomerList list = co_await std::move(reading);
    co_return list;
}

QCoro::Task<Customer> loadCustomer(std::shared_ptr<BackendApi> api, QString id)
{
    QCoro::Task<Json> asking = api->customerDetail(id);
    Json answer = co_await std::move(asking);
    QCoro::Task<Customer> reading = readOnWorker(std::move(answer), &customerFromJson);
    Customer customer = co_await std::move(reading);
    co_return customer;
}

} // namespace

const Provider<CustomerFilterNotifier> customerFilterProvider{
    "customerFilterProvider",
    [](ProviderContainer&) { return std::make_shared<CustomerFilterNotifier>(); },
    true,
};

const Provider<FetchNotifier<CustomerList>> customerListProvider{
    "customerListProvider",
    [](ProviderContainer& c) {
        std::shared_ptr<CustomerFilterNotifier> filter = c.read(customerFilterProvider);
        std::shared_ptr<Clock> clock = c.read(clockProvider);
        // The backend client is read once here, not followed.
        std::shared_ptr<BackendApi> api = c.read(backendProvider);
        auto fetch = [api, filter]() { return loadCustomers(api, filter->state()); };
        auto list = std::make_shared<FetchNotifier<CustomerList>>(*clock, fetch);
        list->dependOn(filter.get());
        return list;
    },
    true,
};

const ProviderFamily<QString, FetchNotifier<Customer>> customerDetailProvider{
    "customerDetailProvider",
    [](ProviderContainer& c, const QString& id) {
        std::shared_ptr<Clock> clock = c.read(clockProvider);
        std::shared_ptr<BackendApi> api = c.read(backendProvider);
        auto fetch = [api, id]() { return loadCustomer(api, id); };
        return std::make_shared<FetchNotifier<Customer>>(*clock, fetch);
    },
};

const Provider<SelectedCustomerNotifier> selectedCustomerProvider{
    "selectedCustomerProvider",
    [](ProviderContainer&) { return std::make_shared<SelectedCustomerNotifier>(); },
    true,
};

} // namespace pos
