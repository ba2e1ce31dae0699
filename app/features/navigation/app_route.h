#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"

#include <QMetaType>

namespace pos {

// The till's screens. What each shows in the sidebar (label, icon, group,
// guard) is the shell's route table; a page only names where to go.
enum class AppRoute {
    dashboard,
    billing,
    products,
    labels,
    customers,
    sales,
    returns,
    salesOrders,
    businessCustomers,
    wholesaleInvoices,
    paymentsReceived,
    priceLists,
    purchases,
    supplierBills,
    suppliers,
    inventory,
    reports,
    settings,
};

// The one navigation value; there is no page stack.
class AppRouteNotifier final : public StateNotifier<AppRoute> {
    Q_OBJECT
public:
    AppRouteNotifier() : StateNotifier<AppRoute>(AppRoute::dashboard) { }
    void go(AppRoute route)
    {
        if (route != state())
            setState(route);
    }
};

// Lives for the whole run, so the route outlasts sign-out and sign-in.
extern const Provider<AppRouteNotifier> appRouteProvider;

} // namespace pos

Q_DECLARE_METATYPE(pos::AppRoute)
