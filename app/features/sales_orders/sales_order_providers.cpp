/*
 * Wires the sales orders page's state together. The filter notifier feeds the list's fetch, which
 * asks the backend and parses the answer, while single orders are fetched by id through a provider
 * family.
 */
#include "features/sales_orders/sales_order_providers.h"

#include "core/providers/clock_provider.h"
#include "features/gate/backend_read.h"
#include "utils/json.h"

namespace pos {

namespace {

QCoro::Task<SalesOrderList> loadSalesOrders(std::shared_ptr<BackendApi> api, SalesOrderFilter filter)
{
    // The request is started in its own statement because the next one moves api away, and the
    // order in which arguments are evaluated is not fixed.
    QCoro::Task<Json> asking = api->salesOrders(filter.query, filter.status);
    return readAnswer(std::move(api), std::move(asking), &SalesOrderList::fromJson);
}

} // namespace

const Provider<SalesOrderFilterNotifier> salesOrderFilterProvider
    = screenStateProvider<SalesOrderFilterNotifier>("salesOrderFilterProvider");

const Provider<SelectedSalesOrderNotifier> selectedSalesOrderProvider
    = screenStateProvider<SelectedSalesOrderNotifier>("selectedSalesOrderProvider");

const Provider<FetchNotifier<SalesOrderList>> salesOrdersProvider{
    "salesOrdersProvider",
    [](ProviderContainer& c) {
        // The backend client is read once here, not followed.
        auto [filter, clock, api] = c.readAll(salesOrderFilterProvider, clockProvider, backendProvider);
        // The filter's state is read when the fetch runs, not when the provider is built, so a
        // reread uses the newest tab and search.
        auto fetch = [api, filter]() { return loadSalesOrders(api, filter->state()); };
        auto list = std::make_shared<FetchNotifier<SalesOrderList>>(*clock, fetch);
        list->dependOn(filter.get());
        return list;
    },
    true,
};

const ProviderFamily<QString, FetchNotifier<SalesOrderDetail>> salesOrderDetailProvider{
    "salesOrderDetailProvider",
    [](ProviderContainer& c, const QString& id) {
        return backendRecord(c, id, &BackendApi::salesOrderDetail, &SalesOrderDetail::fromJson);
    },
};

} // namespace pos
