#pragma once

#include "features/navigation/app_route.h"
#include "theme/app_icons.h"

#include <QString>
#include <array>

class QWidget;

namespace pos {

class ProviderContainer;
struct Session;

// The sidebar group of a route.
enum class NavSection { sell, wholesale, purchasing, stock, none };

// "" for none: the sidebar draws a divider there instead of a heading.
QString navSectionLabel(NavSection section);

// The till switch a route hangs on: always there, or shown only while the
// business's wholesale or the till's procurement or inventory module is on.
enum class RouteModule { always, wholesale, procurement, inventory };

// Everything the shell knows about one route, in one row.
struct RouteEntry {
    AppRoute route;
    // A stable key for storing and for object names ("billing", "salesOrders").
    const char* key;
    const char* label;
    NavSection section;
    AppIcon icon;
    // The cashier's rights for the route (null session: nobody signed in);
    // null lets every cashier in.
    bool (*guard)(const Session* session);
    RouteModule module;
    // Pages over the local catalog ask for a sync when the last one is stale.
    bool refreshOnEnter;
    // The page, made fresh each time the route is entered; null stands in as
    // "not available yet".
    QWidget* (*page)(ProviderContainer& container);
};

// Every route, in the sidebar's order.
const std::array<RouteEntry, 18>& routeTable();
const RouteEntry& routeEntry(AppRoute route);

QString appRouteLabel(AppRoute route);
NavSection appRouteSection(AppRoute route);
QString appRouteKey(AppRoute route);

} // namespace pos
