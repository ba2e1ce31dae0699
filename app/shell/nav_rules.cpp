/*
 * Answers what a till offers from the route table and its arguments, keeping no state. moduleOn()
 * and routeAllowed() are the two tests: the sidebar list needs both, while guardedRoute() waives
 * the module test until the terminal row is loaded.
 */
#include "shell/nav_rules.h"

namespace pos {

bool routeAllowed(AppRoute route, const Session* session)
{
    const RouteEntry& entry = routeEntry(route);
    // A route without a guard is open even when nobody is signed in; a guard receives the null
    // session itself.
    return !entry.guard || entry.guard(session);
}

bool moduleOn(RouteModule module, bool wholesaleEnabled, const TillModules& modules)
{
    switch (module) {
    case RouteModule::procurement:
        return modules.procurement;
    case RouteModule::inventory:
        return modules.inventory;
    case RouteModule::wholesale:
        return wholesaleEnabled;
    case RouteModule::always:
        break;
    }
    return true;
}

bool routeShown(AppRoute route, const NavContext& context)
{
    return moduleOn(routeEntry(route).module, context.wholesaleEnabled, context.modules) && routeAllowed(route, context.session);
}

QList<SidebarRow> sidebarRows(const NavContext& context)
{
    QList<SidebarRow> rows;
    std::optional<NavSection> last;
    for (const RouteEntry& entry : routeTable()) {
        const AppRoute route = entry.route;
        if (!routeShown(route, context)) {
            continue;
        }
        const NavSection section = entry.section;
        // The first shown entry of a section brings its heading, so a fully hidden section has
        // none. Routes of one section must stand together in the table, or its heading would
        // repeat.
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
    if (terminal && !moduleOn(routeEntry(stored).module, terminal->wholesaleEnabled, terminal->modules)) {
        return AppRoute::dashboard;
    }
    return routeAllowed(stored, session) ? stored : AppRoute::dashboard;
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
    // Covers no space (-1) and a lone leading one (0). "One Two Six" has its last space at 7 and
    // splits into "One Two " and "Six".
    if (space < 1) {
        return {name, {}};
    }
    return {name.left(space + 1), name.mid(space + 1)};
}

} // namespace pos
