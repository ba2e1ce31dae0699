/*
 * Ties the chosen movement group to a backend read whose JSON answer becomes a list of stock
 * movements.
 */
#include "features/stock/stock_movement_providers.h"

#include "core/db/last_sync_provider.h"
#include "features/gate/backend_read.h"
#include "utils/json_reader.h"

namespace pos {

namespace {

QCoro::Task<QList<StockMovement>> fetchStockMovements(std::shared_ptr<BackendApi> api, std::optional<QString> group)
{
    // Made before `api` is moved into readAnswer: within one call the order of arguments is
    // unspecified, so the move could empty the pointer before it is called through.
    QCoro::Task<Json> request = api->stockMovements(group);
    const auto read = [](const Json& object) {
        const detail::JsonReader r(object, "StockMovements");
        return r.objects<StockMovement>("movements", &movementFromJson);
    };
    return readAnswer(std::move(api), std::move(request), read);
}

} // namespace

const Provider<MovementGroupNotifier> movementGroupProvider = screenStateProvider<MovementGroupNotifier>("movementGroupProvider");

const Provider<StockMovementsNotifier> stockMovementsProvider{
    "stockMovementsProvider",
    [](ProviderContainer& c) {
        std::shared_ptr<StockMovementsNotifier> n
            = backendReadBy<QList<StockMovement>>(c, movementGroupProvider, &fetchStockMovements);
        // Makes a newly recorded sync time trigger another read while the group stays the same.
        n->dependOn(c.watch(lastSyncAtProvider));
        return n;
    },
    true,
};

} // namespace pos
