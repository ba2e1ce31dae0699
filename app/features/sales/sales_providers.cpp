/*
 * Wires up the sales page's state: the filter feeds a backend read of the history, which a newly
 * recorded sync time also triggers, while an order's detail is read separately by its id.
 */
#include "features/sales/sales_providers.h"

#include "core/db/last_sync_provider.h"
#include "features/gate/backend_read.h"

namespace pos {

namespace {

QCoro::Task<SalesData> fetchSalesHistory(std::shared_ptr<BackendApi> api, SalesFilter filter)
{
    OrderQuery query;
    query.q = filter.query.trimmed();
    query.status = filter.status;
    query.period = filter.period;
    // The request is started in its own statement because the next one moves `api` away, and the
    // arguments of a single call have no fixed order of evaluation.
    QCoro::Task<Json> request = api->orders(query);
    return readAnswer(std::move(api), std::move(request), &SalesData::fromJson);
}

} // namespace

const Provider<SalesFilterNotifier> salesFilterProvider = screenStateProvider<SalesFilterNotifier>("salesFilterProvider");

const Provider<SelectedOrderNotifier> selectedOrderProvider = screenStateProvider<SelectedOrderNotifier>("selectedOrderProvider");

const Provider<SalesNotifier> salesProvider{
    "salesProvider",
    [](ProviderContainer& c) {
        std::shared_ptr<SalesNotifier> n = backendReadBy<SalesData>(c, salesFilterProvider, &fetchSalesHistory);
        n->dependOn(c.watch(lastSyncAtProvider));
        return n;
    },
    true,
};

const ProviderFamily<QString, OrderDetailNotifier> orderDetailProvider{
    "orderDetailProvider",
    [](ProviderContainer& c, const QString& id) {
        return backendRecord(c, id, &BackendApi::orderDetail, &OrderDetail::fromJson);
    },
};

} // namespace pos
