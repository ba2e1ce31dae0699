#include "features/sales/sales_providers.h"

#include "core/api/answer_worker.h"
#include "core/db/last_sync_provider.h"
#include "core/providers/clock_provider.h"
#include "features/gate/backend_provider.h"

namespace pos {

namespace {

QCoro::Task<SalesData> fetchSalesHistory(std::shared_ptr<BackendApi> api, SalesFilter filter)
{
    OrderQuery query;
    query.q = filter.query.trimmed();
    query.status = filter.status;
    query.period = filter.period;
    QCoro::Task<Json> request = api->orders(query);
    Json answer = co_await std::move(request);
    QCoro::Task<SalesData> reading = readOnWorker(std::move(answer), &SalesData::fromJson);
    SalesData data = co_await std::move(reading);
    co_return data;
}

QCoro::Task<OrderDetail> fetchOrderDetail(std::shared_ptr<BackendApi> api, QString id)
{
    QCoro::Task<Json> request = api->orderDetail(id);
    const Json answer = co_await std::move(request);
    OrderDetail detail = OrderDetail::fromJson(answer);
    co_return detail;
}

} // namespace

const Provider<SalesFilterNotifier> salesFilterProvider{
    "salesFilterProvider",
    [](ProviderContainer&) { return std::make_shared<SalesFilterNotifier>(); },
    true,
};

const Provider<SelectedOrderNotifier> selectedOrderProvider{
    "selectedOrderProvider",
    [](ProviderContainer&) { return std::make_shared<SelectedOrderNotifier>(); },
    true,
};

const Provider<SalesNotifier> salesProvider{
    "salesProvider",
    [](ProviderContainer& c) {
        ProviderWatch<SalesFilterNotifier> filter = c.watch(salesFilterProvider);
        ProviderWatch<LastSyncNotifier> lastSync = c.watch(lastSyncAtProvider);
        const SalesFilterNotifier* f = filter.get();
        auto n = std::make_shared<SalesNotifier>(
            *c.read(clockProvider), [&c, f] { return fetchSalesHistory(c.read(backendProvider), f->state()); });
        n->dependOn(std::move(filter));
        n->dependOn(std::move(lastSync));
        return n;
    },
    true,
};

const ProviderFamily<QString, OrderDetailNotifier> orderDetailProvider{
    "orderDetailProvider",
    [](ProviderContainer& c, const QString& id) {
        return std::make_shared<OrderDetailNotifier>(
            *c.read(clockProvider), [&c, id] { return fetchOrderDetail(c.read(backendProvider), id); });
    },
};

} // namespace pos
