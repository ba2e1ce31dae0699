#include "shell/nav_rules.h"

#include "features/auth/session_permissions.h"

namespace pos {

namespace {

bool can(const Session* session, Permission permission)
{
    return session && SessionPermissions::can(*session, permission);
}

bool holds(const Session* session, const char* text)
{
    return session && session->permissions.contains(QString::fromLatin1(text));
}

} // namespace

bool routeAllowed(AppRoute route, const Session* session)
{
    switch (route) {
    case AppRoute::settings:
        return false;
    case AppRoute::labels:
        return can(session, Permission::printLabels);
    case AppRoute::salesOrders:
        return can(session, Permission::viewSalesOrders) || can(session, Permission::dispatchSalesOrders)
            || holds(session, "wholesale:create");
    case AppRoute::businessCustomers:
        return holds(session, "customer_accounts:view");
    case AppRoute::wholesaleInvoices:
        return holds(session, "wholesale:view");
    case AppRoute::paymentsReceived:
        return holds(session, "wholesale:view") || holds(session, "wholesale:receive_payment");
    case AppRoute::priceLists:
        return holds(session, "price_lists:view") || holds(session, "wholesale:view");
    case AppRoute::purchases:
    case AppRoute::supplierBills:
        return can(session, Permission::viewPurchases);
    case AppRoute::suppliers:
        return can(session, Permission::viewSuppliers);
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
    return route == AppRoute::billing || route == AppRoute::products || route == AppRoute::labels
        || route == AppRoute::inventory;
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
