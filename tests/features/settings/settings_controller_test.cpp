/*
 * Checks the till's settings from the stored preference text up to the state the controller
 * publishes. Each test opens an encrypted database in a temporary folder and a container that uses
 * it; calling start() again plays a restart over the same file. Changes go through the
 * controller's apply(), which takes a function from the current settings to the next ones, and the
 * tests compare the published state, the scanner choice and the raw stored text. The saved
 * terminal row is a second source, whose branch details are laid over the settings without a save.
 * The last tests cover connection facts, cashiers and the section menu.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/storage/memory_secret_backend.h"
#include "features/navigation/settings_section.h"
#include "features/settings/device_prefs_settings_repository.h"
#include "features/settings/settings_providers.h"
#include "features/settings/with_branch_details.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/db_support.h"
#include "support/fake_clock.h"
#include "support/shop_data.h"
#include "support/signal_gate.h"
#include "support/std_metatypes.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;

namespace {

// The business name shown as long as no terminal row has been saved. Tests check it first so that
// a later change of name means something.
const QString kDefaultShop = QStringLiteral("Nandi Provisions");

// The tenant name is fixed as "Anand" while the legal name varies, so a test can tell which of the
// two became the business name.
TerminalInfo terminal(std::optional<QString> legalName, BranchDetails branch)
{
    TerminalInfo info;
    info.terminalId = QStringLiteral("t-1");
    info.code = QStringLiteral("T1");
    info.name = QStringLiteral("Counter 1");
    info.tenantName = QStringLiteral("Anand");
    info.legalName = std::move(legalName);
    info.branchName = QStringLiteral("MG Road");
    info.branch = std::move(branch);
    return info;
}

// Only the GSTIN and the footer vary, since those are the fields whose absence is tested. The
// address parts are fixed because one test expects them joined into a single line.
BranchDetails branchWith(std::optional<QString> gstin, std::optional<QString> footer)
{
    BranchDetails b;
    b.addressLine = QStringLiteral("12 MG Road");
    b.city = QStringLiteral("Bengaluru");
    b.state = QStringLiteral("Karnataka");
    b.pincode = QStringLiteral("560001");
    b.phone = QStringLiteral("+91 98450 00000");
    b.gstin = std::move(gstin);
    b.receiptHeader = QStringLiteral("Anand Stores");
    b.receiptFooter = std::move(footer);
    return b;
}

// Both copies are nested so that only the scanner changes. The other device picks and the rest of
// the settings pass through, which the tests on unchanged picks and overlapping saves depend on.
AppSettings pickScanner(const AppSettings& s, const QString& id)
{
    return s.copyWith({.devices = s.devices.copyWith({.scannerId = std::optional<QString>(id)})});
}

// The till's repository whose first save waits for the gate.
class HeldSaveRepository final : public SettingsRepository {
public:
    // The gate is borrowed, not owned. It has to live until the held save has been released.
    HeldSaveRepository(std::shared_ptr<SettingsRepository> inner, pos::test::SignalGate* gate) :
        m_inner(std::move(inner)), m_gate(gate)
    {
    }
    QCoro::Task<AppSettings> load() override { return m_inner->load(); }
    // The settings are taken by value, so they live in the coroutine frame across the wait. A
    // reference could dangle before the save resumes.
    QCoro::Task<void> save(AppSettings settings) override
    {
        if (m_holdNext) {
            // Cleared before the wait, so a save that comes in while this one is held would go
            // straight through.
            m_holdNext = false;
            // This waits for the next emission. An opened() sent before the save gets here is
            // missed, and the save would then stay held.
            co_await qCoro(m_gate, &pos::test::SignalGate::opened);
        }
        QCoro::Task<void> saving = m_inner->save(std::move(settings));
        co_await std::move(saving);
    }

private:
    std::shared_ptr<SettingsRepository> m_inner;
    pos::test::SignalGate* m_gate;
    bool m_holdNext = true;
};

} // namespace

class SettingsControllerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    pos::test::FakeClock m_clock;
    // Kept across start() calls, so the reopened database finds the same secrets as the run
    // before. The backend holds them in memory only, so a new store would begin empty.
    std::shared_ptr<SecureStore> m_store = std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>());
    std::shared_ptr<AppDb> m_db;
    // Declared after the database so that it is destroyed before it.
    std::unique_ptr<ProviderContainer> m_c;

    // A new run of the program over the same database file.
    void start()
    {
        // The container holds its own reference to the database through the override. It has to go
        // first, or resetting m_db would not close the file before it is opened again.
        m_c.reset();
        m_db.reset();
        m_db = AppDb::encrypted(m_store, m_dir.path(), m_clock);
        m_c = std::make_unique<ProviderContainer>();
        m_c->overrideWith(dbProvider, m_db);
    }

    // The wait ends on a value or on an error, and a timeout only logs a warning. The controller
    // is returned in all three cases, so a return does not by itself mean that the settings
    // loaded.
    std::shared_ptr<SettingsController> loaded()
    {
        auto controller = m_c->read(settingsControllerProvider);
        if (!QTest::qWaitFor([&] { return controller->state().hasValue() || controller->state().hasError(); }, pos::test::kWaitMs)) {
            qWarning("settings never loaded");
        }
        return controller;
    }

    // Reads the raw preference past the repository, so tests see exactly what was written. It is
    // empty when nothing has been stored yet.
    std::optional<QString> storedText() { return await(m_db->getPref(QStringLiteral("device_settings"))); }

private slots:
    // Runs before every test function and data row, so each one begins with a new container and an
    // empty database.
    void init()
    {
        QVERIFY(m_dir.isValid());
        start();
    }
    void cleanup()
    {
        m_c.reset();
        m_db.reset();
        // The temporary folder lives as long as the test object, so its contents are cleared
        // between tests. Removal takes the folder itself too, hence mkpath(). The database is
        // closed above, before its files are deleted.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    // The pick is written with all four keys, handed to the scanner check,
    // and outlives a restart; the memory-only parts do not.
    void theScannerPickIsStoredAndSurvivesARestart()
    {
        auto controller = loaded();
        QCOMPARE(controller->state().value->devices, DeviceSettings{});
        QCOMPARE(m_c->read(scannerChoiceProvider)->state(), std::optional<QString>());

        // Changes a stored part and a memory-only part in one apply, so that the restart can show
        // which of them comes back.
        const auto choose = [](const AppSettings& s) {
            AppSettings next = pickScanner(s, QStringLiteral("HID-1"));
            next.payments = next.payments.toggle(PaymentMethod::card, false);
            return next;
        };
        await(controller->apply(choose));
        // Compared as exact text, so the key order and the explicit nulls are part of what is
        // checked.
        QCOMPARE(storedText(),
            std::optional<QString>(
                R"({"receipt_printer_id":null,"label_printer_id":null,"scanner_id":"HID-1","cash_drawer":false})"));
        QCOMPARE(m_c->read(scannerChoiceProvider)->state(), std::optional<QString>("HID-1"));
        QVERIFY(!controller->state().value->payments.enabled.count(PaymentMethod::card));

        start();
        // The controller has to be read again, as the old one belongs to the container that
        // start() threw away.
        controller = loaded();
        QCOMPARE(controller->state().value->devices.scannerId, std::optional<QString>("HID-1"));
        QCOMPARE(m_c->read(scannerChoiceProvider)->state(), std::optional<QString>("HID-1"));
        // Card was switched off before the restart and is on again here, because payments are not
        // part of the stored text.
        QCOMPARE(controller->state().value->payments, MockSettingsRepository::defaults().payments);
    }

    // The other three device members go back as they were read.
    void savingKeepsTheUnchangedPicks()
    {
        // The unknown key "x" is not carried over: the text expected after the save has the four
        // known keys and nothing else.
        await(m_db->setPref(QStringLiteral("device_settings"),
            QStringLiteral(R"({"receipt_printer_id":"R1","label_printer_id":"L1","scanner_id":null,"cash_drawer":true,"x":1})")));
        auto controller = loaded();
        const auto choose = [](const AppSettings& s) { return pickScanner(s, QStringLiteral("HID-2")); };
        await(controller->apply(choose));
        QCOMPARE(storedText(),
            std::optional<QString>(
                R"({"receipt_printer_id":"R1","label_printer_id":"L1","scanner_id":"HID-2","cash_drawer":true})"));
    }

    // The cases fail at different stages: a member of the wrong type, text that does not parse,
    // and valid JSON that is an array. In the first, the drawer's true is dropped as well, so one
    // bad member gives up the whole record.
    void unreadablePicksGiveTheDefaultsAndStayStored_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("scanner id a number") << R"({"scanner_id":5,"cash_drawer":true})";
        QTest::newRow("not JSON") << "{scanner";
        QTest::newRow("not an object") << R"(["HID-1"])";
    }
    void unreadablePicksGiveTheDefaultsAndStayStored()
    {
        QFETCH(QString, text);
        await(m_db->setPref(QStringLiteral("device_settings"), text));
        auto controller = loaded();
        // Unreadable text must lead to a value, not to an error state. The last check shows that
        // loading does not write the defaults over it.
        QVERIFY(controller->state().hasValue());
        QCOMPARE(controller->state().value->devices, DeviceSettings{});
        QCOMPARE(storedText(), std::optional<QString>(text));
    }

    // A drawer flag of the wrong type reads as off and the scanner beside it is kept, unlike a
    // scanner id of the wrong type, which drops every pick.
    void theDrawerAsTextReadsOff()
    {
        await(m_db->setPref(QStringLiteral("device_settings"), QStringLiteral(R"({"scanner_id":"HID-1","cash_drawer":"true"})")));
        auto controller = loaded();
        QCOMPARE(controller->state().value->devices.scannerId, std::optional<QString>("HID-1"));
        QVERIFY(!controller->state().value->devices.cashDrawer);
    }

    // A failed write fails apply; the published settings and the held ones
    // stay as they were.
    void aFailedWriteLeavesThePublishedSettings()
    {
        auto controller = loaded();
        const AppSettings before = *controller->state().value;
        // The trigger aborts any insert into device_prefs while reads go on working, so the load
        // at the end of the test still runs.
        test::runNow(*m_db, [](Connection& c) {
            c.execute(QStringLiteral(
                "CREATE TRIGGER refuse_prefs BEFORE INSERT ON device_prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        });
        // Attached after loading, so only signals sent during the failed apply are counted.
        QSignalSpy changed(controller.get(), &Notifier::changed);
        const auto choose = [](const AppSettings& s) { return pickScanner(s, QStringLiteral("HID-1")); };
        bool failed = false;
        try {
            await(controller->apply(choose));
        } catch (const std::exception&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(*controller->state().value, before);
        QCOMPARE(m_c->read(scannerChoiceProvider)->state(), std::optional<QString>());
        // Asks the repository itself, to show that it did not keep the refused pick in memory
        // either.
        QCOMPARE(await(m_c->read(settingsRepositoryProvider)->load()).devices, DeviceSettings{});
    }

    // A second save while the first is still being stored (Save on Devices,
    // then a System Settings switch) starts from what the first published;
    // both changes stand, and the branch details that arrived meanwhile too.
    void overlappingSavesApplyOneAtATime()
    {
        pos::test::SignalGate gate;
        // The override comes before the first read of the controller, so that the controller is
        // built on the repository that holds its save.
        m_c->overrideWith(settingsRepositoryProvider,
            std::shared_ptr<SettingsRepository>(std::make_shared<HeldSaveRepository>(
                std::make_shared<DevicePrefsSettingsRepository>(m_db, std::make_unique<MockSettingsRepository>()), &gate)));
        auto controller = loaded();
        QCOMPARE(controller->state().value->business.name, kDefaultShop);

        const auto choose = [](const AppSettings& s) { return pickScanner(s, QStringLiteral("HID-1")); };
        const auto switchOff = [](const AppSettings& s) {
            return s.copyWith({.sync = s.sync.copyWith({.websiteSync = false})});
        };
        // A QCoro task starts running when it is called, not when it is awaited. Both applies are
        // therefore under way here, the first one held at the gate.
        QCoro::Task<void> devices = controller->apply(choose);
        QCoro::Task<void> sync = controller->apply(switchOff);
        await(m_db->saveTerminal(terminal(QStringLiteral("Anand Stores"), branchWith(std::nullopt, std::nullopt)), "install-1",
            m_clock.now(), m_clock.now()));
        // The new name has to show while the first save is still held. Opening the gate before
        // this would no longer test details that arrive in the middle of a save.
        POS_TRY_COMPARE(controller->state().value->business.name, QStringLiteral("Anand Stores"));
        emit gate.opened();
        await(std::move(devices));
        await(std::move(sync));

        const AppSettings shown = *controller->state().value;
        // Had the second apply started from the settings as they were when it was called, it would
        // have published them without the scanner and this would be empty.
        QCOMPARE(shown.devices.scannerId, std::optional<QString>("HID-1"));
        QVERIFY(!shown.sync.websiteSync);
        QCOMPARE(shown.business.name, QStringLiteral("Anand Stores"));
        QCOMPARE(shown.invoice.receiptHeader, QStringLiteral("Anand Stores"));
        QCOMPARE(m_c->read(scannerChoiceProvider)->state(), std::optional<QString>("HID-1"));
        QVERIFY(storedText()->contains(QStringLiteral("\"scanner_id\":\"HID-1\"")));
    }

    // Name from the legal name, else the tenant; empty branch fields empty.
    void branchDetailsOverTheDefaults_data()
    {
        QTest::addColumn<std::optional<QString>>("legalName");
        QTest::addColumn<QString>("name");
        QTest::newRow("legal name") << std::optional<QString>("Anand Stores Pvt Ltd") << "Anand Stores Pvt Ltd";
        // An empty legal name counts as missing, so the tenant name is used in both this case and
        // the next.
        QTest::newRow("empty legal name") << std::optional<QString>("") << "Anand";
        QTest::newRow("no legal name") << std::optional<QString>() << "Anand";
    }
    void branchDetailsOverTheDefaults()
    {
        QFETCH(std::optional<QString>, legalName);
        QFETCH(QString, name);
        await(m_db->saveTerminal(
            terminal(legalName, branchWith(std::nullopt, std::nullopt)), "install-1", m_clock.now(), m_clock.now()));
        auto controller = loaded();
        // The row may arrive after the stored settings; it is laid over then.
        POS_TRY_COMPARE(controller->state().value->business.name, name);
        const AppSettings s = *controller->state().value;
        // A branch without a GSTIN clears the field; the default's own value does not show
        // through.
        QCOMPARE(s.business.gstin, QString());
        QCOMPARE(s.business.email, QString());
        // The parts are joined by commas, except that the pincode follows the state after a space.
        QCOMPARE(s.business.address, QStringLiteral("12 MG Road, Bengaluru, Karnataka 560001"));
        QCOMPARE(s.invoice.receiptHeader, QStringLiteral("Anand Stores"));
        QCOMPARE(s.invoice.receiptFooter, QString());
        // The terminal row has no invoice prefix or logo, so these two keep their defaults.
        QCOMPARE(s.business.invoicePrefix, QStringLiteral("TORV"));
        QCOMPARE(s.business.logoName, std::optional<QString>("torv_logo.png"));
    }

    // New branch details show at once, with no save.
    void aNewTerminalRowShowsWithoutASave()
    {
        auto controller = loaded();
        QCOMPARE(controller->state().value->business.name, kDefaultShop);
        await(m_db->saveTerminal(
            terminal(QStringLiteral("Anand Stores"), branchWith(QStringLiteral("29AABCA1234F1Z5"), QStringLiteral("Come again"))),
            "install-1", m_clock.now(), m_clock.now()));
        POS_TRY_COMPARE(controller->state().value->business.name, QStringLiteral("Anand Stores"));
        QCOMPARE(controller->state().value->business.gstin, QStringLiteral("29AABCA1234F1Z5"));
        QCOMPARE(controller->state().value->invoice.receiptFooter, QStringLiteral("Come again"));
        // The details were only laid over the published state; no device settings were written for
        // them.
        QCOMPARE(storedText(), std::optional<QString>());
    }

    void unreadableBranchDetailsKeepWhatWasShown()
    {
        TerminalConfig row;
        row.tenantName = QStringLiteral("Anand");
        // The JSON breaks off after the key. The tenant name has a field of its own in the row and
        // is still applied, while the GSTIN, which would come from this text, keeps its earlier
        // value.
        row.branchJson = QStringLiteral("{\"city\": ");
        const AppSettings defaults = MockSettingsRepository::defaults();
        const AppSettings s = withBranchDetails(defaults, row);
        QCOMPARE(s.business.name, QStringLiteral("Anand"));
        QCOMPARE(s.business.gstin, defaults.business.gstin);
        // With no terminal row at all the settings come back unchanged.
        QCOMPARE(withBranchDetails(defaults, std::nullopt), defaults);
    }

    void theDefaultsPassTheirRules()
    {
        const AppSettings d = MockSettingsRepository::defaults();
        QVERIFY(d.business.validate().isEmpty());
        QVERIFY(d.invoice.validate().isEmpty());
        QVERIFY(d.payments.validate().isEmpty());
        QVERIFY(d.business.phone.startsWith("+91"));
        // The two are compared with each other and not with fixed text, so a new default name has
        // to be changed in both places.
        QCOMPARE(d.invoice.receiptHeader, d.business.name);
        QCOMPARE(d.payments.enabled,
            (std::set<PaymentMethod>{PaymentMethod::cash, PaymentMethod::card, PaymentMethod::upi, PaymentMethod::split}));
    }

    void connectionFacts()
    {
        SyncStatus offline;
        offline.offline = true;
        offline.lastError = QStringLiteral("No connection");
        // No terminal row and no pending count: the ids show as "-", the times are empty, and the
        // missing count reads as 0.
        const ConnectionInfo unpaired = ConnectionInfo::of(std::nullopt, offline, std::nullopt, "https://x/api/v1", "1.2.0");
        QCOMPARE(unpaired.branch, QStringLiteral("Unpaired"));
        QCOMPARE(unpaired.terminal, std::optional<QString>());
        QCOMPARE(unpaired.terminalId, QStringLiteral("-"));
        QCOMPARE(unpaired.installId, QStringLiteral("-"));
        QCOMPARE(unpaired.pairedAt, std::optional<QDateTime>());
        QCOMPARE(unpaired.lastSyncedAt, std::optional<QDateTime>());
        QCOMPARE(unpaired.pending, qint64(0));
        QVERIFY(!unpaired.online);
        QCOMPARE(unpaired.lastError, std::optional<QString>("No connection"));

        TerminalConfig row;
        row.terminalId = QStringLiteral("t-1");
        row.installId = QStringLiteral("i-1");
        row.name = QStringLiteral("Counter 1");
        row.code = QStringLiteral("T1");
        row.pairedAt = m_clock.now();
        // A default SyncStatus counts as online, and the name and code are shown together as
        // "Counter 1 (T1)".
        const ConnectionInfo paired = ConnectionInfo::of(row, SyncStatus{}, 3, "https://x/api/v1", "1.2.0");
        QCOMPARE(paired.branch, QStringLiteral("Unpaired")); // no branch name
        QCOMPARE(paired.terminal, std::optional<QString>("Counter 1 (T1)"));
        QCOMPARE(paired.pending, qint64(3));
        QVERIFY(paired.online);
        QCOMPARE(paired.pairedAt, std::optional<QDateTime>(m_clock.now()));
    }

    void nobodySignedInMayNotEdit()
    {
        QVERIFY(!m_c->read(canEditBackendSettingsProvider)->state());
        QVERIFY(m_c->read(cashiersProvider)->state().isEmpty());
    }

    void theActiveCashiersByName()
    {
        // Read before the cashiers are stored, so the list has to follow the table and not just
        // load it once.
        auto cashiers = m_c->read(cashiersProvider);
        // Stored with Ravi first, so Asha coming first below shows sorting by name and not the
        // order of insertion.
        await(m_db->replaceCashiers(
            {test::shop::cashier(QStringLiteral("c-2"), QStringLiteral("Ravi"), {}, QStringLiteral("manager")),
                test::shop::cashier(QStringLiteral("c-1"), QStringLiteral("Asha"))}));
        POS_TRY_COMPARE(cashiers->state().size(), 2);
        const QList<CashierInfo> got = cashiers->state();
        QCOMPARE(got.first().name, QStringLiteral("Asha"));
        QCOMPARE(got.last().name, QStringLiteral("Ravi"));
        QCOMPARE(got.last().role, QStringLiteral("Manager")); // as the users row holds it
    }

    void sectionsInMenuOrder()
    {
        const QList<SettingsSection> all = allSettingsSections();
        // A new section changes this count as well as the list of labels below, which also fixes
        // the menu order.
        QCOMPARE(all.size(), 7);
        QStringList labels;
        for (const SettingsSection s : all) {
            labels << label(s);
        }
        QCOMPARE(labels, (QStringList{"Business Profile", "Invoice & GST", "Devices", "Payments", "Security", "Sync", "About"}));
        // One section is checked for each of the three scopes, not every section.
        QCOMPARE(scope(SettingsSection::invoiceGst), SettingScope::backend);
        QCOMPARE(scope(SettingsSection::security), SettingScope::device);
        QCOMPARE(scope(SettingsSection::about), SettingScope::live);

        auto request = m_c->read(settingsRequestProvider);
        request->request(SettingsSection::payments);
        request->request(SettingsSection::devices); // a second request replaces the first
        QCOMPARE(request->state(), std::optional(SettingsSection::devices));
        request->clear();
        QCOMPARE(request->state(), std::optional<SettingsSection>());
    }
};

// Because Q_OBJECT is used in a .cpp file, the .moc include has to follow the class.
POS_TEST_GUILESS_MAIN(SettingsControllerTest)
#include "settings_controller_test.moc"
