#pragma once

#include "core/providers/fetch_notifier.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_family.h"
#include "features/sales/sales_filter_notifier.h"
#include "features/sales/selected_order_notifier.h"
#include "models/order_detail.h"
#include "models/sales_data.h"

namespace pos {

using SalesNotifier = FetchNotifier<SalesData>;
using OrderDetailNotifier = FetchNotifier<OrderDetail>;

// All go when no screen watches them, so the sales page opens on the
// initial filter with nothing chosen.
extern const Provider<SalesFilterNotifier> salesFilterProvider;
extern const Provider<SelectedOrderNotifier> selectedOrderProvider;
// The list and its totals for the current filter; read again on a new
// filter and after every sync that records its time.
extern const Provider<SalesNotifier> salesProvider;
// One order's detail, by order id; read once while it is shown.
extern const ProviderFamily<QString, OrderDetailNotifier> orderDetailProvider;

} // namespace pos
