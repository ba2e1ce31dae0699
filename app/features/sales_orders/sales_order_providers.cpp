#include "features/sales_orders/sales_order_providers.h"

#include "core/api/answer_worker.h"
#include "core/providers/clock_provider.h"
#include "features/gate/backend_provider.h"
#include "utils/json.h"

namespace pos {

namespace {

QCoro::Task<SalesOrderList> loadSalesOrders(std::shared_ptr<BackendApi> api, SalesOrderFilter filter)
{
    QCoro::Task<Json> asking = api->salesOrders(filter.query, filter.status);
    Json answer = co_await std::move(asking);
    QCoro::Task<SalesOrderList> reading = readOnWorker(std::move(answer), &SalesOrderList::fromJson);
    SalesOrderList list = co_await std::move(reading);
    co_return list;
}

QCoro::Task<SalesOrderDetail> loadSalesOrder(std::shared_ptr<BackendApi> api, QString id)
{
    QCoro::Task<Json> asking = api->salesOrderDetail(id);
    const Json answer = co_await std::move(asking);
    SalesOrderDetail order = SalesOrderDetail::fromJson(answer);
    co_return order;
}

} // namespace

const Provider<SalesOrderFilterNotifier> salesOrderFilterProvider{
    "salesOrderFilterProvider",
    [](ProviderContainer&) { return std::make_shared<SalesOrderFilterNotifier>(); },
    true,
};

const Provider<SelectedSalesOrderNotifier> selectedSalesOrderProvider{
    "selectedSalesOrderProvider",
    [](ProviderContainer&) { return std::make_shared<SelectedSalesOrderNotifier>(); },
    true,
};

const Provider<FetchNotifier<SalesOrderList>> salesOrdersProvider{
    "salesOrdersProvider",
    [](ProviderContainer& c) {
        std::shared_ptr<SalesOrderFilterNotifier> filter = c.read(salesOrderFilterProvider);
        std::shared_ptr<Clock> clock = c.read(clockProvider);
        // The backend client is read once here, not followed.
        std::shared_ptr<BackendApi> api = c.read(backendProvider);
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
        std::shared_ptr<Clock> clock = c.read(clockProvider);
        std::shared_ptr<BackendApi> api = c.read(backendProvider);
        auto fetch = [api, id]() { return loadSalesOrder(api, id); };
        return std::make_shared<FetchNotifier<SalesOrderDetail>>(*clock, fetch);
    },
};

} // namespace pos
