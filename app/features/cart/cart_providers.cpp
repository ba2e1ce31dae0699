#include "features/cart/cart_providers.h"

#include "core/db/db_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/checkout/after_sale_provider.h"
#include "features/gate/backend_provider.h"
#include "utils/work_pool.h"

namespace pos {

const Provider<CartController> cartControllerProvider{
    "cartControllerProvider",
    [](ProviderContainer& c) {
        auto [db, api] = c.readAll(dbProvider, backendProvider);
        // Read when needed, not when made: the cart outlives sign-ins and
        // must not go with whatever the sync loop is built from.
        CartHooks hooks;
        hooks.session = [&c] { return c.read(sessionControllerProvider)->state().session; };
        hooks.afterSale = [&c] {
            std::shared_ptr<AfterSale> afterSale = c.read(afterSaleProvider);
            (*afterSale)();
        };
        return std::make_shared<CartController>(*db, *api, std::move(hooks), db);
    },
};

const Provider<PricesIncludeTaxNotifier> pricesIncludeTaxProvider{
    "pricesIncludeTaxProvider",
    [](ProviderContainer& c) { return std::make_shared<PricesIncludeTaxNotifier>(c.read(terminalConfigProvider)); },
};

const Provider<BillIncludesTaxNotifier> billIncludesTaxProvider{
    "billIncludesTaxProvider",
    [](ProviderContainer& c) {
        return std::make_shared<BillIncludesTaxNotifier>(c.read(cartControllerProvider), c.read(pricesIncludeTaxProvider));
    },
};

const Provider<CartBillNotifier> cartBillProvider{
    "cartBillProvider",
    [](ProviderContainer& c) {
        return std::make_shared<CartBillNotifier>(c.read(cartControllerProvider), c.read(billIncludesTaxProvider));
    },
};

const Provider<WatchNotifier<CatalogList>> catalogEntriesProvider{
    "catalogEntriesProvider",
    [](ProviderContainer& c) {
        std::shared_ptr<AppDb> db = c.read(dbProvider);
        // Leaving billing drops 100,000 entries: the list is held past the
        // notifier and let go on the bulk pool, so the next screen's first frame
        // does not wait for them.
        const auto letGo = [](WatchNotifier<CatalogList>* notifier) {
            CatalogList last = notifier->state().value.value_or(CatalogList());
            delete notifier;
            WorkPool::bulk().letGo(std::move(last));
        };
        return std::shared_ptr<WatchNotifier<CatalogList>>(new WatchNotifier<CatalogList>(db->watchCatalog(), db), letGo);
    },
    true,
};

const Provider<WatchNotifier<std::vector<HeldBillRow>>> heldBillsProvider{
    "heldBillsProvider",
    [](ProviderContainer& c) {
        std::shared_ptr<AppDb> db = c.read(dbProvider);
        return std::make_shared<WatchNotifier<std::vector<HeldBillRow>>>(db->watchHeldBills(), db);
    },
    true,
};

const Provider<CustomerLookups> customerLookupProvider{
    "customerLookupProvider",
    [](ProviderContainer& c) { return std::make_shared<CustomerLookups>(c.read(backendProvider)); },
};

} // namespace pos
