#pragma once

#include "core/providers/fetch_notifier.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_family.h"
#include "features/sales_orders/sales_order_detail.h"
#include "features/sales_orders/sales_order_filter_notifier.h"
#include "features/sales_orders/sales_order_list.h"
#include "features/sales_orders/selected_sales_order_notifier.h"

namespace pos {

// The sales orders page's state; all of it goes with the page, so the page
// opens again on "open" with no search and no order chosen.
extern const Provider<SalesOrderFilterNotifier> salesOrderFilterProvider;
extern const Provider<SelectedSalesOrderNotifier> selectedSalesOrderProvider;
// Read again on every filter set and on invalidation; not on the sync clock.
extern const Provider<FetchNotifier<SalesOrderList>> salesOrdersProvider;
// One order in full, by id; kept until that id is invalidated or no longer
// shown.
extern const ProviderFamily<QString, FetchNotifier<SalesOrderDetail>> salesOrderDetailProvider;

} // namespace pos
