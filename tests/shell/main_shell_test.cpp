#include "features/labels/label_requests.h"
#include "features/navigation/settings_section.h"
#include "features/settings/scanner_choice.h"
#include "pages/billing/billing_page.h"
#include "pages/placeholder/coming_later_page.h"
#include "shell/main_shell.h"
#include "shell/nav_item.h"
#include "shell/route_table.h"
#include "shell/shell_fixture.h"
#include "shell/sidebar.h"
#include "shell/top_bar.h"
#include "shell/top_bar_clock.h"
#include "theme/brand_x.h"
#include "utils/fmt.h"
#include "widgets/controls/elided_label.h"

#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// The placeholder's title, or for a page that is built the label of the
// route it was made for.
QString pageTitle(const MainShell& shell)
{
    if (auto* page = qobject_cast<ComingLaterPage*>(shell.page())) {
        return page->title();
    }
    const QString key = shell.page() ? shell.page()->property("route").toString() : QString();
    for (const RouteEntry& entry : routeTable()) {
        if (key == QLatin1String(entry.key) && entry.page) {
            return QString::fromLatin1(entry.label);
        }
    }
    return {};
}

} // namespace

class MainShellTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> m_fx;

    AppRouteNotifier& route() { return *m_fx->till.container.read(appRouteProvider); }

    std::unique_ptr<MainShell> open(int width = 1280)
    {
        auto shell = std::make_unique<MainShell>(m_fx->till.container, m_fx->clock);
        shell->resize(width, 760);
        shell->show();
        return shell;
    }

private slots:
    void init() { m_fx = std::make_unique<test::ShellFixture>(); }
    void cleanup()
    {
        // A refresh a test started finishes before its clock goes.
        m_fx->settle();
        m_fx.reset();
    }

    // Clicks in the sidebar change the page and the highlight; Settings sits
    // at the foot for a cashier with no rights at all.
    void clicksNavigate()
    {
        m_fx->pair();
        m_fx->signIn(QStringLiteral("Asha"), {});
        auto shell = open();
        QCOMPARE(shell->shownRoute(), AppRoute::dashboard);
        QCOMPARE(pageTitle(*shell), QStringLiteral("Dashboard"));
        QVERIFY(shell->sidebar()->item(AppRoute::dashboard)->isSelected());

        for (const AppRoute to : {AppRoute::products, AppRoute::reports, AppRoute::settings, AppRoute::billing}) {
            NavItem* entry = shell->sidebar()->item(to);
            QVERIFY(entry);
            QVERIFY(entry->isVisible());
            QTest::mouseClick(entry, Qt::LeftButton);
            QCOMPARE(route().state(), to);
            QCOMPARE(shell->shownRoute(), to);
            QCOMPARE(shell->page()->property("route").toString(), appRouteKey(to));
            QVERIFY(entry->isSelected());
            QVERIFY(!shell->sidebar()->item(AppRoute::dashboard)->isSelected());
        }
        // Only the current page exists.
        QVERIFY(qobject_cast<BillingPage*>(shell->page()));
        POS_TRY_COMPARE(shell->findChildren<ComingLaterPage*>().size(), 0);
    }

    // A route of a switched-off module, or one the cashier may not use, is
    // not listed and cannot be reached: the Dashboard shows and is
    // highlighted, the stored route stays.
    void hiddenRoutesAreNotReachable_data()
    {
        QTest::addColumn<AppRoute>("to");
        QTest::addColumn<bool>("wholesale");
        QTest::addColumn<bool>("procurement");
        QTest::addColumn<bool>("inventory");
        QTest::addColumn<QStringList>("rights");

        const QStringList all{QStringLiteral("wholesale:view"), QStringLiteral("procurement:view"),
            QStringLiteral("suppliers:view"), QStringLiteral("barcodes:print")};
        QTest::newRow("inventory module off") << AppRoute::inventory << true << true << false << all;
        QTest::newRow("wholesale switch off") << AppRoute::priceLists << false << true << true << all;
        QTest::newRow("procurement off") << AppRoute::suppliers << true << false << true << all;
        QTest::newRow("no purchases right") << AppRoute::supplierBills << true << true << true << QStringList();
        QTest::newRow("no labels right") << AppRoute::labels << true << true << true << QStringList();
    }
    void hiddenRoutesAreNotReachable()
    {
        QFETCH(AppRoute, to);
        QFETCH(bool, wholesale);
        QFETCH(bool, procurement);
        QFETCH(bool, inventory);
        QFETCH(QStringList, rights);
        m_fx->pair({wholesale, procurement, inventory});
        m_fx->signIn(QStringLiteral("Asha"), rights);
        auto shell = open();
        QVERIFY(!shell->sidebar()->item(to));
        QVERIFY(!shell->sidebar()->listedRoutes().contains(to));

        route().go(AppRoute::products);
        route().go(to);
        QCOMPARE(route().state(), to);
        QCOMPARE(shell->shownRoute(), AppRoute::dashboard);
        QCOMPARE(pageTitle(*shell), QStringLiteral("Dashboard"));
        QVERIFY(shell->sidebar()->item(AppRoute::dashboard)->isSelected());
    }

    // When the module comes back on, the stored route shows again by itself.
    void moduleBackOnShowsTheStoredRoute()
    {
        m_fx->pair({true, true, false});
        m_fx->signIn(QStringLiteral("Asha"), {});
        auto shell = open();
        route().go(AppRoute::inventory);
        QCOMPARE(shell->shownRoute(), AppRoute::dashboard);
        m_fx->pair({true, true, true});
        POS_TRY_COMPARE(shell->shownRoute(), AppRoute::inventory);
        QCOMPARE(pageTitle(*shell), QStringLiteral("Inventory"));
        QVERIFY(shell->sidebar()->item(AppRoute::inventory)->isSelected());
    }

    // A manager leaves the till on Purchase Orders; a cashier without the
    // right sees the Dashboard, the manager sees Purchase Orders again.
    void storedRouteOutlastsSignOut()
    {
        m_fx->pair();
        const QStringList manager{QStringLiteral("procurement:view")};
        m_fx->signIn(QStringLiteral("Meera"), manager, QStringLiteral("manager"));
        auto shell = open();
        QTest::mouseClick(shell->sidebar()->item(AppRoute::purchases), Qt::LeftButton);
        QCOMPARE(shell->shownRoute(), AppRoute::purchases);

        // The gate drops the shell on sign-out and makes a new one at sign-in.
        shell.reset();
        m_fx->session->logout();
        m_fx->signIn(QStringLiteral("Ravi"), {});
        shell = open();
        QCOMPARE(route().state(), AppRoute::purchases);
        QCOMPARE(shell->shownRoute(), AppRoute::dashboard);

        shell.reset();
        m_fx->session->logout();
        m_fx->signIn(QStringLiteral("Meera"), manager, QStringLiteral("manager"));
        shell = open();
        QCOMPARE(shell->shownRoute(), AppRoute::purchases);
        QCOMPARE(pageTitle(*shell), QStringLiteral("Purchase Orders"));
    }

    // Only a change to a page over the local catalog asks for a sync, and
    // the sync runs only when the last one is 30 s old or more.
    void catalogPagesRefreshWhenStale()
    {
        m_fx->pair({}, m_fx->clock.now().addSecs(-3600));
        m_fx->signIn(QStringLiteral("Asha"), {});
        route().go(AppRoute::billing);
        auto shell = open();
        m_fx->settle();
        QCOMPARE(m_fx->cycles, 0); // opening on such a route does not ask

        const struct {
            AppRoute to;
            int cycles;
        } steps[] = {
            {AppRoute::dashboard, 0},
            {AppRoute::products, 1},
            {AppRoute::products, 1},
            {AppRoute::reports, 1},
            {AppRoute::inventory, 2},
            {AppRoute::labels, 3}, // asked for even though the page is guarded
            {AppRoute::settings, 3},
            {AppRoute::billing, 4},
        };
        for (const auto& step : steps) {
            route().go(step.to);
            m_fx->settle();
            QVERIFY2(m_fx->cycles == step.cycles, qPrintable(appRouteKey(step.to)));
        }

        // 29 s after the last sync: none; at 30 s: one.
        m_fx->pair({}, m_fx->clock.now().addSecs(-29));
        route().go(AppRoute::dashboard);
        route().go(AppRoute::billing);
        m_fx->settle();
        QCOMPARE(m_fx->cycles, 4);
        m_fx->clock.advanceSecs(1);
        route().go(AppRoute::dashboard);
        route().go(AppRoute::billing);
        m_fx->settle();
        QCOMPARE(m_fx->cycles, 5);
    }

    // Below 1000 px the sidebar is in a drawer and the bar is compact; from
    // 1000 it is docked. The clock needs 850 px of bar (the screen less 232).
    void breakpoints()
    {
        m_fx->pair();
        m_fx->signIn(QStringLiteral("Asha"), {});
        auto shell = open(999);
        QVERIFY(!shell->isWide());
        QVERIFY(!shell->sidebar()->isVisible());
        QVERIFY(shell->topBar()->isCompact());
        QVERIFY(!shell->topBar()->findChild<QWidget*>(QStringLiteral("topBarSyncBadge")));
        QVERIFY(!shell->topBar()->findChild<QLabel*>(QStringLiteral("topBarUserName"))->isVisible());
        QVERIFY(!shell->topBar()->showsClock());

        // The drawer opens from the menu button and closes on a pick.
        QTest::mouseClick(shell->topBar()->findChild<QToolButton*>(QStringLiteral("topBarMenu")), Qt::LeftButton);
        QVERIFY(shell->isDrawerOpen());
        QVERIFY(shell->sidebar()->isVisible());
        QTest::mouseClick(shell->sidebar()->item(AppRoute::products), Qt::LeftButton);
        QVERIFY(!shell->isDrawerOpen());
        QCOMPARE(shell->shownRoute(), AppRoute::products);

        shell->resize(1000, 760);
        QVERIFY(shell->isWide());
        QVERIFY(shell->sidebar()->isVisible());
        QVERIFY(!shell->topBar()->isCompact());
        QVERIFY(!shell->topBar()->findChild<QToolButton*>(QStringLiteral("topBarMenu")));
        QVERIFY(shell->topBar()->findChild<QWidget*>(QStringLiteral("topBarSyncBadge"))->isVisible());
        QVERIFY(shell->sidebar()->item(AppRoute::products)->isSelected());
        POS_TRY_COMPARE(shell->topBar()->width(), 1000 - Sidebar::kWidth);
        QVERIFY(!shell->topBar()->showsClock());

        shell->resize(849 + Sidebar::kWidth, 760);
        POS_TRY_COMPARE(shell->topBar()->width(), 849);
        QVERIFY(!shell->topBar()->showsClock());
        shell->resize(850 + Sidebar::kWidth, 760);
        POS_TRY_COMPARE(shell->topBar()->width(), 850);
        QVERIFY(shell->topBar()->showsClock());

        // The clock reads the time when shown and every 15 s after.
        auto* clock = shell->topBar()->findChild<TopBarClock*>(QStringLiteral("topBarClock"));
        QVERIFY(clock);
        QCOMPARE(clock->timeText(), Fmt::time(m_fx->clock.now()));
        QCOMPARE(clock->dateText(), Fmt::date(m_fx->clock.now()));
        const QDateTime shownAt = m_fx->clock.now();
        m_fx->clock.advanceSecs(59);
        QCOMPARE(clock->timeText(), Fmt::time(shownAt.addSecs(45)));
        m_fx->clock.advanceSecs(1);
        QCOMPARE(clock->timeText(), Fmt::time(m_fx->clock.now()));

        QPointer<TopBarClock> gone(clock);
        shell->resize(849 + Sidebar::kWidth, 760);
        POS_TRY_VERIFY(!gone);
    }

    // The label-request pill counts only for a cashier who may print labels;
    // for anyone else the list is not even asked for.
    void labelRequestBadge_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<int>("waiting");
        QTest::addColumn<QString>("badge");
        QTest::newRow("150") << QStringList{QStringLiteral("barcodes:print")} << 150 << QStringLiteral("99+");
        QTest::newRow("99") << QStringList{QStringLiteral("barcodes:print")} << 99 << QStringLiteral("99");
        QTest::newRow("none") << QStringList{QStringLiteral("barcodes:print")} << 0 << QString();
        QTest::newRow("not loaded") << QStringList{QStringLiteral("barcodes:print")} << -1 << QString();
    }
    void labelRequestBadge()
    {
        QFETCH(QStringList, rights);
        QFETCH(int, waiting);
        QFETCH(QString, badge);
        AsyncState<QList<LabelRequest>> state;
        if (waiting >= 0) {
            state = state.withValue(QList<LabelRequest>(waiting));
        }
        m_fx->till.container.overrideWith(labelRequestsProvider, std::make_shared<LabelRequestsNotifier>(state));
        m_fx->pair();
        m_fx->signIn(QStringLiteral("Asha"), rights);
        auto shell = open();
        QCOMPARE(shell->sidebar()->item(AppRoute::labels)->badgeText(), badge);
        for (const AppRoute other : shell->sidebar()->listedRoutes()) {
            if (other != AppRoute::labels) {
                QCOMPARE(shell->sidebar()->item(other)->badgeText(), QString());
            }
        }
    }
    void labelRequestsNotAskedWithoutTheRight()
    {
        m_fx->pair();
        m_fx->signIn(QStringLiteral("Asha"), {QStringLiteral("wholesale:view")});
        auto shell = open();
        QVERIFY(!shell->sidebar()->item(AppRoute::labels));
        QVERIFY(!m_fx->till.container.exists(labelRequestsProvider));
    }

    // The bar names the branch and the cashier; the sync badge opens the
    // settings at the sync section.
    void topBarFollowsTheTill()
    {
        m_fx->pair();
        m_fx->signIn(QStringLiteral("Asha Rao"), {}, QStringLiteral("cashier"));
        auto shell = open();
        TopBar* bar = shell->topBar();
        QCOMPARE(bar->findChild<ElidedLabel*>(QStringLiteral("topBarBranchName"))->fullText(), QStringLiteral("Indiranagar"));
        QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("topBarUserName"))->text(), QStringLiteral("Asha (Cashier)"));
        QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("topBarUserFullName"))->text(), QStringLiteral("Asha Rao"));
        auto* sync = bar->findChild<ElidedLabel*>(QStringLiteral("topBarSyncText"));
        POS_TRY_VERIFY(sync->fullText().startsWith(QStringLiteral("Synced with Torv Shop backend · last sync ")));

        QTest::mouseClick(bar->findChild<QWidget*>(QStringLiteral("topBarSyncBadge")), Qt::LeftButton);
        QCOMPARE(route().state(), AppRoute::settings);
        QCOMPARE(shell->shownRoute(), AppRoute::settings);
        QCOMPARE(m_fx->till.container.read(settingsRequestProvider)->state(), std::optional(SettingsSection::sync));
    }

    // The scanner picked in an earlier run is in place for the scanner check
    // once the shell is up, without opening the settings.
    void theStoredScannerPickIsLoadedWithTheShell()
    {
        m_fx->pair();
        m_fx->signIn(QStringLiteral("Asha"), {});
        const std::shared_ptr<AppDb> db = m_fx->till.container.read(dbProvider);
        test::await(db->setPref(QStringLiteral("device_settings"),
            QStringLiteral(R"({"receipt_printer_id":null,"label_printer_id":null,"scanner_id":"HID-1","cash_drawer":false})")));
        auto shell = open();
        POS_TRY_COMPARE(m_fx->till.container.read(scannerChoiceProvider)->state(), std::optional<QString>("HID-1"));
    }

    // The sidebar's box shows the cached logo once it is decoded off the
    // screen's thread, and the shop front for a file that is no logo: a few
    // bytes claiming 100,000 pixels a side are refused, never decoded.
    void sidebarLogo()
    {
        m_fx->pair();
        m_fx->signIn(QStringLiteral("Asha"), {});
        QTemporaryDir dir;
        QImage red(64, 64, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString good = dir.filePath(QStringLiteral("good.png"));
        QVERIFY(red.save(good));
        // White, so that only the shop front, not the picture, marks the box.
        QImage wide(100000, 1, QImage::Format_RGB32);
        wide.fill(Qt::white);
        const QString huge = dir.filePath(QStringLiteral("wide.png"));
        QVERIFY(wide.save(huge));

        auto shell = open();
        auto* box = shell->findChild<QWidget*>(QStringLiteral("sidebarLogo"));
        QVERIFY(box);
        const auto inner = [box] { return box->grab().toImage().copy(8, 8, 20, 20); };
        const auto count = [](const QImage& image, QColor colour) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    n += image.pixelColor(x, y) == colour ? 1 : 0;
                }
            }
            return n;
        };
        const auto only
            = [count](const QImage& image, QColor colour) { return count(image, colour) == image.width() * image.height(); };
        test::await(m_fx->db->setLogoPath(good));
        POS_TRY_VERIFY(only(inner(), Qt::red));

        test::await(m_fx->db->setLogoPath(huge));
        // The shop front, in the sidebar's colour, is drawn on the white box.
        const QColor front = BrandX::brand(box).sidebar;
        POS_TRY_VERIFY(count(inner(), front) > 0);
        QCOMPARE(count(inner(), Qt::red), 0);
    }

    void unpairedBranch()
    {
        m_fx->signIn(QStringLiteral("Asha"), {});
        auto shell = open();
        auto* name = shell->topBar()->findChild<ElidedLabel*>(QStringLiteral("topBarBranchName"));
        POS_TRY_COMPARE(name->fullText(), QStringLiteral("Unpaired"));
    }
};

POS_TEST_MAIN(MainShellTest)
#include "main_shell_test.moc"
