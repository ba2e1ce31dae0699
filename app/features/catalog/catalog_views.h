#pragma once

#include "core/db/catalog_entry.h"
#include "models/inventory_item.h"
#include "models/product.h"

namespace pos {

// The catalog pages' views of an entry. Their stock is available minus
// unsent and, unlike sellable(), may go below 0.
Product toProduct(const CatalogEntry& entry);
InventoryItem toInventoryItem(const CatalogEntry& entry);

} // namespace pos
