/*
 * Checks the settings page on a whole till with a fake backend, and the sync log card on a
 * database of its own. The page tests prepare the database or the backend, sign a cashier in, open
 * the page, fetch a section's form and then compare widgets with the state of the providers. The
 * sync log tests write bills and change their outbox rows by SQL, then read the chips, rows and
 * pager. Much of the data arrives later than the widgets, so checks on it wait, while plain
 * comparisons state that a change is immediate. Both classes run from one registered entry, in one
 * application.
 */
#include "core/config/env.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "core/db/sales_store.h"
#include "features/auth/session_controller_provider.h"
#include "features/navigation/app_route.h"
#include "features/navigation/settings_section.h"
#include "features/settings/settings_providers.h"
#include "features/sync/sync_controller.h"
#include "pages/settings/connected_banner.h"
#include "pages/settings/settings_menu_card.h"
#include "pages/settings/settings_page.h"
#include "pages/settings/sync_log_card.h"
#include "pages/settings/update_check_row.h"
#include "shell/route_pages.h"
#include "theme/brand_x.h"
#include "utils/json.h"
#include "widgets/controls/dropdown.h"
#include "widgets/controls/fit_label.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/form/form_error.h"
#include "widgets/list/filter_chips.h"
#include "widgets/list/pager.h"
#include "widgets/page/powered_by_torv.h"
#include "widgets/settings/dropdown_setting.h"
#include "widgets/settings/info_row.h"
#include "widgets/settings/switch_setting.h"
#include "widgets/settings/text_setting.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QtTest>

#include "core/db/sales/sale_fixture.h"
#include "support/test_main.h"
#include "support/till_fixture.h"

using namespace pos;
using pos::test::await;
using pos::test::part;

namespace {

// Given to the manager in these tests, to show that even this permission does not open the
// sections set in the office.
const QString kManage = QStringLiteral("terminals:manage");

// Visible widgets of a kind under a root: a remade form leaves none behind.
template <class W>
QList<W*> settingsPageShown(QWidget* root, const QString& name = {})
{
    // Visibility is judged against `root`, so the page itself need not be on screen. With no name
    // given, widgets of the type match whatever they are called.
    QList<W*> out;
    for (W* w : root->findChildren<W*>(name)) {
        if (w->isVisibleTo(root)) {
            out << w;
        }
    }
    return out;
}

// Gives null when there is no such row; callers use the result directly, so the row must be there.
QAbstractButton* toggleOf(QWidget* root, const QString& name)
{
    auto* row = part<SwitchSetting>(root, name);
    return row ? row->toggle() : nullptr;
}

// A missing row reads as an empty text, so a comparison with a real value fails instead of
// crashing.
QString infoValue(QWidget* root, const QString& name)
{
    auto* row = part<InfoRow>(root, name);
    return row ? row->value() : QString();
}

// Opens a dropdown's menu and picks the entry with this label.
void settingsPageChoose(QWidget* dropdownSetting, const QString& label)
{
    // The QVERIFY and QFAIL in this helper return from the helper only. The test is marked as
    // failed, yet the caller carries on.
    auto* box = dropdownSetting->findChild<Dropdown*>(QStringLiteral("dropdownSettingBox"));
    QVERIFY(box);
    box->openMenu();
    QVERIFY(box->menu());
    for (QAction* a : box->menu()->actions()) {
        // Matched by the whole label, so a reworded entry ends in QFAIL rather than in picking a
        // neighbour.
        if (a->text() == label) {
            a->trigger();
            return;
        }
    }
    QFAIL("no such entry");
}

} // namespace

// init() prepares a till without a cashier; a test signs one in itself, before open(), when it
// needs one. Things the page reads on opening, such as the stored terminal or a clock override,
// also have to be in place by then.
class SettingsPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TillFixture> till;
    // Declared after the till, so it is destroyed first even without cleanup(); its widgets work
    // with the till's container.
    std::unique_ptr<QWidget> page;

    // Makes the page the way the shell does, from its route. The new page is built before reset()
    // deletes the old one, so a test that must not have both calls page.reset() itself. Gives null
    // if the route yields some other widget.
    SettingsPage* open(QSize size = QSize(1280, 720))
    {
        page.reset(makeRoutePage(AppRoute::settings, till->container));
        page->resize(size);
        page->show();
        return qobject_cast<SettingsPage*>(page.get());
    }
    SettingsPage* settings() { return qobject_cast<SettingsPage*>(page.get()); }
    // A failed sign-in marks the test as failed but returns only from here.
    void signIn(const QStringList& permissions = {}, const QString& role = QStringLiteral("cashier"))
    {
        QVERIFY(std::holds_alternative<LoginOk>(
            till->signIn(test::shop::cashier(QStringLiteral("c-1"), QStringLiteral("Meena Iyer"), permissions, role))));
    }
    // The shown section's form, once the settings have loaded.
    QWidget* form(SettingsSection section)
    {
        settings()->showSection(section);
        QWidget* body = settings()->body();
        // Returns a widget, so it cannot use the macros that leave with a bare return. If the form
        // never shows, the caller gets the body instead of null and fails on its own checks.
        // Hidden cards are passed over, so a form from a section shown before is not taken by
        // mistake.
        if (!QTest::qWaitFor([body] { return !settingsPageShown<QWidget>(body, QStringLiteral("settingsFormCard")).isEmpty(); }, pos::test::kWaitMs)) {
            qWarning("the form never showed");
            return body;
        }
        return settingsPageShown<QWidget>(body, QStringLiteral("settingsFormCard")).first();
    }
    std::shared_ptr<SettingsController> controller() { return till->container.read(settingsControllerProvider); }

private slots:
    void init()
    {
        // A static value, so it is set for each test. The about card shows it and the update check
        // compares releases with it.
        Env::appVersion = QStringLiteral("1.2.0");
        till = std::make_unique<test::TillFixture>();
        till->fx.signIn();
    }
    void cleanup()
    {
        // The page goes first because its widgets still refer to the till's container.
        page.reset();
        till.reset();
    }

    // 1150 by 640 is wide, 1200 by 600 stacked; a resize decides again.
    void wideOrStacked()
    {
        SettingsPage* p = open(QSize(1150, 640));
        QVERIFY(p);
        QVERIFY(p->isWideLayout());
        QVERIFY(part<SettingsMenuCard>(p, QStringLiteral("settingsMenu"))->isVisibleTo(p));
        QCOMPARE(p->section(), SettingsSection::businessProfile);
        // This size is wider than the first but 40 lower, and still it stacks: the height counts
        // as well as the width.
        page->resize(1200, 600);
        QVERIFY(!p->isWideLayout());
        QVERIFY(part<SettingsMenuCard>(p, QStringLiteral("settingsMenuChips"))->isVisibleTo(p));
        // In the stacked layout the body has a fixed height for each section: 1000 for the profile
        // here and 620 for the about section below.
        QCOMPARE(part<QWidget>(p, QStringLiteral("settingsBody"))->height(), 1000);
        // A tapped chip shows its section at its stacked height.
        part<SettingsMenuCard>(p, QStringLiteral("settingsMenuChips"))->entry(SettingsSection::about)->click();
        QCOMPARE(p->section(), SettingsSection::about);
        QCOMPARE(part<QWidget>(p, QStringLiteral("settingsBody"))->height(), 620);
    }

    // A request made before the page opens is taken and then cleared; one
    // made while it shows switches it at once and leaves none pending.
    void sectionRequests()
    {
        auto requests = till->container.read(settingsRequestProvider);
        // No page exists yet, so the request waits in the provider until one is opened.
        openSettingsSection(till->container, SettingsSection::security);
        SettingsPage* p = open();
        QCOMPARE(p->section(), SettingsSection::security);
        // The section is right at once, but the request is cleared a little later, so this is
        // awaited. For the request made while the page shows, both are checked without waiting.
        POS_TRY_VERIFY(!requests->state());
        openSettingsSection(till->container, SettingsSection::sync);
        QCOMPARE(p->section(), SettingsSection::sync);
        QVERIFY(!requests->state());
        QVERIFY(part<QWidget>(p->body(), QStringLiteral("syncLogCard")));
        // Closed by hand so that the next open() starts with no earlier page alive.
        page.reset();
        // Without a request the page opens at the profile again.
        QCOMPARE(open()->section(), SettingsSection::businessProfile);
    }

    // Invoice & GST and Payments are set in the office: shown locked with a
    // line saying so, for a manager too, since a save here would change
    // nothing that billing reads.
    void invoiceAndPaymentsAreShownNotSaved_data()
    {
        // The section travels as an int, a type that test data takes without registration, and is
        // cast back in the test.
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("note");
        QTest::newRow("invoice") << int(SettingsSection::invoiceGst)
                                 << "Set in the office (Torv portal). Billing uses the tax mode shown here, which this till "
                                    "receives with its setup.";
        QTest::newRow("payments") << int(SettingsSection::payments)
                                  << "Set in the office (Torv portal). The methods offered at billing are fixed on this till.";
    }
    void invoiceAndPaymentsAreShownNotSaved()
    {
        QFETCH(int, section);
        QFETCH(QString, note);
        // The cashier's turn opens the page. The manager's turn keeps that same page and only
        // changes who is signed in, so the lock has to hold through a change of session too.
        for (const bool manager : {false, true}) {
            if (manager) {
                till->container.read(sessionControllerProvider)->logout();
                signIn({kManage}, QStringLiteral("manager"));
            } else {
                signIn();
                open();
            }
            // Fetched again in each turn, since the form may be remade when the session changes.
            QWidget* card = form(SettingsSection(section));
            QCOMPARE(part<QLabel>(card, QStringLiteral("settingsReadOnlyText"))->text(), note);
            // Looks for the button among all children, hidden ones too: it must not exist, not
            // merely be out of sight.
            QVERIFY(!card->findChild<QWidget*>(QStringLiteral("settingsSave")));
            for (SwitchSetting* s : card->findChildren<SwitchSetting*>()) {
                QVERIFY(!s->toggle()->isEnabled());
            }
            for (Dropdown* d : card->findChildren<Dropdown*>()) {
                QVERIFY(!d->isEnabled());
            }
        }
    }

    // The tax mode shown is the one billing uses: the terminal's, as it
    // changes.
    void theInvoiceShowsTheTerminalsTaxMode()
    {
        signIn();
        open();
        const auto taxMode = [this](bool inclusive) {
            // Both calls write the same terminal, t-1; the tax flag is what the test changes.
            TerminalInfo info;
            info.terminalId = QStringLiteral("t-1");
            info.code = QStringLiteral("T1");
            info.name = QStringLiteral("Counter 1");
            info.pricesIncludeTax = inclusive;
            const QDateTime now = QDateTime::currentDateTime();
            await(till->container.read(dbProvider)->saveTerminal(info, QStringLiteral("install-1"), now, now));
        };
        taxMode(false);
        QWidget* card = form(SettingsSection::invoiceGst);
        // Searched from the body on every try. A form remade after the terminal was stored would
        // leave `card` pointing at the old one.
        POS_TRY_VERIFY(!toggleOf(settings()->body(), QStringLiteral("invoiceInclusive"))->isChecked());
        taxMode(true);
        POS_TRY_VERIFY(toggleOf(settings()->body(), QStringLiteral("invoiceInclusive"))->isChecked());
        QVERIFY(card);
    }

    // Read-only for everybody: no saving, the note, the preview as help.
    void theProfileNeverOffersSaving()
    {
        signIn({kManage}, QStringLiteral("manager"));
        open();
        QWidget* card = form(SettingsSection::businessProfile);
        QVERIFY(!card->findChild<QWidget*>(QStringLiteral("settingsSave")));
        QVERIFY(
            part<QLabel>(card, QStringLiteral("settingsReadOnlyText"))->text().startsWith("These details belong to the branch."));
        auto* prefix = part<TextSetting>(card, QStringLiteral("profilePrefix"));
        QVERIFY(!prefix->edit()->isEnabled());
        QVERIFY(prefix->findChildren<QLabel*>().size() > 0);
        // The help text is looked for among all labels of the field, because it is known here by
        // its wording and not by an object name.
        bool help = false;
        for (QLabel* l : prefix->findChildren<QLabel*>()) {
            help = help || l->text() == QStringLiteral("Invoice number will be like: TORV-0001, TORV-0002 ...");
        }
        QVERIFY(help);
        QCOMPARE(part<QLabel>(card, QStringLiteral("profileLogoMark"))->text(), QStringLiteral("Torv\nPOS"));
        QVERIFY(!part<QWidget>(card, QStringLiteral("profileLogoDelete"))->isEnabled());
    }

    // The card reads the rules the till enforces; "Lock now" locks the
    // signed-in cashier; the cashiers list shows initials and role pills.
    void securityShowsTheRulesInForce()
    {
        signIn();
        open();
        QWidget* card = form(SettingsSection::security);
        // Gives the text a closed dropdown shows. The setting and its dropdown must both exist.
        const auto boxText
            = [card](const QString& name) { return part<QWidget>(card, name)->findChild<Dropdown*>()->shownText(); };
        QCOMPARE(boxText(QStringLiteral("securityIdleLock")), QStringLiteral("5 minutes"));
        QCOMPARE(boxText(QStringLiteral("securityPinAttempts")), QStringLiteral("5"));
        QCOMPARE(boxText(QStringLiteral("securityLockout")), QStringLiteral("30 seconds"));
        QVERIFY(!part<QWidget>(card, QStringLiteral("securityIdleLock"))->findChild<Dropdown*>()->isEnabled());
        QVERIFY(!card->findChild<QWidget*>(QStringLiteral("settingsSave")));
        QVERIFY(part<QLabel>(card, QStringLiteral("settingsReadOnlyText"))->text().contains("fixed on this till"));

        // One cashier has signed in on this till, so one row is expected. Its contents are awaited
        // separately.
        POS_TRY_COMPARE(card->findChildren<QWidget*>(QStringLiteral("cashierRow")).size(), 1);
        // The row is filled in once the cashier list arrives.
        POS_TRY_VERIFY(card->findChild<TintedPill*>(QStringLiteral("cashierRole")));
        auto* pill = part<TintedPill>(card, QStringLiteral("cashierRole"));
        QCOMPARE(pill->fullText(), QStringLiteral("Cashier"));
        // The brand colour is asked for at the pill itself, so the check follows the theme in
        // force there.
        QCOMPARE(pill->color(), BrandX::brand(pill).primary);

        auto session = till->container.read(sessionControllerProvider);
        part<QAbstractButton>(card, QStringLiteral("securityLockNow"))->click();
        QVERIFY(session->state().locked);
        // Locking is not logging out: the session stays, with the same cashier in it.
        QCOMPARE(session->state().session->cashierId, QStringLiteral("c-1"));
    }

    // The role decides the colour of the pill. A manager gets a fixed violet, where a cashier gets
    // the brand's primary colour.
    void aManagersRoleIsViolet()
    {
        signIn({kManage}, QStringLiteral("manager"));
        open();
        QWidget* card = form(SettingsSection::security);
        POS_TRY_VERIFY(card->findChild<TintedPill*>(QStringLiteral("cashierRole")));
        auto* pill = part<TintedPill>(card, QStringLiteral("cashierRole"));
        QCOMPARE(pill->fullText(), QStringLiteral("Manager"));
        QCOMPARE(pill->color(), QColor(0x8B, 0x5C, 0xF6));
    }

    // The switches change memory only: "Sync every" follows "Auto Sync" in
    // the draft, and a saved minute leaves the loop's 900 s alone.
    void syncSettingsActNowhere()
    {
        signIn();
        open();
        QWidget* card = form(SettingsSection::sync);
        auto* every = part<DropdownSetting<int>>(card, QStringLiteral("syncEvery"));
        QVERIFY(every->isChoosable());
        // Nothing is saved yet, so the locked dropdown proves that it follows the draft.
        toggleOf(card, QStringLiteral("syncAuto"))->click();
        QVERIFY(!every->isChoosable());
        QVERIFY(!every->box()->isEnabled());
        // Flipped back, so that the save below carries the new interval with automatic sync still
        // on.
        toggleOf(card, QStringLiteral("syncAuto"))->click();
        settingsPageChoose(every, QStringLiteral("1 minute"));
        part<QAbstractButton>(card, QStringLiteral("settingsSave"))->click();
        POS_TRY_COMPARE(controller()->state().value->sync.intervalMinutes, 1);
        // 900 s is 15 minutes, so the saved interval of one minute and the loop's own pace stay
        // apart.
        QCOMPARE(SyncController::kCycleEvery, std::chrono::seconds(900));
        // The system card beside it follows the saved value.
        auto* system = part<SwitchSetting>(page.get(), QStringLiteral("systemAutoSync"));
        POS_TRY_COMPARE(system->subtitle(), QStringLiteral("Automatically sync data with backend every 1 minute."));
        // A flip there is applied at once, with no save.
        toggleOf(page.get(), QStringLiteral("systemWebsiteSync"))->click();
        // This switch sits outside the form and writes its change straight away. The minute saved
        // before must survive it, which the next check shows.
        POS_TRY_VERIFY(!controller()->state().value->sync.websiteSync);
        QCOMPARE(controller()->state().value->sync.intervalMinutes, 1);
    }

    // A failed cycle shows everywhere as offline; the cards follow it.
    void anOfflineTillSaysSo()
    {
        // The terminal has to be fetched before the failure is set up, as the forced answer is for
        // that same kind of request.
        const TerminalInfo me = await(till->fx.api->me());
        const QDateTime now = QDateTime::currentDateTime();
        await(till->container.read(dbProvider)->saveTerminal(me, QStringLiteral("install-1"), now, now));
        // From here the sync cycle meets a server error, while the stored terminal still gives the
        // branch name and the time of the last sync.
        till->fx.backend.forceAnswer("GET", "/terminal/me", 500, Json{{"message", "down"}}, -1);
        signIn();
        open();
        QWidget* card = form(SettingsSection::sync);
        auto* banner = part<ConnectedBanner>(page.get(), QStringLiteral("connectedBanner"));
        // The stored terminal alone reads as online; the failed cycle after the click is what
        // turns the banner.
        QVERIFY(banner->isOnline());
        part<QAbstractButton>(card, QStringLiteral("syncNow"))->click();
        POS_TRY_VERIFY(!banner->isOnline());
        QCOMPARE(part<QLabel>(banner, QStringLiteral("connectedBannerTitle"))->text(), QStringLiteral("Working offline"));
        QCOMPARE(part<FitLabel>(page.get(), QStringLiteral("connectionStatus"))->text(), QStringLiteral("Offline"));
        QCOMPARE(part<QWidget>(page.get(), QStringLiteral("connectionDot"))->property("online").toBool(), false);
        QCOMPARE(infoValue(card, QStringLiteral("syncConnection")), QStringLiteral("Offline"));
        QVERIFY(part<InfoRow>(card, QStringLiteral("syncProblem"))->isVisibleTo(card));
        // Only the start is compared, because the time of day comes from the real clock. The full
        // text is printed if the check fails.
        POS_TRY_VERIFY2(
            part<FitLabel>(page.get(), QStringLiteral("connectionLastSynced"))->text().startsWith(QStringLiteral("Today, ")),
            qPrintable(part<FitLabel>(page.get(), QStringLiteral("connectionLastSynced"))->text()));
        QCOMPARE(part<FitLabel>(page.get(), QStringLiteral("connectionBranch"))->text(), me.branchName);
    }

    // "Today, 11:50 PM" is worded again when the day turns, on the cards
    // beside and in the sync form, with nothing else changing.
    void lastSyncedTurnsWithTheDay()
    {
        pos::test::FakeClock& clock = till->fx.clock;
        // The fixture owns the clock, so the shared pointer must not delete it. The override comes
        // before open(), so that the page's cards read this clock.
        till->container.overrideWith(clockProvider, std::shared_ptr<Clock>(&clock, [](Clock*) {}));
        // Ten minutes before midnight. The terminal is stored at this moment, which makes it the
        // time of the last sync.
        clock.set(QDateTime(QDate(2026, 3, 5), QTime(23, 50)));
        const TerminalInfo me = await(till->fx.api->me());
        await(till->container.read(dbProvider)->saveTerminal(me, QStringLiteral("install-1"), clock.now(), clock.now()));
        // The cycle that opening starts must not sync again: it fails.
        till->fx.backend.forceAnswer("GET", "/terminal/me", 500, Json{{"message", "down"}}, -1);
        signIn();
        open();
        QWidget* card = form(SettingsSection::sync);
        // Reads the label afresh on every call, so the same check serves before and after the turn
        // of the day.
        const auto beside = [this] { return part<FitLabel>(page.get(), QStringLiteral("connectionLastSynced"))->text(); };
        POS_TRY_COMPARE(beside(), QStringLiteral("Today, 11:50 PM"));
        QCOMPARE(infoValue(card, QStringLiteral("syncLastSynced")), QStringLiteral("Today, 11:50 PM"));
        // 9 * 60 + 59 is 599 seconds, so the clock stands at 23:59:59 and the wording must not
        // change yet.
        clock.advanceSecs(9 * 60 + 59);
        QCOMPARE(beside(), QStringLiteral("Today, 11:50 PM"));
        // Exactly midnight. The comparisons below do not wait, so the cards have to reword the
        // time while the clock is being moved.
        clock.advanceSecs(1);
        QCOMPARE(beside(), QStringLiteral("5 Mar 2026, 11:50 PM"));
        QCOMPARE(infoValue(card, QStringLiteral("syncLastSynced")), QStringLiteral("5 Mar 2026, 11:50 PM"));
    }

    // Offline: the red line and the old time. Online with nothing newer:
    // the newest version, checked today. A required update offers "Get".
    void updateChecks()
    {
        const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
        // An earlier check on record, so the failed one has an old time that it must keep. It is
        // stored as ISO text.
        await(till->container.read(dbProvider)->setPref(QStringLiteral("release_checked_at"), yesterday.toString(Qt::ISODate)));
        signIn();
        open();
        settings()->showSection(SettingsSection::about);
        auto* row = part<UpdateCheckRow>(settings()->body(), QStringLiteral("updateCheckRow"));
        auto* last = part<QLabel>(row, QStringLiteral("updateLastChecked"));
        auto* status = part<QLabel>(row, QStringLiteral("updateStatusLine"));
        auto* failed = part<QLabel>(row, QStringLiteral("updateFailed"));
        // The stored time is loaded after the row is built. Taking `before` too early would record
        // "never" and the later comparison would mean nothing.
        POS_TRY_VERIFY(last->text() != QStringLiteral("Last checked: never"));
        const QString before = last->text();

        // No release file has been put on the backend yet, so this check fails.
        part<QAbstractButton>(row, QStringLiteral("updateCheck"))->click();
        POS_TRY_VERIFY(failed->isVisibleTo(row));
        QVERIFY(!row->isBusy());
        QCOMPARE(last->text(), before);

        // The release has the same version as the running 1.2.0, so there is nothing newer to
        // offer.
        till->fx.backend.setStaticFile(
            "/release/latest.json", R"({"version":"1.2.0","min_version":"1.0.0"})", "application/json");
        part<QAbstractButton>(row, QStringLiteral("updateCheck"))->click();
        POS_TRY_VERIFY(!failed->isVisibleTo(row));
        // The red line may go before the check has ended, so the end is awaited as well.
        POS_TRY_VERIFY(!row->isBusy());
        QCOMPARE(status->text(), QStringLiteral("This is the newest version"));
        QVERIFY(last->text().startsWith(QStringLiteral("Last checked: Today, ")));
        QVERIFY(!part<QWidget>(row, QStringLiteral("updateGet"))->isVisibleTo(row));

        // The running 1.2.0 is below the minimum 1.5.0, which makes this update a required one and
        // not just an available one.
        till->fx.backend.setStaticFile(
            "/release/latest.json", R"({"version":"2.0.0","min_version":"1.5.0"})", "application/json");
        part<QAbstractButton>(row, QStringLiteral("updateCheck"))->click();
        POS_TRY_COMPARE(status->text(), QStringLiteral("Version 2.0.0 is available"));
        auto* get = part<QAbstractButton>(row, QStringLiteral("updateGet"));
        QVERIFY(get->isVisibleTo(row));
        QCOMPARE(get->text(), QStringLiteral("Get 2.0.0"));
    }

    // The about card: the facts of the till and no footer for the default name.
    void aboutShowsTheTill()
    {
        // A cashier is signed in but no terminal is stored, so the pairing date reads as a dash
        // and the terminal row stays hidden.
        signIn();
        open();
        settings()->showSection(SettingsSection::about);
        QWidget* body = settings()->body();
        QCOMPARE(infoValue(body, QStringLiteral("aboutVersion")), QStringLiteral("1.2.0"));
        QCOMPARE(infoValue(body, QStringLiteral("aboutPairedOn")), QStringLiteral("—"));
        QVERIFY(!part<InfoRow>(body, QStringLiteral("aboutTerminal"))->isVisibleTo(body));
        // Built from a default-made branding, so a new default name does not break the test.
        QCOMPARE(infoValue(body, QStringLiteral("aboutBranding")),
            PosBranding{}.appName + QStringLiteral(" (portal: Channels > POS)"));
        QCOMPARE(infoValue(body, QStringLiteral("aboutDataSource")), QStringLiteral("Live backend"));
        // Never synced, never paired: the details card says so.
        QCOMPARE(part<FitLabel>(page.get(), QStringLiteral("connectionLastSynced"))->text(), QStringLiteral("Never"));
        // The default app name carries no powered-by footer.
        QVERIFY(!part<PoweredByTorv>(body, QStringLiteral("poweredByTorv"))->showsLine());
    }
};

// The sync log over a till's own stored bills.
class SyncLogCardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SaleDb> db;
    // Holds the database through a pointer that does not own it, so it must be gone before `db`.
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<SyncLogCard> card;
    // Collects the numbers the card hands to its reprint callback; nothing is printed in these
    // tests.
    QStringList reprinted;

    void saveSales(int count)
    {
        // Bills start an hour before the clock's time and follow a minute apart: three of them lie
        // 60, 59 and 58 minutes back. Each call starts at that same hour, so a later call does not
        // continue the times of an earlier one.
        const QDateTime at = db->clock.now().addSecs(-3600);
        const auto fill = [count, at](Connection& c) {
            c.transaction([&] {
                for (int i = 0; i < count; ++i) {
                    // Saving a bill also puts a row in sync_outbox. In a new database their ids
                    // run 1, 2, 3 in the order of saving, and the SQL in the tests relies on that.
                    SalesStore::saveSaleIn(c, test::walkInSale(1), at.addSecs(i * 60));
                }
            });
        };
        test::runNow(*db->db, fill);
    }
    // Reads the numbers in the order the card holds its rows, so first() and last() speak of the
    // order of the list.
    QStringList rowNumbers()
    {
        QStringList out;
        for (QWidget* r : card->findChildren<QWidget*>(QStringLiteral("syncLogRow"))) {
            out << r->property("invoiceNumber").toString();
        }
        return out;
    }
    FilterChips* chips() { return part<FilterChips>(card.get(), QStringLiteral("syncLogChips")); }
    void open()
    {
        // The fixture keeps the database; the empty deleter stops the container from deleting it a
        // second time.
        container->overrideWith(dbProvider, std::shared_ptr<AppDb>(db->db.get(), [](AppDb*) {}));
        // The callback has no point where it could suspend, so the number is recorded as soon as
        // the card calls it.
        card = std::make_unique<SyncLogCard>(*container, [this](QWidget*, QString number) -> QCoro::Task<void> {
            reprinted << number;
            co_return;
        });
        card->resize(700, 600);
        card->show();
    }

private slots:
    void init()
    {
        db = std::make_unique<test::SaleDb>();
        db->pair();
        container = std::make_unique<ProviderContainer>();
        // The test object is shared by all tests, so numbers left from an earlier one are dropped
        // here.
        reprinted.clear();
    }
    void cleanup()
    {
        // The card uses the container and the container points to the database, so they go in this
        // order.
        card.reset();
        container.reset();
        db.reset();
    }
    void noBillsReadsSo()
    {
        open();
        auto* empty = part<QLabel>(card.get(), QStringLiteral("syncLogEmpty"));
        POS_TRY_COMPARE(empty->text(), QStringLiteral("No bills here."));
        // The chips are there with a count of 0 too. Their labels hold a character outside ASCII,
        // hence the conversion from UTF-8.
        for (const char* label : {"All · 0", "Waiting · 0", "Not accepted · 0"}) {
            QVERIFY2(chips()->chip(QString::fromUtf8(label)), label);
        }
    }

    // Three bills in three states give the counts: 3 in all, 1 waiting and 1 not accepted. The
    // sent one is counted under "All" alone.
    void rowsFiltersAndANewRefusal()
    {
        saveSales(3);
        // Two attempts without success still count as waiting.
        db->exec("UPDATE sync_outbox SET attempts = 2 WHERE id = 1");
        db->exec("UPDATE sync_outbox SET status = 'sent' WHERE id = 2");
        // The flag carries a code with a null message, so the sentence shown has to come from the
        // code.
        db->exec("UPDATE sync_outbox SET status = 'rejected', last_error = '', flags_json = ? WHERE id = 3",
            {QStringLiteral(R"([{"code":"price_differs","message":null}])")});
        open();
        POS_TRY_COMPARE(rowNumbers().size(), 3);
        QVERIFY(chips()->chip(QStringLiteral("All · 3")));
        QVERIFY(chips()->chip(QStringLiteral("Waiting · 1")));
        QVERIFY(chips()->chip(QStringLiteral("Not accepted · 1")));
        // An empty refusal shows no red line; its flag still shows.
        QVERIFY(!card->findChild<QLabel*>(QStringLiteral("syncLogError")));
        QCOMPARE(part<QLabel>(card.get(), QStringLiteral("syncLogFlag"))->text(),
            QStringLiteral("A price was different on the server."));

        // A chip is found by its whole label with the count in it, so this also fails if the count
        // is off.
        chips()->chip(QStringLiteral("Not accepted · 1"))->click();
        QCOMPARE(card->filter(), SyncLogFilter::notAccepted);
        // The filter is set within the click, but the rows are read from the database and have to
        // be awaited.
        POS_TRY_COMPARE(rowNumbers(), QStringList{QStringLiteral("BLR01-T2/00003")});
        part<QAbstractButton>(card.get(), QStringLiteral("syncLogReprint"))->click();
        POS_TRY_COMPARE(reprinted, QStringList{QStringLiteral("BLR01-T2/00003")});

        // A bill refused now joins the shown list at once.
        saveSales(1);
        // The fourth bill gets id 4 and is refused behind the card's back; nobody presses a
        // refresh. Its error is the only one to be found, since the other refused bill has an
        // empty one.
        db->exec("UPDATE sync_outbox SET status = 'rejected', last_error = 'Price changed' WHERE id = 4");
        POS_TRY_COMPARE(rowNumbers().size(), 2);
        QVERIFY(chips()->chip(QStringLiteral("Not accepted · 2")));
        QCOMPARE(part<QLabel>(card.get(), QStringLiteral("syncLogError"))->text(), QStringLiteral("Price changed"));
    }

    // The chips count all 90 days in the database, not the rows read: a
    // refused bill stays under "Not accepted" however many newer bills
    // follow it, and the list goes a page at a time.
    void countsCoverTheWholeWindowAndTheListPages()
    {
        // The refused bill lies an hour back. The 230 others start half an hour back, a second
        // apart, so every one of them is newer.
        saveSales(1);
        db->exec("UPDATE sync_outbox SET status = 'rejected', last_error = 'GSTIN invalid' WHERE id = 1");
        const QDateTime at = db->clock.now().addSecs(-1800);
        const auto fill = [at](Connection& c) {
            c.transaction([&] {
                for (int i = 0; i < 230; ++i) {
                    SalesStore::saveSaleIn(c, test::walkInSale(1), at.addSecs(i));
                }
            });
        };
        test::runNow(*db->db, fill);
        // Ids 2 to 120 are 119 sent bills. With the refused one, 231 - 119 - 1 leaves 111 waiting.
        db->exec("UPDATE sync_outbox SET status = 'sent' WHERE id > 1 AND id <= 120");
        open();
        POS_TRY_VERIFY(chips()->chip(QStringLiteral("All · 231")));
        QVERIFY(chips()->chip(QStringLiteral("Waiting · 111")));
        QVERIFY(chips()->chip(QStringLiteral("Not accepted · 1")));
        // A page holds 50 rows, so 231 bills make four full pages and one of 31: five in all. The
        // newest bill comes first.
        QCOMPARE(rowNumbers().size(), 50);
        QCOMPARE(rowNumbers().first(), QStringLiteral("BLR01-T2/00231"));
        auto* pager = part<Pager>(card.get(), QStringLiteral("syncLogPager"));
        QVERIFY(pager->isVisibleTo(card.get()));
        QCOMPARE(pager->pageCount(), 5);

        chips()->chip(QStringLiteral("Not accepted · 1"))->click();
        POS_TRY_COMPARE(rowNumbers(), QStringList{QStringLiteral("BLR01-T2/00001")});
        QCOMPARE(part<QLabel>(card.get(), QStringLiteral("syncLogError"))->text(), QStringLiteral("GSTIN invalid"));
        // A single row fits on one page, and the pager hides.
        QVERIFY(!pager->isVisibleTo(card.get()));

        // The last page of the waiting bills holds what is left of them.
        chips()->chip(QStringLiteral("Waiting · 111"))->click();
        POS_TRY_COMPARE(rowNumbers().size(), 50);
        // 111 waiting bills make pages of 50, 50 and 11.
        QCOMPARE(pager->pageCount(), 3);
        // Hidden buttons are skipped, so a button that carries the text but is not on offer is not
        // clicked. Gives null when none matches.
        const auto pageButton = [pager](const QString& text) -> QAbstractButton* {
            for (QAbstractButton* b : pager->findChildren<QAbstractButton*>()) {
                if (b->text() == text && b->isVisible()) {
                    return b;
                }
            }
            return nullptr;
        };
        QVERIFY(pageButton(QStringLiteral("3")));
        pageButton(QStringLiteral("3"))->click();
        POS_TRY_COMPARE(rowNumbers().size(), 11);
        // Pages count from 0 inside the card, so the button "3" is page 2.
        QCOMPARE(card->page(), 2);
        // The waiting bills run from 231 down to 121, so the oldest of them closes the last page.
        QCOMPARE(rowNumbers().last(), QStringLiteral("BLR01-T2/00121"));
        // Bills sent meanwhile shrink the list: the page follows it back.
        db->exec("UPDATE sync_outbox SET status = 'sent' WHERE id > 1 AND id <= 200");
        // Ids 201 to 231 are left, 31 bills on a single page. Page 2 no longer exists, so the card
        // has to go back to page 0 and not show an empty list.
        POS_TRY_COMPARE(card->page(), 0);
        POS_TRY_COMPARE(rowNumbers().size(), 31);
    }
};

// The page and the sync log card run as one test.
namespace {
// The constant is there for its initialiser, which registers the entry while the program starts.
// The lambda runs later, when the entry is called.
const bool settingsPageTestEntry = pos::test::registerTestEntry(__FILE__, [](int argc, char** argv) -> int {
    // Widgets need an application object before they are made; both test classes share this one.
    QApplication app(argc, argv);
    int status = 0;
    {
        SettingsPageTest page;
        // qExec() returns a value other than 0 when tests fail. Joining the results with |= keeps
        // a failure of the first class while the second still runs.
        status |= QTest::qExec(&page, argc, argv);
    }
    {
        SyncLogCardTest log;
        status |= QTest::qExec(&log, argc, argv);
    }
    return status;
});
}

#include "settings_page_test.moc"
