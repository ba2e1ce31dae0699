#pragma once

#include "features/auth/session.h"
#include "models/transfer/till_modules.h"
#include "shell/route_table.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// What decides which routes a till offers: the signed-in cashier (none when
// nobody is), the business's wholesale switch and the modules.
struct NavContext {
    const Session* session = nullptr;
    bool wholesaleEnabled = false;
    TillModules modules;
};

// The cashier's rights for a route in the list; settings is pinned apart and
// never counted as a list entry.
bool routeAllowed(AppRoute route, const Session* session);

// Whether the till switch a route hangs on is on.
bool moduleOn(RouteModule module, bool wholesaleEnabled, const TillModules& modules);

// Whether the sidebar lists the route (settings never: it is pinned).
bool routeShown(AppRoute route, const NavContext& context);

// One row of the sidebar's list: a heading above a group, or an entry.
struct SidebarRow {
    enum class Kind { heading, entry };
    Kind kind = Kind::entry;
    NavSection section = NavSection::sell;
    // For a heading: whether it opens the list.
    bool first = false;
    // For an entry.
    AppRoute route = AppRoute::dashboard;

    bool operator==(const SidebarRow&) const = default;
};

// The shown routes in their order, each group under its heading.
QList<SidebarRow> sidebarRows(const NavContext& context);

// The terminal row's part in guarding a route; none while the row is not
// loaded, when the module guard lets every route through.
struct LoadedTerminal {
    bool wholesaleEnabled = false;
    TillModules modules;
};

// The route the shell shows for the stored one: the dashboard instead of a
// route of a switched-off module or one the cashier may not use. Settings is
// always shown.
AppRoute guardedRoute(AppRoute stored, const Session* session, const std::optional<LoadedTerminal>& terminal);

// Pages over the local catalog: entering them asks for a sync when the last
// one is stale.
inline bool refreshesOnEnter(AppRoute route) { return routeEntry(route).refreshOnEnter; }

// The pill of an entry: empty for none, the count, or "99+" above 99.
QString navBadgeText(qint64 count);

// The brand name in two colours: up to and including its last space, and the
// last word. A name without a space after its first character is all lead.
struct BrandNameSplit {
    QString lead;
    QString last;

    bool operator==(const BrandNameSplit&) const = default;
};
BrandNameSplit splitBrandName(const QString& name);

// The shell's frame is wide (sidebar docked, full top bar) from 1000 px.
constexpr int kWideShellFrom = 1000;
inline bool isWideShell(int width) { return width >= kWideShellFrom; }

} // namespace pos
