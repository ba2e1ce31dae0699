#pragma once

#include "core/db/terminal_config_provider.h"
#include "core/db/till_modules_provider.h"
#include "core/providers/provider_container.h"
#include "features/auth/session_controller.h"
#include "features/navigation/app_route.h"
#include "features/settings/settings_controller.h"
#include "features/sync/sync_controller.h"

#include <QWidget>
#include <memory>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace pos {

class Clock;
class Sidebar;
class TopBar;

// The frame of every till screen once a cashier has signed in: the sidebar
// (docked from 1000 px, else in a drawer), the top bar and the page of the
// current route. Shows the dashboard instead of a route of a switched-off
// module or one the cashier may not use, leaving the stored route as it is.
class MainShell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDrawerWidth = 248;

    explicit MainShell(ProviderContainer& container, QWidget* parent = nullptr);
    // The top bar's clock ticks on `clock`.
    MainShell(ProviderContainer& container, const Clock& clock, QWidget* parent = nullptr);
    ~MainShell() override;

    // The route whose page is shown (after the guards).
    AppRoute shownRoute() const { return m_shown; }
    QWidget* page() const { return m_page; }
    Sidebar* sidebar() const { return m_sidebar; }
    TopBar* topBar() const { return m_topBar; }
    bool isWide() const { return m_wide; }
    bool isDrawerOpen() const;
    void openDrawer();
    void closeDrawer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void routeChanged();
    void pick(AppRoute route);
    void setWide(bool wide);
    void placeDrawer();

    ProviderContainer& m_container;
    const Clock& m_clock;
    std::shared_ptr<AppRouteNotifier> m_route;
    ProviderWatch<TerminalConfigNotifier> m_config;
    ProviderWatch<TillModulesNotifier> m_modules;
    ProviderWatch<SessionController> m_session;
    // The shell runs under the sync loop; a page over the local catalog asks it for a refresh.
    ProviderWatch<SyncController> m_sync;
    // Loaded with the shell, so the scanner pick is in place before the
    // first scan check.
    ProviderWatch<SettingsController> m_settings;

    AppRoute m_stored = AppRoute::dashboard;
    AppRoute m_shown = AppRoute::dashboard;
    bool m_wide = false;
    bool m_laidOut = false;

    QWidget* m_dock;
    QVBoxLayout* m_column;
    QWidget* m_drawer;
    QWidget* m_drawerPanel;
    Sidebar* m_sidebar;
    TopBar* m_topBar = nullptr;
    QWidget* m_page = nullptr;
};

} // namespace pos
