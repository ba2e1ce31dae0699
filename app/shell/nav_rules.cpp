#include "shell/nav_rules.h"

#include "features/auth/permitted.h"

namespace pos {

bool routeAllowed(AppRoute route, const Session* session)
{
    switch (route) {
    case AppRoute::settings:
        return false;
    case AppRoute::labels:
        return permitted(session, Permission::printLabels);
    case AppRoute::salesOrders:
        return permitted(session, Permission::viewSalesOrders) || permitted(session, Permission::dispatchSalesOrders)
            || permitted(session, Permission::createSalesOrders);
    case AppRoute::businessCustomers:
        return permitted(session, Permission::viewBusinessAccounts);
    case AppRoute::wholesaleInvoices:
        return permitted(session, Permission::viewSalesOrders);
    case AppRoute::paymentsReceived:
        return permitted(session, Permission::viewSalesOrders) || permitted(session, Permission::receivePayments);
    case AppRoute::priceLists:
        return permitted(session, Permission::viewPriceLists) || permitted(session, Permission::viewSalesOrders);
    case AppRoute::purchases:
    case AppRoute::supplierBills:
        return permitted(session, Permission::viewPurchases);
    case AppRoute::suppliers:
        return permitted(session, Permission::viewSuppliers);
    default:
        return true;
    }
}

bool sectionOn(NavSection section, bool wholesaleEnabled, const TillModules& modules)
{
    switch (section) {
    case NavSection::purchasing:
        return modules.procurement;
    case NavSection::stock:
        return modules.inventory;
    case NavSection::wholesale:
        return wholesaleEnabled;
    default:
        return true;
    }
}

bool routeShown(AppRoute route, const NavContext& context)
{
    return sectionOn(appRouteSection(route), context.wholesaleEnabled, context.modules) && routeAllowed(route, context.session);
}

QList<SidebarRow> sidebarRows(const NavContext& context)
{
    QList<SidebarRow> rows;
    std::optional<NavSection> last;
    for (const AppRoute route : kAllRoutes) {
        if (!routeShown(route, context)) {
            continue;
        }
        const NavSection section = appRouteSection(route);
        if (!last || *last != section) {
            rows.append(SidebarRow{SidebarRow::Kind::heading, section, !last.has_value(), route});
        }
        rows.append(SidebarRow{SidebarRow::Kind::entry, section, false, route});
        last = section;
    }
    return rows;
}

AppRoute guardedRoute(AppRoute stored, const Session* session, const std::optional<LoadedTerminal>& terminal)
{
    if (stored == AppRoute::settings) {
        return stored;
    }
    if (terminal && !sectionOn(appRouteSection(stored), terminal->wholesaleEnabled, terminal->modules)) {
        return AppRoute::dashboard;
    }
    return routeAllowed(stored, session) ? stored : AppRoute::dashboard;
}

bool refreshesOnEnter(AppRoute route)
{
    return route == AppRoute::billing || route == AppRoute::products || route == AppRoute::labels || route == AppRoute::inventory;
}

QString navBadgeText(qint64 count)
{
    if (count <= 0) {
        return {};
    }
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

BrandNameSplit splitBrandName(const QString& name)
{
    const qsizetype space = name.lastIndexOf(QLatin1Char(' '));
    if (space < 1) {
        return {name, {}};
    }
    return {name.left(space + 1), name.mid(space + 1)};
}

} // namespace pos
