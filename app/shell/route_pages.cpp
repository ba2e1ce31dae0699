/*
 * Turns a route into its icon or page through its table row; the finished page carries the route's
 * key as a property, placeholder or not.
 */
#include "shell/route_pages.h"

#include "pages/placeholder/coming_later_page.h"
#include "shell/route_table.h"

namespace pos {

AppIcon routeIcon(AppRoute route) { return routeEntry(route).icon; }

QWidget* makeRoutePage(AppRoute route, ProviderContainer& container)
{
    const RouteEntry& entry = routeEntry(route);
    QWidget* page = entry.page ? entry.page(container) : new ComingLaterPage(appRouteLabel(route));
    page->setProperty("route", appRouteKey(route));
    return page;
}

} // namespace pos
