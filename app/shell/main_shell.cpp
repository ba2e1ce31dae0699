/*
 * Builds the frame once and then keeps it in step with its inputs. Provider changes reach
 * follow(), which runs the stored route through guardedRoute and swaps the page; width changes
 * reach setWide(), which moves the one sidebar between dock and drawer and replaces the top bar. A
 * pick in the sidebar just writes the route, and the page follows when the route notifier reports
 * back. m_stored and m_shown differ while a guard redirects.
 */
#include "shell/main_shell.h"

#include "core/providers/clock_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/settings/settings_providers.h"
#include "features/sync/sync_providers.h"
#include "shell/nav_rules.h"
#include "shell/route_pages.h"
#include "shell/sidebar.h"
#include "shell/top_bar.h"
#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "utils/clock.h"
#include "widgets/controls/bare_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace pos {

MainShell::MainShell(ProviderContainer& container, QWidget* parent) :
    MainShell(container, *container.read(clockProvider), parent)
{
}

MainShell::MainShell(ProviderContainer& container, const Clock& clock, QWidget* parent) :
    QWidget(parent), m_container(container), m_clock(clock)
{
    setObjectName(QStringLiteral("mainShell"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);
    m_route = container.read(appRouteProvider);
    m_config = container.watch(terminalConfigProvider);
    m_modules = container.watch(tillModulesProvider);
    m_session = container.watch(sessionControllerProvider);
    m_sync = container.watch(syncControllerProvider);
    m_settings = container.watch(settingsControllerProvider);
    // Taken before routeChanged() is connected, so the first notification is compared with the
    // route the shell opened on.
    m_stored = m_route->state();

    auto* root = bareRow(this, 0);
    m_dock = new QWidget;
    m_dock->setObjectName(QStringLiteral("sidebarDock"));
    bareColumn(m_dock);
    root->addWidget(m_dock);
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    root->addLayout(m_column, 1);

    // The drawer floats over the shell: a dimmed backdrop that closes it and
    // the sidebar's panel at the left.
    m_drawer = new QWidget(this);
    m_drawer->setObjectName(QStringLiteral("sidebarDrawer"));
    m_drawer->setAutoFillBackground(true);
    QPalette scrim = m_drawer->palette();
    scrim.setColor(QPalette::Window, AppColors::withAlpha(AppColors::text(), 0.45));
    m_drawer->setPalette(scrim);
    m_drawer->installEventFilter(this);
    m_drawer->hide();
    m_drawerPanel = new QWidget(m_drawer);
    m_drawerPanel->setObjectName(QStringLiteral("sidebarDrawerPanel"));
    m_drawerPanel->setAutoFillBackground(true);
    followBrand(m_drawerPanel, [panel = m_drawerPanel](const BrandColors& b) {
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, b.sidebar);
        panel->setPalette(pal);
    });
    auto* panelLayout = bareColumn(m_drawerPanel);
    panelLayout->setAlignment(Qt::AlignLeft);

    // Has no home yet: setWide() below puts it into the dock or the drawer panel, and follow()
    // sets its highlight, so it must exist before both calls.
    m_sidebar = new Sidebar(container, m_shown, [this](AppRoute route) { pick(route); }, Sidebar::kWidth);

    for (Notifier* source : std::initializer_list<Notifier*>{m_config.get(), m_modules.get(), m_session.get()}) {
        connect(source, &Notifier::changed, this, &MainShell::follow);
    }
    connect(m_route.get(), &Notifier::changed, this, &MainShell::routeChanged);
    // m_laidOut is still false, so this lays out even a narrow shell, whose m_wide already
    // matches. follow() then makes the first page, since m_page is null although m_shown already
    // says dashboard.
    setWide(isWideShell(width()));
    follow();
}

MainShell::~MainShell()
{
    // Pages and bars go before the watches they read from.
    delete m_page;
    m_page = nullptr;
    delete m_topBar;
    m_topBar = nullptr;
    // The sidebar may stand in the drawer: it goes first.
    delete m_sidebar;
    m_sidebar = nullptr;
    delete m_drawer;
    m_drawer = nullptr;
}

void MainShell::routeChanged()
{
    const AppRoute next = m_route->state();
    const bool changed = next != m_stored;
    m_stored = next;
    follow();
    // Only a change asks: opening the shell on such a route does not.
    if (changed && refreshesOnEnter(next) && m_sync) {
        m_sync->refreshIfStale();
    }
}

void MainShell::follow()
{
    std::optional<LoadedTerminal> terminal;
    const auto& row = m_config->state();
    // Two layers: the load may have no value yet, and a loaded value may hold no row. In both
    // cases terminal stays empty and guardedRoute skips the module check.
    if (row.value && row.value->has_value()) {
        terminal = LoadedTerminal{(*row.value)->wholesaleEnabled, m_modules->state()};
    }
    const Session* session = m_session->state().session.get();
    const AppRoute shown = guardedRoute(m_route->state(), session, terminal);
    m_sidebar->setHighlighted(shown);
    // A session, config or module change that leaves the same route shown must not rebuild the
    // page, or the state it holds would be lost.
    if (m_page && shown == m_shown) {
        return;
    }
    m_shown = shown;
    // Only the current page exists.
    if (m_page) {
        // Removed and hidden at once so it does not share the column with its successor. Deletion
        // waits for the event loop, because the route change may have started in this page's own
        // code, still on the stack.
        m_column->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = makeRoutePage(shown, m_container);
    m_column->addWidget(m_page, 1);
    m_page->show();
}

void MainShell::pick(AppRoute route)
{
    // Closed here and not on the page change, since picking the route already shown swaps no page.
    if (!m_wide) {
        closeDrawer();
    }
    m_route->go(route);
}

void MainShell::setWide(bool wide)
{
    // Runs on each resize, but works only when the limit is crossed: 1200 to 1100 px returns here,
    // 1100 to 900 px goes on.
    if (m_laidOut && wide == m_wide) {
        return;
    }
    m_laidOut = true;
    m_wide = wide;
    closeDrawer();
    QWidget* home = wide ? m_dock : m_drawerPanel;
    // Qt hides a widget when its parent changes, hence the show() after it is in the new layout.
    m_sidebar->setParent(home);
    home->layout()->addWidget(m_sidebar);
    m_sidebar->show();
    m_dock->setVisible(wide);

    TopBar* old = m_topBar;
    std::function<void()> onMenu;
    if (!wide) {
        onMenu = [this] { openDrawer(); };
    }
    m_topBar = new TopBar(m_container, m_clock, onMenu, !wide);
    // Index 0 keeps the bar above the page, which stays in place with its state through the
    // switch.
    m_column->insertWidget(0, m_topBar);
    m_topBar->show();
    if (old) {
        m_column->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

bool MainShell::isDrawerOpen() const { return m_drawer && m_drawer->isVisible(); }

void MainShell::openDrawer()
{
    if (m_wide) {
        return;
    }
    // The drawer is in no layout and resizeEvent() places it just while it is open, so its
    // geometry may be out of date by now.
    placeDrawer();
    m_drawer->show();
    m_drawer->raise();
}

void MainShell::closeDrawer()
{
    if (m_drawer) {
        m_drawer->hide();
    }
}

void MainShell::placeDrawer()
{
    m_drawer->setGeometry(rect());
    m_drawerPanel->setGeometry(0, 0, kDrawerWidth, height());
}

void MainShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setWide(isWideShell(event->size().width()));
    if (isDrawerOpen()) {
        placeDrawer();
    }
}

bool MainShell::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the backdrop beside the panel closes the drawer.
    if (watched == m_drawer && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // A press the panel leaves unhandled travels up to the drawer, so the position is tested
        // too. Both sides are in the drawer's coordinates.
        if (!m_drawerPanel->geometry().contains(press->position().toPoint())) {
            closeDrawer();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pos
