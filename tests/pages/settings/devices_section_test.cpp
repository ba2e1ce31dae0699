/*
 * Checks which devices the settings page lists and offers as scanners, how a pick is saved, and
 * what a refresh does while a listing is still running. A scripted device service supplies the
 * rows, and a gate can hold its answer back so that a test can look at the page in between. The
 * table test exercises the view computation alone, while the others open the page in a window over
 * an encrypted temporary database. Cleanup removes the window, container, log and database in that
 * order, since the earlier ones use the later ones.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "core/storage/memory_secret_backend.h"
#include "features/settings/device_prefs_settings_repository.h"
#include "features/settings/mock_settings_repository.h"
#include "features/settings/scanner_choice.h"
#include "features/settings/settings_providers.h"
#include "hardware/discovery/device_providers.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/scanner/last_scan_notifier.h"
#include "hardware/transport/usb_printer_ports_notifier.h"
#include "pages/settings/devices_section.h"
#include "pages/settings/devices_view.h"
#include "utils/json.h"
#include "widgets/controls/busy_button.h"
#include "widgets/controls/dropdown.h"
#include "widgets/settings/dropdown_setting.h"

#include <QCoroSignal>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "support/await.h"
#include "support/fake_clock.h"
#include "support/printer_fakes.h"
#include "support/recording_usb_ports.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;

// Holds a discovery until the test lets it answer.
class DiscoveryGate : public QObject {
    Q_OBJECT
signals:
    // Wakes only the discoveries already waiting on it; an emission with nobody waiting is lost. A
    // test must therefore know that the run has started before it emits.
    void release();
};

namespace {

class ScriptedDevices final : public DeviceService {
public:
    std::vector<DeviceInfo> found;
    // While this is null, discover answers without waiting. A gate set here is not owned and must
    // outlive any run that waits on it.
    DiscoveryGate* hold = nullptr;
    int runs = 0;

    QCoro::Task<std::vector<DeviceInfo>> discover() override
    {
        // Counted before the wait, so a test can see that a held run has started.
        ++runs;
        if (DiscoveryGate* gate = hold) {
            co_await qCoro(gate, &DiscoveryGate::release);
        }
        // Read after the wait, so a held run returns the rows set by the time it is released, not
        // those set when it began.
        std::vector<DeviceInfo> out = found;
        co_return out;
    }
};

// The keyboard argument sets both the connection text, which shows up in the label, and the flag,
// so the two cannot disagree.
DeviceInfo scanner(const QString& id, const QString& name, bool keyboard = false)
{
    return DeviceInfo{
        id, name, DeviceKind::barcodeScanner, keyboard ? QStringLiteral("USB keyboard") : QStringLiteral("USB"), keyboard};
}

const DeviceInfo kPrinter{
    QStringLiteral("tsc"), QStringLiteral("TSC TE244"), DeviceKind::labelPrinter, QStringLiteral("USB001"), false};
const DeviceInfo kScanner = scanner(QStringLiteral("win:0c2e:0b61"), QStringLiteral("Honeywell 1250g"));
// Two keyboards let a test choose one and check that the other stays hidden.
const DeviceInfo kKeyboardA = scanner(QStringLiteral("win:046d:c31c"), QStringLiteral("HID Keyboard Device"), true);
const DeviceInfo kKeyboardB = scanner(QStringLiteral("win:1a2c:2124"), QStringLiteral("USB Keyboard"), true);

// Keeps the order of the rows, so comparing the result checks their order as well as their
// content.
QStringList idsOf(const std::vector<DeviceInfo>& rows)
{
    QStringList out;
    for (const DeviceInfo& d : rows) {
        out << d.id;
    }
    return out;
}

QStringList scannerIds(const DevicesView& view)
{
    QStringList out;
    for (const auto& [id, label] : view.scanners) {
        out << id;
    }
    return out;
}

} // namespace

// The table test has a column of this type, and test data columns need a type known to the
// meta-type system.
Q_DECLARE_METATYPE(std::vector<pos::DeviceInfo>)

class DevicesSectionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    test::FakeClock m_clock;
    std::shared_ptr<AppDb> m_db;
    std::shared_ptr<HardwareLog> m_log;
    // Shared with the container, so a test can change the rows and read the run count while the
    // page is open.
    std::shared_ptr<ScriptedDevices> m_devices;
    std::unique_ptr<ProviderContainer> m_c;
    std::unique_ptr<QWidget> m_window;

    DevicesSection* open()
    {
        auto* section = new DevicesSection(*m_c, m_window.get());
        section->resize(900, 1400);
        section->show();
        // The check macro needs a function that returns nothing around it, and this one returns a
        // pointer, hence the lambda. If the wait fails, the test is marked as failed but open
        // still hands back the section.
        [&] { POS_TRY_VERIFY(section->findChild<QWidget*>(QStringLiteral("devicesScanner"))); }();
        return section;
    }
    static DropdownSetting<QString>* scannerRow(QWidget* root)
    {
        // A class template cannot have Q_OBJECT, so findChild cannot look for this type directly.
        // The row is found as a plain widget and cast without a check, so this object name must
        // stay on a dropdown setting that holds a QString.
        return static_cast<DropdownSetting<QString>*>(root->findChild<QWidget*>(QStringLiteral("devicesScanner")));
    }
    static QStringList offered(QWidget* root) { return scannerRow(root)->box()->entries(); }
    static QStringList rowIds(QWidget* root)
    {
        QStringList out;
        for (QWidget* row : root->findChildren<QWidget*>(QStringLiteral("deviceRow"))) {
            // Skips hidden rows, so leftovers of an earlier listing do not count. The ids come in
            // child order, and comparisons therefore check the order too.
            if (row->isVisibleTo(root)) {
                out << row->property("deviceId").toString();
            }
        }
        return out;
    }
    static bool showsText(QWidget* root, const QString& text)
    {
        for (QLabel* label : root->findChildren<QLabel*>()) {
            // The text must match in full and the label must be visible within root, so help text
            // that is present but hidden does not count.
            if (label->text() == text && label->isVisibleTo(root)) {
                return true;
            }
        }
        return false;
    }
    static QPushButton* keyboards(QWidget* root) { return root->findChild<QPushButton*>(QStringLiteral("devicesKeyboards")); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 1)));
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), m_dir->path(), m_clock);
        m_log = std::make_shared<HardwareLog>([this] { return m_db; }, m_clock);
        m_devices = std::make_shared<ScriptedDevices>();
        m_c = std::make_unique<ProviderContainer>();
        m_c->overrideWith(dbProvider, m_db);
        m_c->overrideWith(hardwareLogProvider, m_log);
        m_c->overrideWith(clockProvider, std::shared_ptr<Clock>(&m_clock, [](Clock*) {}));
        // The page also holds the receipt and label printer panels, so the label gateway and the
        // USB ports are replaced here along with the device service.
        test::useLabelGateway(*m_c, std::make_shared<test::LabelGateway>());
        auto usb = std::make_shared<test::RecordingUsbPorts>();
        auto ports = std::make_shared<UsbPrinterPortsNotifier>(usb);
        ports->reload();
        m_c->overrideWith(usbPrinterPortsProvider, ports);
        m_c->overrideWith<DeviceService>(deviceServiceProvider, m_devices);
        // This repository is given the test's own database, which is where the save test later
        // looks for the stored pick.
        m_c->overrideWith(settingsRepositoryProvider,
            std::shared_ptr<SettingsRepository>(
                std::make_shared<DevicePrefsSettingsRepository>(m_db, std::make_unique<MockSettingsRepository>())));
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 1400);
        m_window->show();
    }
    void cleanup()
    {
        m_window.reset();
        // Lets queued events and deferred deletions finish before the container goes.
        QTest::qWait(0);
        m_c.reset();
        // A write still under way needs the database, so the log has to come to rest before either
        // is released.
        if (m_log->isBusy()) {
            QSignalSpy idle(m_log.get(), &HardwareLog::idle);
            idle.wait(pos::test::kWaitMs);
        }
        m_log.reset();
        m_db.reset();
    }

    void view_data()
    {
        QTest::addColumn<std::vector<DeviceInfo>>("found");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("showKeyboards");
        QTest::addColumn<QStringList>("scanners");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("keyboardHelp");
        // The scanner sits between the two keyboards, so the expected lists also prove that the
        // found order is kept and that keyboards are not moved to the end.
        const std::vector<DeviceInfo> mixed{kPrinter, kKeyboardA, kScanner, kKeyboardB};
        QTest::newRow("scanner hides keyboards")
            << mixed << QString() << false << QStringList{kScanner.id} << QStringList{kPrinter.id, kScanner.id}
            << "Show keyboards (2): my scanner is not listed" << false;
        QTest::newRow("keyboards asked for")
            << mixed << QString() << true << QStringList{kKeyboardA.id, kScanner.id, kKeyboardB.id} << idsOf(mixed)
            << "Hide keyboards" << false;
        // The button still says 2 although keyboard B is in the list: the number covers the
        // keyboards found, not just the hidden ones.
        QTest::newRow("chosen keyboard stays")
            << mixed << kKeyboardB.id << false << QStringList{kScanner.id, kKeyboardB.id}
            << QStringList{kPrinter.id, kScanner.id, kKeyboardB.id} << "Show keyboards (2): my scanner is not listed" << false;
        // With no other scanner there is nothing to hide the keyboards behind. Both are offered,
        // no button is needed, and the longer help text appears.
        QTest::newRow("only keyboards") << std::vector<DeviceInfo>{kKeyboardA, kKeyboardB} << QString() << false
                                        << QStringList{kKeyboardA.id, kKeyboardB.id} << QStringList{kKeyboardA.id, kKeyboardB.id}
                                        << QString() << true;
        // A printer is listed as a row but not offered as a scanner, so the scanner list is empty
        // here.
        QTest::newRow("printers only") << std::vector<DeviceInfo>{kPrinter} << QString() << false << QStringList{}
                                       << QStringList{kPrinter.id} << QString() << false;
    }
    void view()
    {
        QFETCH(std::vector<DeviceInfo>, found);
        QFETCH(QString, chosen);
        QFETCH(bool, showKeyboards);
        QFETCH(QStringList, scanners);
        QFETCH(QStringList, rows);
        QFETCH(QString, button);
        QFETCH(bool, keyboardHelp);
        const DevicesView v
            = DevicesView::of(found, chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen), showKeyboards);
        // The table writes an empty string for no choice and for no button; the code turns the
        // first into nullopt above and an absent button back into an empty string below.
        QCOMPARE(scannerIds(v), scanners);
        QCOMPARE(idsOf(v.rows), rows);
        QCOMPARE(v.keyboardsButton.value_or(QString()), button);
        QCOMPARE(v.scannerHelp.startsWith(QStringLiteral("Many scanners call themselves a keyboard")), keyboardHelp);
        // The hint follows what is offered, not which kind it is: two keyboards and nothing else
        // still give Not selected.
        QCOMPARE(v.scannerHint, scanners.isEmpty() ? QStringLiteral("No scanner found") : QStringLiteral("Not selected"));
        // An entry's label is the device name with its connection in brackets, here Honeywell
        // 1250g and USB.
        QCOMPARE(
            DevicesView::of({kScanner}, std::nullopt, false).scanners.front().second, QStringLiteral("Honeywell 1250g (USB)"));
    }

    void aRealScannerHidesTheKeyboardsUntilAsked()
    {
        // Set before the page opens, because opening it starts the first listing.
        m_devices->found = {kPrinter, kKeyboardA, kScanner, kKeyboardB};
        DevicesSection* section = open();
        POS_TRY_COMPARE(offered(section), QStringList{QStringLiteral("Honeywell 1250g (USB)")});
        POS_TRY_COMPARE(rowIds(section), (QStringList{kPrinter.id, kScanner.id}));
        QVERIFY(keyboards(section)->isVisibleTo(section));
        QCOMPARE(keyboards(section)->text(), QStringLiteral("Show keyboards (2): my scanner is not listed"));
        QVERIFY(showsText(section, QStringLiteral("Plug it in and tap Refresh if it is not listed.")));

        QTest::mouseClick(keyboards(section), Qt::LeftButton);
        // The scanner and both keyboards make three; the printer appears in the rows below but not
        // in the dropdown.
        POS_TRY_COMPARE(offered(section).size(), 3);
        POS_TRY_COMPARE(rowIds(section), (QStringList{kPrinter.id, kKeyboardA.id, kScanner.id, kKeyboardB.id}));
        QCOMPARE(keyboards(section)->text(), QStringLiteral("Hide keyboards"));
        QVERIFY(section->showsKeyboards());
    }

    void onlyKeyboardsAreAllOffered()
    {
        m_devices->found = {kKeyboardA, kKeyboardB};
        DevicesSection* section = open();
        POS_TRY_COMPARE(offered(section).size(), 2);
        POS_TRY_COMPARE(rowIds(section), (QStringList{kKeyboardA.id, kKeyboardB.id}));
        // The button exists even when it is not wanted, so the check is on its visibility and not
        // on whether it can be found.
        QVERIFY(!keyboards(section)->isVisibleTo(section));
        QVERIFY(showsText(section,
            QStringLiteral("Many scanners call themselves a keyboard: pick the one that is not your keyboard, or tap Test "
                           "scanner and scan any barcode.")));
    }

    void aChosenKeyboardStaysOffered()
    {
        m_devices->found = {kPrinter, kKeyboardA, kScanner, kKeyboardB};
        auto controller = m_c->read(settingsControllerProvider);
        // Saved and awaited before the page opens, so the choice is already there when the page is
        // built. The nested copyWith replaces the scanner id and carries the other settings over.
        await(controller->apply([](const AppSettings& all) {
            return all.copyWith({.devices = all.devices.copyWith({.scannerId = std::optional<QString>(kKeyboardB.id)})});
        }));
        DevicesSection* section = open();
        POS_TRY_COMPARE(offered(section),
            (QStringList{QStringLiteral("Honeywell 1250g (USB)"), QStringLiteral("USB Keyboard (USB keyboard)")}));
        // The box shows the saved choice by its label, although the entry is a keyboard that would
        // otherwise be hidden.
        QCOMPARE(scannerRow(section)->box()->shownText(), QStringLiteral("USB Keyboard (USB keyboard)"));
        POS_TRY_COMPARE(rowIds(section), (QStringList{kPrinter.id, kScanner.id, kKeyboardB.id}));
    }

    void noScannerAtAll()
    {
        // The script has no rows unless a test sets some, so this page opens on an empty listing.
        DevicesSection* section = open();
        POS_TRY_VERIFY(section->findChild<QLabel*>(QStringLiteral("devicesNothingFound"))->isVisibleTo(section));
        QCOMPARE(scannerRow(section)->box()->shownText(), QStringLiteral("No scanner found"));
        QVERIFY(showsText(section, QStringLiteral("Plug it in and tap Refresh if it is not listed.")));
        QVERIFY(rowIds(section).isEmpty());
        QVERIFY(!keyboards(section)->isVisibleTo(section));
    }

    void savingThePickStoresItForTheScannerCheck()
    {
        m_devices->found = {kPrinter, kScanner};
        DevicesSection* section = open();
        POS_TRY_COMPARE(offered(section).size(), 1);
        auto* save = section->findChild<QPushButton*>(QStringLiteral("settingsSave"));
        // Save stays disabled until the pick differs from what is stored.
        QVERIFY(!save->isEnabled());
        Dropdown* box = scannerRow(section)->box();
        box->openMenu();
        QMenu* menu = box->menu();
        // Entry 0 is the scanner, as the printer is not offered. Triggering an action from code
        // does not close its menu, so that is done by hand.
        menu->actions().at(0)->trigger();
        menu->close();
        POS_TRY_VERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        POS_TRY_COMPARE(m_c->read(scannerChoiceProvider)->state(), std::optional<QString>(kScanner.id));
        // Reads the database directly, so the check proves that the pick was written and not
        // merely held in memory.
        const std::optional<QString> stored = await(m_db->getPref(QStringLiteral("device_settings")));
        QVERIFY(stored);
        QCOMPARE(QString::fromStdString(Json::parse(stored->toStdString()).at("scanner_id").get<std::string>()), kScanner.id);
        // Once saved, the pick is the stored value and there is nothing left to save.
        POS_TRY_VERIFY(!save->isEnabled());
    }

    void refreshKeepsTheOldRowsUntilTheNewListComes()
    {
        m_devices->found = {kPrinter};
        DevicesSection* section = open();
        // The first listing has to be finished before the gate is set, so that the refresh is the
        // run being held.
        POS_TRY_COMPARE(rowIds(section), QStringList{kPrinter.id});
        DiscoveryGate gate;
        m_devices->hold = &gate;
        m_devices->found = {kPrinter, kScanner};
        QTest::mouseClick(section->findChild<QPushButton*>(QStringLiteral("devicesRefresh")), Qt::LeftButton);
        // One run from opening the page and one from the refresh.
        POS_TRY_COMPARE(m_devices->runs, 2);
        // Gives the page a turn to redraw, so that a list cleared too early would show in the next
        // check.
        QTest::qWait(0);
        QCOMPARE(rowIds(section), QStringList{kPrinter.id});
        // The discovering notice stays hidden because there are still old rows to show.
        QVERIFY(!section->findChild<QWidget*>(QStringLiteral("devicesDiscovering"))->isVisibleTo(section));
        emit gate.release();
        POS_TRY_COMPARE(rowIds(section), (QStringList{kPrinter.id, kScanner.id}));
        QCOMPARE(offered(section).size(), 1);
    }

    // Taps on Refresh while a listing runs start no second one: the button
    // shows it is busy, and one listing ends it.
    void refreshListsOneAtATime()
    {
        m_devices->found = {kPrinter};
        DevicesSection* section = open();
        POS_TRY_COMPARE(rowIds(section), QStringList{kPrinter.id});
        DiscoveryGate gate;
        m_devices->hold = &gate;
        m_devices->found = {kPrinter, kScanner};
        auto* refresh = section->findChild<BusyButton*>(QStringLiteral("devicesRefresh"));
        for (int tap = 0; tap < 3; ++tap) {
            // A click on a disabled button does nothing, so once the first tap has made it busy
            // the other two have no effect.
            refresh->click();
        }
        // Opening the page made run 1, and the three taps together make run 2.
        POS_TRY_COMPARE(m_devices->runs, 2);
        QVERIFY(refresh->isBusy());
        QVERIFY(!refresh->isEnabled());
        emit gate.release();
        POS_TRY_COMPARE(rowIds(section), (QStringList{kPrinter.id, kScanner.id}));
        POS_TRY_VERIFY(!refresh->isBusy());
        // Counted again after the answer, in case a tap had been kept back and started a run only
        // then.
        QCOMPARE(m_devices->runs, 2);
        // A refresh asked for while the first listing still runs joins it.
        m_devices->found = {kScanner};
        auto devices = m_c->read(devicesProvider);
        // These tasks start running when they are called, so both requests are under way before
        // the gate opens. One release then has to finish both.
        QCoro::Task<void> first = devices->refresh();
        QCoro::Task<void> second = devices->refresh();
        emit gate.release();
        await(std::move(first));
        await(std::move(second));
        // Two runs before this step plus one shared by both calls makes 3; separate listings would
        // make 4.
        QCOMPARE(m_devices->runs, 3);
        POS_TRY_COMPARE(rowIds(section), QStringList{kScanner.id});
    }

    void theLastScanIsNamed()
    {
        DevicesSection* section = open();
        auto* line = section->findChild<QLabel*>(QStringLiteral("devicesLastScan"));
        QVERIFY(!line->isVisibleTo(section));
        // Hands the code straight to the notifier, so the line must appear without any device
        // being listed or chosen.
        m_c->read(lastScanProvider)->scanned(QStringLiteral("8901234567890"));
        POS_TRY_VERIFY(line->isVisibleTo(section));
        QCOMPARE(line->text(), QStringLiteral("A scanner is working on this till: it read 8901234567890."));
        // Both printer panels belong to the page even when discovery finds nothing.
        QVERIFY(section->findChild<QWidget*>(QStringLiteral("receiptPrinterPanel")));
        QVERIFY(section->findChild<QWidget*>(QStringLiteral("labelPrinterPanel")));
    }
};

POS_TEST_MAIN(DevicesSectionTest)
#include "devices_section_test.moc"
