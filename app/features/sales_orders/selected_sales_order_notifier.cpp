/*
 * Publishes the chosen order's id, or none to clear it.
 */
#include "features/sales_orders/selected_sales_order_notifier.h"

namespace pos {

void SelectedSalesOrderNotifier::select(const std::optional<QString>& id) { setState(id); }

} // namespace pos
