/*
 * Pins down which sidebar rows a cashier sees, which route is shown for a stored one, and the
 * small rules for badge texts, shell widths, the brand name and the sync badge. Most checks come
 * as Qt data pairs: a slot ending in _data declares typed columns and fills rows, and the slot of
 * the same name runs once per row and fetches the columns by name. Rights reach the rules through
 * a Session built by withRights, and describe flattens a sidebar to one string, so rows, headings
 * and their order are compared together.
 */
#include "shell/nav_rules.h"
#include "shell/top_bar_rules.h"
#include "theme/app_colors.h"
#include "utils/fmt.h"

#include <QtTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// Name and role stay fixed, so a difference between two cases comes from the rights alone. The
// list becomes a set: duplicates collapse and the order of rights cannot matter.
Session withRights(const QStringList& rights)
{
    Session s;
    s.cashierId = QStringLiteral("u1");
    s.name = QStringLiteral("Asha Rao");
    s.role = QStringLiteral("cashier");
    s.permissions = QSet<QString>(rights.begin(), rights.end());
    return s;
}

// The sidebar's rows as one line: headings in brackets, "*" for the first.
QString describe(const QList<SidebarRow>& rows)
{
    QStringList parts;
    for (const SidebarRow& row : rows) {
        if (row.kind == SidebarRow::Kind::heading) {
            // A heading without a section prints "-" in place of a label. A first Sell heading
            // gives "[Sell*]", and a later one without a section gives "[-]".
            parts << QStringLiteral("[%1%2]").arg(row.section == NavSection::none ? QStringLiteral("-") : navSectionLabel(row.section),
                                                  row.first ? QStringLiteral("*") : QString());
        } else {
            // Routes print by key, while headings print their visible label, so rewording a
            // section label changes the expected strings below.
            parts << appRouteKey(row.route);
        }
    }
    return parts.join(QLatin1Char(' '));
}

// The Sell rows open to anyone, used as the start of most expected strings. The labels row would
// sit between products and customers, so the case that has it spells the section out instead of
// appending to this.
const QString kSell = QStringLiteral("[Sell*] dashboard billing products customers sales returns");

} // namespace

class NavRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Values in a row must follow the column order and types exactly: rights, the three switches,
    // then the expected string.
    void sidebarRows_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<bool>("wholesale");
        QTest::addColumn<bool>("procurement");
        QTest::addColumn<bool>("inventory");
        QTest::addColumn<QString>("expected");

        // Switches alone open nothing guarded: Wholesale and Purchasing have no row to show, so
        // their headings vanish too. Inventory and reports need no right.
        QTest::newRow("no rights, everything on") << QStringList() << true << true << true
                                                  << kSell + QStringLiteral(" [Stock] inventory [-] reports");
        QTest::newRow("labels right") << QStringList{QStringLiteral("barcodes:print")} << false << true << false
                                      << QStringLiteral("[Sell*] dashboard billing products labels customers sales returns [-] reports");
        // One permitted row is enough to bring its heading.
        QTest::newRow("receive payment alone")
            << QStringList{QStringLiteral("wholesale:receive_payment")} << true << true << true
            << kSell + QStringLiteral(" [Wholesale] paymentsReceived [Stock] inventory [-] reports");
        // Neither wholesale:receive_payment nor price_lists:view is held here, yet
        // paymentsReceived and priceLists show, so each of those rows opens to more than one
        // right.
        QTest::newRow("wholesale view, switch on")
            << QStringList{QStringLiteral("wholesale:view"), QStringLiteral("customer_accounts:view")} << true << true << false
            << kSell
                   + QStringLiteral(" [Wholesale] salesOrders businessCustomers wholesaleInvoices paymentsReceived priceLists [-] reports");
        // The right is held but the switch is off, and the whole section goes. Both are needed.
        QTest::newRow("wholesale view, switch off")
            << QStringList{QStringLiteral("wholesale:view")} << false << true << true
            << kSell + QStringLiteral(" [Stock] inventory [-] reports");
        QTest::newRow("sales orders by create or dispatch")
            << QStringList{QStringLiteral("wholesale:create"), QStringLiteral("price_lists:view")} << true << true << false
            << kSell + QStringLiteral(" [Wholesale] salesOrders priceLists [-] reports");
        // Compare with "suppliers only" below: without procurement:view, purchases and
        // supplierBills drop out and suppliers stays.
        QTest::newRow("purchasing, module on")
            << QStringList{QStringLiteral("procurement:view"), QStringLiteral("suppliers:view")} << false << true << false
            << kSell + QStringLiteral(" [Purchasing] purchases supplierBills suppliers [-] reports");
        QTest::newRow("purchasing, module off")
            << QStringList{QStringLiteral("procurement:view"), QStringLiteral("suppliers:view")} << false << false << true
            << kSell + QStringLiteral(" [Stock] inventory [-] reports");
        QTest::newRow("suppliers only") << QStringList{QStringLiteral("suppliers:view")} << false << true << false
                                        << kSell + QStringLiteral(" [Purchasing] suppliers [-] reports");
        // A right's text must match exactly.
        QTest::newRow("near miss") << QStringList{QStringLiteral("Barcodes:print"), QStringLiteral("procurement:*")} << false
                                   << true << false << kSell + QStringLiteral(" [-] reports");
    }
    void sidebarRows()
    {
        QFETCH(QStringList, rights);
        QFETCH(bool, wholesale);
        QFETCH(bool, procurement);
        QFETCH(bool, inventory);
        QFETCH(QString, expected);
        // NavContext takes the session's address, so the session needs a named local that outlives
        // the call.
        const Session session = withRights(rights);
        TillModules modules;
        modules.procurement = procurement;
        modules.inventory = inventory;
        // The pos:: prefix is required: inside this class the plain name finds the test slot, not
        // the function under test.
        QCOMPARE(describe(pos::sidebarRows(NavContext{&session, wholesale, modules})), expected);
    }

    // A null session counts as having no rights and is not an error. The expected inventory row
    // also relies on a default TillModules having inventory on.
    void nobodySignedInSeesOnlyTheOpenRoutes()
    {
        QCOMPARE(describe(pos::sidebarRows(NavContext{nullptr, true, TillModules{}})),
            kSell + QStringLiteral(" [Stock] inventory [-] reports"));
        // One route each from the Sell, Purchasing and Wholesale sections. routeAllowed takes no
        // switches, so rights alone decide here.
        for (const AppRoute route : {AppRoute::labels, AppRoute::purchases, AppRoute::paymentsReceived}) {
            QVERIFY(!routeAllowed(route, nullptr));
        }
    }

    void guardedRoute_data()
    {
        QTest::addColumn<AppRoute>("stored");
        QTest::addColumn<QStringList>("rights");
        // -1: the terminal row is not loaded yet.
        QTest::addColumn<int>("wholesale");
        QTest::addColumn<bool>("procurement");
        QTest::addColumn<bool>("inventory");
        QTest::addColumn<AppRoute>("shown");

        // Holds the view rights for both guarded sections, so in the rows using it a fall back to
        // the dashboard can only come from a switch.
        const QStringList buyer{QStringLiteral("procurement:view"), QStringLiteral("wholesale:view")};
        QTest::newRow("inventory off") << AppRoute::inventory << buyer << 1 << true << false << AppRoute::dashboard;
        QTest::newRow("inventory on") << AppRoute::inventory << buyer << 1 << true << true << AppRoute::inventory;
        QTest::newRow("wholesale off") << AppRoute::wholesaleInvoices << buyer << 0 << true << true << AppRoute::dashboard;
        QTest::newRow("wholesale on") << AppRoute::wholesaleInvoices << buyer << 1 << true << true << AppRoute::wholesaleInvoices;
        QTest::newRow("procurement off") << AppRoute::purchases << buyer << 1 << false << true << AppRoute::dashboard;
        QTest::newRow("no purchases right") << AppRoute::purchases << QStringList() << 1 << true << true << AppRoute::dashboard;
        // With -1 no terminal is built, so the false for inventory never reaches the rule and the
        // stored route stands. The next row shows that a missing right still sends the till to the
        // dashboard during loading.
        QTest::newRow("row loading lets modules through")
            << AppRoute::inventory << QStringList() << -1 << true << false << AppRoute::inventory;
        QTest::newRow("row loading, rights still apply")
            << AppRoute::supplierBills << QStringList() << -1 << false << false << AppRoute::dashboard;
        QTest::newRow("settings always") << AppRoute::settings << QStringList() << 0 << false << false << AppRoute::settings;
        QTest::newRow("billing for anyone") << AppRoute::billing << QStringList() << 0 << false << false << AppRoute::billing;
    }
    void guardedRoute()
    {
        QFETCH(AppRoute, stored);
        QFETCH(QStringList, rights);
        QFETCH(int, wholesale);
        QFETCH(bool, procurement);
        QFETCH(bool, inventory);
        QFETCH(AppRoute, shown);
        const Session session = withRights(rights);
        // Stays empty for -1, which is how the rule learns that the switches are unknown. 0 and 1
        // both give a loaded terminal, with wholesale off or on.
        std::optional<LoadedTerminal> terminal;
        if (wholesale >= 0) {
            TillModules modules;
            modules.procurement = procurement;
            modules.inventory = inventory;
            terminal = LoadedTerminal{wholesale == 1, modules};
        }
        QCOMPARE(pos::guardedRoute(stored, &session, terminal), shown);
    }

    void smallRules()
    {
        // Zero gives no text at all, and 99 is the last count shown exactly.
        QCOMPARE(navBadgeText(0), QString());
        QCOMPARE(navBadgeText(1), QStringLiteral("1"));
        QCOMPARE(navBadgeText(99), QStringLiteral("99"));
        QCOMPARE(navBadgeText(100), QStringLiteral("99+"));
        QCOMPARE(navBadgeText(150), QStringLiteral("99+"));

        // Each limit is tested on both sides: 1000 is the first wide width and 850 the first with
        // a clock. A true second argument hides the clock even at 1400.
        QVERIFY(!isWideShell(999));
        QVERIFY(isWideShell(1000));
        QVERIFY(!topBarShowsClock(849, false));
        QVERIFY(topBarShowsClock(850, false));
        QVERIFY(!topBarShowsClock(1400, true));

        // Collected in routeTable order, so the comparison fixes the order as well as the members:
        // moving one of these routes in the table can fail this test.
        QList<AppRoute> refreshing;
        for (const RouteEntry& entry : routeTable()) {
            if (refreshesOnEnter(entry.route)) {
                refreshing << entry.route;
            }
        }
        QCOMPARE(refreshing, (QList<AppRoute>{AppRoute::billing, AppRoute::products, AppRoute::labels, AppRoute::inventory}));
    }

    // The split falls after the last space and the space stays with the lead, so lead plus last
    // always gives the name back: "Green Leaf Foods" becomes "Green Leaf " and "Foods".
    void brandName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QString>("last");
        QTest::newRow("one word") << "Kirana" << "Kirana" << "";
        QTest::newRow("two words") << "Kirana Mart" << "Kirana " << "Mart";
        QTest::newRow("three words") << "Green Leaf Foods" << "Green Leaf " << "Foods";
        // A space at the very start does not split, so the whole name stays in the lead. A
        // trailing space does, leaving the last part empty.
        QTest::newRow("space first") << " Mart" << " Mart" << "";
        QTest::newRow("space at the end") << "Kirana " << "Kirana " << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void brandName()
    {
        QFETCH(QString, name);
        QFETCH(QString, lead);
        QFETCH(QString, last);
        QCOMPARE(splitBrandName(name), (BrandNameSplit{lead, last}));
    }

    void syncBadge_data()
    {
        QTest::addColumn<qint64>("waiting");
        QTest::addColumn<qint64>("refused");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("text");

        // Taken from the theme, so the test checks which colour is chosen and not its exact shade.
        const QColor red = AppColors::negative();
        const QColor amber = AppColors::amber();
        const QColor green = AppColors::positive();
        // Refused bills come first, then offline, then waiting bills, and synced is what remains.
        // Texts ending in "last sync " are unfinished: the test appends the time when synced is
        // true.
        QTest::newRow("one refused") << qint64(0) << qint64(1) << false << true << int(SyncBadgeKind::refused) << red
                                     << "1 bill not accepted · last sync ";
        // The three waiting bills leave no trace in the text, since only the refused count is
        // shown, here in the plural.
        QTest::newRow("two refused") << qint64(3) << qint64(2) << false << true << int(SyncBadgeKind::refused) << red
                                     << "2 bills not accepted · last sync ";
        QTest::newRow("refused outranks offline") << qint64(4) << qint64(1) << true << false << int(SyncBadgeKind::refused)
                                                  << red << "1 bill not accepted";
        // Offline wins even with nothing to send, and the zero is still printed.
        QTest::newRow("offline, nothing waiting") << qint64(0) << qint64(0) << true << true << int(SyncBadgeKind::offline)
                                                  << amber << "Offline · 0 pending · last sync ";
        QTest::newRow("offline, waiting") << qint64(5) << qint64(0) << true << false << int(SyncBadgeKind::offline) << amber
                                          << "Offline · 5 pending";
        QTest::newRow("all sent, never synced") << qint64(0) << qint64(0) << false << false << int(SyncBadgeKind::synced)
                                                << green << "Synced with Torv Shop backend";
        QTest::newRow("all sent") << qint64(0) << qint64(0) << false << true << int(SyncBadgeKind::synced) << green
                                  << "Synced with Torv Shop backend · last sync ";
        QTest::newRow("waiting") << qint64(7) << qint64(0) << false << true << int(SyncBadgeKind::pending) << amber
                                 << "Pending sync (7) · last sync ";
    }
    void syncBadge()
    {
        QFETCH(qint64, waiting);
        QFETCH(qint64, refused);
        QFETCH(bool, offline);
        QFETCH(bool, synced);
        QFETCH(int, kind);
        QFETCH(QColor, color);
        QFETCH(QString, text);
        // Two days ago: the suffix still gives only the time of day.
        const QDateTime at(QDate(2026, 1, 13), QTime(18, 5));
        // An empty value means never synced, and the badge then drops the whole suffix, separator
        // included.
        const std::optional<QDateTime> last = synced ? std::optional(at) : std::nullopt;
        const SyncBadgeView view = syncBadgeView(waiting, refused, offline, last);
        QCOMPARE(int(view.kind), kind);
        QCOMPARE(view.color, color);
        QCOMPARE(view.text, synced ? text + Fmt::time(at) : text);
        // The expected text uses Fmt::time as well, so a date coming from that function would
        // match on both sides. Looking for the year catches it.
        if (synced) {
            QVERIFY(!view.text.contains(QStringLiteral("2026")));
        }
    }
};

POS_TEST_GUILESS_MAIN(NavRulesTest)
#include "nav_rules_test.moc"
