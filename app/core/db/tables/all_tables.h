#pragma once

// Every table of the local database, in registration order: a new
// database creates them in this order.

#include "core/db/tables/business_accounts.h"
#include "core/db/tables/catalog_barcodes.h"
#include "core/db/tables/catalog_items.h"
#include "core/db/tables/device_prefs.h"
#include "core/db/tables/hardware_events.h"
#include "core/db/tables/held_bills.h"
#include "core/db/tables/kept_office_writes.h"
#include "core/db/tables/kept_returns.h"
#include "core/db/tables/pin_attempts.h"
#include "core/db/tables/price_list_prices.h"
#include "core/db/tables/price_lists.h"
#include "core/db/tables/sale_items.h"
#include "core/db/tables/sale_payments.h"
#include "core/db/tables/sales.h"
#include "core/db/tables/stock_levels.h"
#include "core/db/tables/sync_outbox.h"
#include "core/db/tables/terminal_configs.h"
#include "core/db/tables/users.h"

#include <tuple>

namespace pos {

using AllTables = std::tuple<TerminalConfigs, Users, PinAttempts, SyncOutbox, CatalogItems, CatalogBarcodes, StockLevels, Sales,
    SaleItems, SalePayments, HeldBills, BusinessAccounts, PriceLists, PriceListPrices, DevicePrefs, HardwareEvents, KeptReturns,
    KeptOfficeWrites>;

} // namespace pos
