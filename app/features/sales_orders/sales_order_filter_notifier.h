#pragma once

#include "core/providers/notifier.h"
#include "features/sales_orders/sales_order_filter.h"

namespace pos {

// The sales orders page's tab and search. Each call is a change, even with
// the same values, so the list is read again.
class SalesOrderFilterNotifier : public StateNotifier<SalesOrderFilter> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;

    void setStatus(const QString& status);
    void setQuery(const QString& query);
};

} // namespace pos
