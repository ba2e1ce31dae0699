#include "features/checkout/after_sale_provider.h"

#include "features/sync/sync_providers.h"

namespace pos {

// Asks the sync loop for a cycle (or the one follow-up of a running cycle)
// and does not wait for it: the sale is already stored.
const Provider<AfterSale> afterSaleProvider{
    "afterSaleProvider",
    [](ProviderContainer& c) {
        return std::make_shared<AfterSale>([&c] {
            std::shared_ptr<SyncController> sync = c.read(syncControllerProvider);
            sync->syncNow();
        });
    },
};

} // namespace pos
