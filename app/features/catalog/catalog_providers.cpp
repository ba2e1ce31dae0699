/*
 * Registers the catalog's shared objects with the provider container. The two page lists differ
 * only in the function that maps an entry: each reads the database and opens a catalog watch of
 * its own. The search index instead watches the catalog entries provider, and the filters touch no
 * database at all.
 */
#include "features/catalog/catalog_providers.h"

#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "features/cart/cart_providers.h"
#include "features/catalog/catalog_views.h"

namespace pos {

const Provider<CatalogListNotifier<Product>> catalogProvider{
    "catalogProvider",
    [](ProviderContainer& c) {
        std::shared_ptr<AppDb> db = c.read(dbProvider);
        // The database is also handed over as keepAlive, a member declared before the watch, so on
        // destruction the watch goes first and its database is still there.
        return std::make_shared<CatalogListNotifier<Product>>(db->watchCatalog(), toProduct, db);
    },
    true,
};

const Provider<CatalogListNotifier<InventoryItem>> inventoryProvider{
    "inventoryProvider",
    [](ProviderContainer& c) {
        std::shared_ptr<AppDb> db = c.read(dbProvider);
        return std::make_shared<CatalogListNotifier<InventoryItem>>(db->watchCatalog(), toInventoryItem, db);
    },
    true,
};

const Provider<CatalogIndexNotifier> catalogIndexProvider{
    "catalogIndexProvider",
    [](ProviderContainer& c) { return std::make_shared<CatalogIndexNotifier>(c.watch(catalogEntriesProvider)); },
    true,
};

const Provider<QueryWatch<qint64>> catalogSizeProvider{
    "catalogSizeProvider",
    [](ProviderContainer& c) { return std::shared_ptr<QueryWatch<qint64>>(c.read(dbProvider)->watchCatalogSize()); },
    true,
};

const Provider<ListFilterNotifier> productFilterProvider = stateProvider<ListFilterNotifier>("productFilterProvider");

const Provider<ListFilterNotifier> inventoryFilterProvider = stateProvider<ListFilterNotifier>("inventoryFilterProvider");

} // namespace pos
