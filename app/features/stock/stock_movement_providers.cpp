#include "features/stock/stock_movement_providers.h"

#include "core/api/answer_worker.h"
#include "core/db/last_sync_provider.h"
#include "core/providers/clock_provider.h"
#include "features/gate/backend_provider.h"
#include "utils/json_reader.h"

namespace pos {

namespace {

QCoro::Task<QList<StockMovement>> fetchStockMovements(std::shared_ptr<BackendApi> api, std::optional<QString> group)
{
    QCoro::Task<Json> request = api->stockMovements(group);
    Json answer = co_await std::move(request);
    const auto read = [](const Json& object) {
        const detail::JsonReader r(object, "StockMovements");
        return r.objects<StockMovement>("movements", &movementFromJson);
    };
    QCoro::Task<QList<StockMovement>> reading = readOnWorker(std::move(answer), read);
    QList<StockMovement> movements = co_await std::move(reading);
    co_return movements;
}

} // namespace

const Provider<MovementGroupNotifier> movementGroupProvider{
    "movementGroupProvider",
    [](ProviderContainer&) { return std::make_shared<MovementGroupNotifier>(); },
    true,
};

const Provider<StockMovementsNotifier> stockMovementsProvider{
    "stockMovementsProvider",
    [](ProviderContainer& c) {
        ProviderWatch<MovementGroupNotifier> group = c.watch(movementGroupProvider);
        ProviderWatch<LastSyncNotifier> lastSync = c.watch(lastSyncAtProvider);
        const MovementGroupNotifier* g = group.get();
        auto n = std::make_shared<StockMovementsNotifier>(
            *c.read(clockProvider), [&c, g] { return fetchStockMovements(c.read(backendProvider), g->state()); });
        n->dependOn(std::move(group));
        n->dependOn(std::move(lastSync));
        return n;
    },
    true,
};

} // namespace pos
