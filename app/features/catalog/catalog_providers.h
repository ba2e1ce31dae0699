#pragma once

#include "core/db/sql_database.h"
#include "core/providers/provider_container.h"
#include "features/catalog/catalog_index_notifier.h"
#include "features/catalog/catalog_list_notifier.h"
#include "features/catalog/list_filter_notifier.h"
#include "models/inventory_item.h"
#include "models/product.h"

namespace pos {

// The products page's live list; goes when unwatched.
extern const Provider<CatalogListNotifier<Product>> catalogProvider;
// The inventory page's live list; goes when unwatched.
extern const Provider<CatalogListNotifier<InventoryItem>> inventoryProvider;
// The one search index of the catalog list billing holds, shared by the
// screens that search it; goes when unwatched.
extern const Provider<CatalogIndexNotifier> catalogIndexProvider;
// How many variants the catalog holds, counted by the database; goes when
// unwatched.
extern const Provider<QueryWatch<qint64>> catalogSizeProvider;
// One filter per page, each kept for the whole run and independent.
extern const Provider<ListFilterNotifier> productFilterProvider;
extern const Provider<ListFilterNotifier> inventoryFilterProvider;

} // namespace pos
