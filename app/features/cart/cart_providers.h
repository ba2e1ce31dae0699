#pragma once

#include "core/db/app_db.h"
#include "core/db/watch_notifier.h"
#include "core/providers/provider_container.h"
#include "features/cart/bill_includes_tax_notifier.h"
#include "features/cart/cart_bill_notifier.h"
#include "features/cart/cart_controller.h"
#include "features/cart/customer_lookups.h"
#include "features/cart/prices_include_tax_notifier.h"

#include <vector>

namespace pos {

// The bill in progress; kept for the whole run, so it survives leaving the
// billing screen.
extern const Provider<CartController> cartControllerProvider;
extern const Provider<PricesIncludeTaxNotifier> pricesIncludeTaxProvider;
extern const Provider<BillIncludesTaxNotifier> billIncludesTaxProvider;
extern const Provider<CartBillNotifier> cartBillProvider;
// Every catalog entry for the cart card's search; goes when unwatched.
extern const Provider<WatchNotifier<CatalogList>> catalogEntriesProvider;
// The held bills, newest first; goes when unwatched.
extern const Provider<WatchNotifier<std::vector<HeldBillRow>>> heldBillsProvider;
// Lookups by phone for the checkout panel (international form).
extern const Provider<CustomerLookups> customerLookupProvider;

} // namespace pos
