#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"

#include <QString>
#include <array>

namespace pos {

// The sidebar group of a route.
enum class NavSection { sell, wholesale, purchasing, stock, none };

// "" for none: the sidebar draws a divider there instead of a heading.
QString navSectionLabel(NavSection section);

// The till's screens; the declaration order is the sidebar's order.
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

inline constexpr std::array<AppRoute, 18> kAllRoutes {
    AppRoute::dashboard,
    AppRoute::billing,
    AppRoute::products,
    AppRoute::labels,
    AppRoute::customers,
    AppRoute::sales,
    AppRoute::returns,
    AppRoute::salesOrders,
    AppRoute::businessCustomers,
    AppRoute::wholesaleInvoices,
    AppRoute::paymentsReceived,
    AppRoute::priceLists,
    AppRoute::purchases,
    AppRoute::supplierBills,
    AppRoute::suppliers,
    AppRoute::inventory,
    AppRoute::reports,
    AppRoute::settings,
};

QString appRouteLabel(AppRoute route);
NavSection appRouteSection(AppRoute route);
// A stable key for storing and for object names ("billing", "salesOrders").
QString appRouteKey(AppRoute route);

// The one navigation value; there is no page stack.
class AppRouteNotifier final : public StateNotifier<AppRoute> {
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
