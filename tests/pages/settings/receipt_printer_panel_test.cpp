/*
 * Drives the receipt printer settings card through its own widgets and checks what comes of it. A
 * test prepares the fakes or stores a setup, opens the card, clicks or types, then reads the
 * card's draft, the setup provider, the bytes given to the fake USB port or the rows of the
 * hardware log. init() builds a fresh database, log and provider container for each test and
 * cleanup() takes them down in the reverse order. Fakes are adjusted before open() in nearly every
 * case, since the card starts reading its providers once it is built.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "core/storage/memory_secret_backend.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/printer_setup_notifier.h"
#include "hardware/printer/system_printers_notifier.h"
#include "hardware/transport/usb_printer_ports_notifier.h"
#include "pages/settings/receipt_printer_panel.h"
#include "pages/settings/receipt_test_bill.h"
#include "widgets/controls/dropdown.h"
#include "widgets/controls/range_toggle.h"
#include "widgets/dialogs/problem_details.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCoroSignal>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "support/await.h"
#include "support/fake_clock.h"
#include "support/logged_rows.h"
#include "support/printer_fakes.h"
#include "support/recording_usb_ports.h"
#include "support/setting_rows.h"
#include "support/signal_gate.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::buttonNamed;
using pos::test::pickSetting;
using pos::test::settingDropdown;
using pos::test::settingEdit;
using pos::test::settingSwitch;
using pos::test::SignalGate;

namespace {

// The print service of the card's tests: its printers, the print dialog's
// answer, and a dialog that can be held open until `gate` fires.
class PanelGateway final : public PrintingGateway {
public:
    // Set to false, it sends a test bill to showDialog() instead of directPrint(), and the card
    // shows a line of text where the printer dropdown would be.
    bool canList = true;
    std::vector<PrinterDevice> printers{{QStringLiteral("Office Laser"), QStringLiteral("laser"), true}};
    // When set, directPrint() throws this text and no job is counted.
    std::optional<QString> directFails;
    bool dialogAnswer = true;
    // Not owned. Null lets the dialog answer at once; otherwise the gate must live until the
    // waiting coroutine has been resumed.
    SignalGate* gate = nullptr;
    // Turns true just before the wait begins, so a test can tell that the dialog is really
    // pending. Nothing sets it back, as each test has its own gateway.
    bool held = false;
    int jobs = 0;

    QCoro::Task<bool> canListPrinters() override { co_return canList; }
    // Each call copies the member as it is then, so a printer pushed between two calls shows up in
    // the second list.
    QCoro::Task<std::vector<PrinterDevice>> listPrinters() override
    {
        std::vector<PrinterDevice> listed = printers; // co_return would move the member out
        co_return listed;
    }
    QCoro::Task<bool> directPrint(PrinterDevice, QByteArray, QPageLayout, QString) override
    {
        if (directFails) {
            // Thrown inside a coroutine, so the error reaches the caller where it awaits the task
            // and not where it makes the call.
            throw std::runtime_error(directFails->toStdString());
        }
        ++jobs;
        co_return true;
    }
    QCoro::Task<bool> showDialog(QByteArray, QPageLayout, QString) override
    {
        if (SignalGate* waitFor = gate) {
            held = true;
            // Only a signal sent after this point wakes the coroutine; one sent earlier is lost.
            // The answer is read after the wait, not before it.
            co_await qCoro(waitFor, &SignalGate::opened);
        }
        co_return dialogAnswer;
    }
};

// The label must exist, as there is no check for null. It suits the line that stands on the card
// from the start; the message line has its own helper.
QString statusLine(QWidget* root) { return root->findChild<QLabel*>(QStringLiteral("receiptPrinterStatus"))->text(); }

// A missing label and an empty one both give an empty text, so comparing with QString() means "no
// message" either way.
QString receiptPanelMessage(QWidget* root)
{
    auto* label = root->findChild<QLabel*>(QStringLiteral("receiptPrinterMessage"));
    return label ? label->text() : QString();
}

// A setup that prints straight to a queue. Here `queue` holds a device path, and `name` is what
// the card shows when that device is not plugged in.
ReceiptPrinterSetup direct(const QString& queue, const QString& name = {})
{
    ReceiptPrinterSetup s;
    s.connection = ReceiptConnection::queue;
    s.queue = queue;
    s.printerName = name;
    return s;
}

} // namespace

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it. The
// object itself lives through the whole run, so whatever a test changes in the members has to be
// replaced by init().
class ReceiptPrinterPanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // A plain member shared by all tests, so init() sets it back to the same moment. The container
    // and the log work with this one clock.
    test::FakeClock m_clock;
    std::shared_ptr<AppDb> m_db;
    std::shared_ptr<HardwareLog> m_log;
    std::shared_ptr<PanelGateway> m_gateway;
    std::shared_ptr<test::RecordingUsbPorts> m_usb;
    // Panels keep working with this container, so it has to outlast the window that holds them.
    std::unique_ptr<ProviderContainer> m_c;
    std::unique_ptr<QWidget> m_window;

    // Waits until the save is done. Called before open(), it makes the card start from a saved
    // setup, with nothing left to save.
    void store(const ReceiptPrinterSetup& setup) { await(m_c->read(receiptPrinterSetupProvider)->save(setup)); }

    // The window owns the panel, so tests need not delete it. One that does so early is fine too,
    // since a deleted child leaves its parent's list.
    ReceiptPrinterPanel* open()
    {
        auto* panel = new ReceiptPrinterPanel(*m_c, m_window.get());
        panel->resize(900, 1200);
        panel->show();
        // A check macro that leaves with a bare return needs a function returning void, hence the
        // lambda. If the fields never come, the failure ends the lambda alone and open() still
        // returns the panel.
        [&] { POS_TRY_VERIFY(panel->findChild<QWidget*>(QStringLiteral("receiptPrinterFields"))); }();
        return panel;
    }
    std::vector<HardwareEventRow> logRows() { return test::loggedRows(*m_log, *m_db); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 1)));
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), m_dir->path(), m_clock);
        // The lambda looks up m_db when the log needs it, so the database has to stay in place
        // until the log has finished writing.
        m_log = std::make_shared<HardwareLog>([this] { return m_db; }, m_clock);
        m_gateway = std::make_shared<PanelGateway>();
        m_usb = std::make_shared<test::RecordingUsbPorts>();
        m_c = std::make_unique<ProviderContainer>();
        m_c->overrideWith(dbProvider, m_db);
        m_c->overrideWith(hardwareLogProvider, m_log);
        // The deleter does nothing because the clock is a member of this test; a normal shared
        // pointer would try to delete it.
        m_c->overrideWith(clockProvider, std::shared_ptr<Clock>(&m_clock, [](Clock*) {}));
        m_c->overrideWith<PrintingGateway>(printingGatewayProvider, m_gateway);
        auto ports = std::make_shared<UsbPrinterPortsNotifier>(m_usb);
        // Asks for the ports before any panel exists. The list may still arrive later, so tests
        // that need it wait for the entries.
        ports->reload();
        m_c->overrideWith(usbPrinterPortsProvider, ports);
        // Printing uses the same log, ports and gateway that the tests hold, which is how they can
        // see the bytes sent and the rows logged.
        test::useReceiptPrinter(*m_c, m_log, m_usb, m_gateway);
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 1200);
        m_window->show();
    }
    // Goes from user to used: the window with its panels, then the container, the log and last the
    // database. Turning this round would leave a panel or a pending log write reaching for
    // something already gone.
    void cleanup()
    {
        m_window.reset();
        // One turn of the event loop lets posted events and deferred deletions run while the
        // container still exists.
        QTest::qWait(0);
        m_c.reset();
        // The spy is set up only while the log is busy. Waiting for an idle signal that has
        // already passed would use up the whole time limit.
        if (m_log->isBusy()) {
            QSignalSpy idle(m_log.get(), &HardwareLog::idle);
            idle.wait(pos::test::kWaitMs);
        }
        m_log.reset();
        m_db.reset();
    }

    // A new till: the defaults can be saved unchanged; the save is logged,
    // said in green, and Save goes off.
    void savesTheDefaultsOfANewTill()
    {
        ReceiptPrinterPanel* panel = open();
        QCOMPARE(statusLine(panel), QStringLiteral("Not set up yet: bills do not print by themselves until it is saved."));
        QVERIFY(buttonNamed(panel, "receiptSave")->isEnabled());
        QVERIFY(buttonNamed(panel, "receiptTestBill")->isEnabled());
        // isVisibleTo() asks whether the button would show if the panel did, so the result does
        // not hang on the window system.
        QVERIFY(!buttonNamed(panel, "receiptOpenDrawerNow")->isVisibleTo(panel));

        QTest::mouseClick(buttonNamed(panel, "receiptSave"), Qt::LeftButton);
        // The expected sentences are built from the default setup's own description, so a changed
        // default does not break this test.
        const QString describe = ReceiptPrinterSetup{}.describe();
        POS_TRY_COMPARE(receiptPanelMessage(panel), QStringLiteral("Saved. Bills now print on ") + describe + QStringLiteral("."));
        QVERIFY(panel->messageOk());
        QCOMPARE(statusLine(panel), QStringLiteral("Now: ") + describe + QStringLiteral(". Saved on this till only."));
        QVERIFY(!buttonNamed(panel, "receiptSave")->isEnabled());
        const auto stored = m_c->read(receiptPrinterSetupProvider)->state().value;
        // The flag tells a stored setup from plain defaults with the same values. A failed save
        // must leave it false, as aFailedSaveIsShownNotLogged() checks.
        QVERIFY(stored && stored->saved);

        const auto rows = logRows();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].device, QStringLiteral("receipt_printer"));
        QCOMPARE(rows[0].action, QStringLiteral("save_setup"));
        QCOMPARE(rows[0].outcome, QStringLiteral("ok"));
        QCOMPARE(rows[0].message, QStringLiteral("Receipt printer saved: ") + describe + QStringLiteral("."));
        QCOMPARE(rows[0].detail, std::optional<QString>(QStringLiteral("Setup: ") + ReceiptPrinterSetup{}.technical()));
    }

    // A change since the save turns Save on; changing it back turns it off.
    void saveFollowsTheDraft()
    {
        // Stores the defaults first; on a new till Save would be on from the start and the test
        // would show nothing.
        store(ReceiptPrinterSetup{});
        ReceiptPrinterPanel* panel = open();
        QVERIFY(!buttonNamed(panel, "receiptSave")->isEnabled());
        // Entries count from 0, so index 1 is two copies and index 0 is one.
        pickSetting(panel, "receiptCopies", 1);
        QCOMPARE(panel->draft()->copies, 2);
        QVERIFY(buttonNamed(panel, "receiptSave")->isEnabled());
        pickSetting(panel, "receiptCopies", 0);
        // Save goes off because the draft equals the saved setup again. It depends on comparing
        // the two, not on whether a field was touched.
        QVERIFY(!buttonNamed(panel, "receiptSave")->isEnabled());
        // After a change, a save, and Save is off again; the draft stays.
        settingSwitch(panel, "receiptBarcode")->click();
        QVERIFY(!panel->draft()->printBarcode);
        QTest::mouseClick(buttonNamed(panel, "receiptSave"), Qt::LeftButton);
        // The stored state and the end of the panel's action are awaited separately, because the
        // state may change while the panel is still busy and its buttons are off.
        POS_TRY_VERIFY(!m_c->read(receiptPrinterSetupProvider)->state().value->printBarcode);
        POS_TRY_VERIFY(!panel->isBusy());
        QVERIFY(!buttonNamed(panel, "receiptSave")->isEnabled());
        QVERIFY(!settingSwitch(panel, "receiptBarcode")->isChecked());
    }

    // Choosing A4 moves a network printer to the driver connection, removes the other two
    // connections and the characters field, and switches the cash drawer off and locks it.
    void a4LeavesOnlyTheDriver()
    {
        ReceiptPrinterSetup s;
        s.connection = ReceiptConnection::network;
        s.host = QStringLiteral("192.168.1.60");
        // On at the start, so that finding the switch off later proves the paper change did it.
        s.openDrawer = true;
        store(s);
        ReceiptPrinterPanel* panel = open();
        QVERIFY(settingSwitch(panel, "receiptOpenDrawer")->isChecked());
        QVERIFY(buttonNamed(panel, "receiptOpenDrawerNow")->isVisibleTo(panel));
        QCOMPARE(settingDropdown(panel, "receiptConnection")->entries().size(), 3);

        pickSetting(panel, "receiptPaper", 2);
        QCOMPARE(panel->draft()->paper, ReceiptPaper::a4);
        QCOMPARE(panel->draft()->connection, ReceiptConnection::system);
        QCOMPARE(settingDropdown(panel, "receiptConnection")->entries(),
            QStringList{QStringLiteral("Through the printer driver (any printer)")});
        QVERIFY(!panel->findChild<QWidget*>(QStringLiteral("receiptChars")));
        QVERIFY(!buttonNamed(panel, "receiptOpenDrawerNow")->isVisibleTo(panel));
        // Looked up again after the change, since a rebuilt form would leave an earlier pointer
        // dangling.
        QAbstractButton* drawer = settingSwitch(panel, "receiptOpenDrawer");
        QVERIFY(!drawer->isChecked());
        QVERIFY(!drawer->isEnabled());
        QVERIFY(panel->findChild<QWidget*>(QStringLiteral("computerPrinterPicker")));
    }

    // 58 mm offers the usual 32, then 42 and 48; a pick sets the draft.
    void charactersPerLine()
    {
        ReceiptPrinterPanel* panel = open();
        pickSetting(panel, "receiptPaper", 0);
        auto* chars = panel->findChild<RangeToggle*>(QStringLiteral("receiptChars"));
        QVERIFY(chars);
        QCOMPARE(chars->selected(), 0);
        // The toggle is one widget with painted segments, so the click has to carry the position
        // of the segment. Segments 0, 1 and 2 stand for 32, 42 and 48 characters.
        QTest::mouseClick(chars, Qt::LeftButton, {}, chars->segmentRect(1).center().toPoint());
        QCOMPARE(panel->draft()->chars, 42);
        // Found again because the pick may have rebuilt the field.
        chars = panel->findChild<RangeToggle*>(QStringLiteral("receiptChars"));
        QCOMPARE(chars->selected(), 1);
        QTest::mouseClick(chars, Qt::LeftButton, {}, chars->segmentRect(2).center().toPoint());
        QCOMPARE(panel->draft()->chars, 48);
        QCOMPARE(panel->draft()->paper, ReceiptPaper::mm58);
    }

    // Without an address nothing can act; the port keeps only 1..65535, and
    // typing keeps the field.
    void networkAddressAndPort()
    {
        ReceiptPrinterPanel* panel = open();
        pickSetting(panel, "receiptConnection", 2);
        QCOMPARE(panel->draft()->connection, ReceiptConnection::network);
        // With a network connection and an empty host all three actions are off. The name is
        // passed to QVERIFY2 so a failure tells which button it was.
        for (const char* name : {"receiptTestBill", "receiptOpenDrawerNow", "receiptSave"}) {
            QVERIFY2(!buttonNamed(panel, name)->isEnabled(), name);
        }
        QLineEdit* host = settingEdit(panel, "receipt-host");
        host->setFocus();
        // Typed with a space at both ends: the draft holds the trimmed address, while the field is
        // still the same object. A rebuilt field would lose focus and cursor after the first key.
        QTest::keyClicks(host, QStringLiteral(" 192.168.1.60 "));
        QCOMPARE(settingEdit(panel, "receipt-host"), host);
        QCOMPARE(panel->draft()->host, QStringLiteral("192.168.1.60"));
        for (const char* name : {"receiptTestBill", "receiptOpenDrawerNow", "receiptSave"}) {
            QVERIFY2(buttonNamed(panel, name)->isEnabled(), name);
        }
        QLineEdit* port = settingEdit(panel, "receipt-port");
        QCOMPARE(port->text(), QStringLiteral("9100"));
        // Each text arrives as one edit, as a paste does.
        const auto type = [port](const QString& text) {
            // Typing 65536 key by key would pass through 6, 65, 655 and 6553, each a valid port,
            // and the draft would follow them. Pasting over the selected text gives one edit.
            QGuiApplication::clipboard()->setText(text);
            port->setFocus();
            port->selectAll();
            QTest::keySequence(port, QKeySequence::Paste);
        };
        // One below the range, one above it and one that is no number. The field keeps what was
        // entered while the draft stays at the last good port, 9100.
        for (const QString& bad : {QStringLiteral("0"), QStringLiteral("65536"), QStringLiteral("abc")}) {
            type(bad);
            QCOMPARE(port->text(), bad);
            QCOMPARE(panel->draft()->port, 9100);
        }
        type(QStringLiteral("515"));
        QCOMPARE(panel->draft()->port, 515);
        QVERIFY(!panel->findChild<ProblemDetails*>());
    }

    // Saved by its device path and now unplugged: listed once, by name.
    void anUnpluggedUsbPrinterIsListedOnce()
    {
        store(direct(QStringLiteral("\\\\?\\usb#vid_0519&pid_2013#7&1b2c"), QStringLiteral("TVS RP 3160")));
        ReceiptPrinterPanel* panel = open();
        auto* picker = panel->findChild<QWidget*>(QStringLiteral("usbPrinterPicker"));
        QVERIFY(picker);
        // Entries come from the USB ports and from the print service, so all three are awaited
        // together. The first half of the condition guards against a dropdown that is not built
        // yet.
        POS_TRY_VERIFY(settingDropdown(picker, "printerPicker") && settingDropdown(picker, "printerPicker")->entries().size() == 3);
        const QStringList entries = settingDropdown(picker, "printerPicker")->entries();
        QCOMPARE(entries,
            (QStringList{QStringLiteral("POS-80, VID_0416 PID_5011 (USB, no driver needed)"), QStringLiteral("Office Laser"),
                QStringLiteral("TVS RP 3160 (not plugged in now)")}));
        QCOMPARE(settingDropdown(picker, "printerPicker")->shownText(), QStringLiteral("TVS RP 3160 (not plugged in now)"));

        // Picking the plugged-in one takes its path and name.
        pickSetting(picker, "printerPicker", 0);
        // The draft takes the bare device name, without the "(USB, no driver needed)" that the
        // list adds.
        QCOMPARE(panel->draft()->queue, QStringLiteral("/dev/usb/lp0"));
        QCOMPARE(panel->draft()->printerName, QStringLiteral("POS-80, VID_0416 PID_5011"));
    }

    // The test bill reaches the printer with the ruler of the chosen width.
    void testBillCarriesTheRuler()
    {
        ReceiptPrinterSetup s = direct(QStringLiteral("/dev/usb/lp0"), QStringLiteral("POS-80"));
        s.chars = 42;
        s.copies = 3;
        store(s);
        ReceiptPrinterPanel* panel = open();
        QTest::mouseClick(buttonNamed(panel, "receiptTestBill"), Qt::LeftButton);
        // The panel turns busy within the click itself, so this wait cannot pass before the action
        // has begun.
        POS_TRY_VERIFY(!panel->isBusy());
        QCOMPARE(receiptPanelMessage(panel),
            QStringLiteral("Test bill sent. The line of digits must fill exactly one line: if it wraps or stops short, change "
                           "\"Characters per line\"."));
        const QByteArray ruler = digitRuler(42).toLatin1();
        QVERIFY(m_usb->written.contains(ruler));
        // With digits counting up by position, the 42nd is 2 and a 43rd would be 3. Finding no
        // ruler followed by 3 shows that the line stops at 42.
        QVERIFY(!m_usb->written.contains(ruler + '3'));
        // One copy, whatever the set-up says.
        QCOMPARE(m_usb->written.count(ruler), 1);
        const auto rows = logRows();
        QCOMPARE(rows.back().action, QStringLiteral("test_bill"));
        QCOMPARE(rows.back().outcome, QStringLiteral("ok"));
    }

    // Without a printer list the bill goes through the dialog, and a dialog answering false counts
    // as the cashier's choice: a green line and a "cancelled" row, not a failure.
    void aCancelledTestBillReadsCancelledInGreen()
    {
        m_gateway->canList = false;
        m_gateway->dialogAnswer = false;
        ReceiptPrinterPanel* panel = open();
        QTest::mouseClick(buttonNamed(panel, "receiptTestBill"), Qt::LeftButton);
        POS_TRY_COMPARE(receiptPanelMessage(panel), QStringLiteral("Cancelled."));
        QVERIFY(panel->messageOk());
        auto* label = panel->findChild<QLabel*>(QStringLiteral("receiptPrinterMessage"));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x10, 0xB9, 0x81));
        QCOMPARE(logRows().back().outcome, QStringLiteral("cancelled"));
        // The next change clears the line.
        pickSetting(panel, "receiptCopies", 1);
        QCOMPARE(receiptPanelMessage(panel), QString());
    }

    // A printer's failure keeps its sentence, in red, with its detail.
    void aPrinterFailureShowsItsDetail()
    {
        // The gateway can still list printers, so the test bill takes the direct path, where this
        // text is thrown.
        m_gateway->directFails = QStringLiteral("spooler stopped");
        ReceiptPrinterPanel* panel = open();
        QTest::mouseClick(buttonNamed(panel, "receiptTestBill"), Qt::LeftButton);
        POS_TRY_VERIFY(!receiptPanelMessage(panel).isEmpty());
        QVERIFY(!panel->messageOk());
        QVERIFY(panel->findChild<ProblemDetails*>());
        QCOMPARE(logRows().back().outcome, QStringLiteral("failed"));
        // The log keeps the very sentence the card shows, so a reported message can be found in
        // the log.
        QCOMPARE(logRows().back().message, receiptPanelMessage(panel));
    }

    // The print service's printers, with the automatic pick; "Look for
    // printers again" reads them anew; a pick sets id and name.
    void computerPrinterPicker()
    {
        m_gateway->printers = {{QStringLiteral("Office Laser"), QStringLiteral("laser"), true},
            {QStringLiteral("Microsoft Print to PDF"), QStringLiteral("pdf"), false}};
        ReceiptPrinterPanel* panel = open();
        auto* picker = panel->findChild<QWidget*>(QStringLiteral("computerPrinterPicker"));
        POS_TRY_VERIFY(settingDropdown(picker, "printerPicker"));
        QCOMPARE(settingDropdown(picker, "printerPicker")->entries(),
            (QStringList{QStringLiteral("Automatic (now Office Laser)"), QStringLiteral("Office Laser"),
                QStringLiteral("Microsoft Print to PDF (saves a file, prints nothing)")}));

        // The fake has changed but the card has not; it learns of the new printer through the
        // refresh click.
        m_gateway->printers.push_back({QStringLiteral("EPSON TM-T82"), QStringLiteral("tm82"), false});
        auto* refresh = picker->findChild<QPushButton*>(QStringLiteral("printerPickerRefresh"));
        QCOMPARE(refresh->toolTip(), QStringLiteral("Look for printers again"));
        QTest::mouseClick(refresh, Qt::LeftButton);
        POS_TRY_COMPARE(settingDropdown(picker, "printerPicker")->entries().size(), 4);
        // The automatic choice moves to the receipt printer although another one held it before.
        // In the list it stands at index 2 of 4, ahead of the last entry, though it was added
        // last.
        QCOMPARE(settingDropdown(picker, "printerPicker")->entries().front(), QStringLiteral("Automatic (now EPSON TM-T82)"));
        QCOMPARE(settingDropdown(picker, "printerPicker")->entries().at(2), QStringLiteral("EPSON TM-T82 (receipt printer)"));

        pickSetting(picker, "printerPicker", 2);
        QCOMPARE(panel->draft()->printerId, QStringLiteral("tm82"));
        QCOMPARE(panel->draft()->printerName, QStringLiteral("EPSON TM-T82"));
        // The pick may have rebuilt the form, so the picker is looked up anew before it is used
        // again.
        picker = panel->findChild<QWidget*>(QStringLiteral("computerPrinterPicker"));
        POS_TRY_VERIFY(settingDropdown(picker, "printerPicker"));
        pickSetting(picker, "printerPicker", 0);
        // Automatic is kept as an empty id and an empty name, so the draft is not tied to the
        // printer that was automatic at that moment.
        QCOMPARE(panel->draft()->printerId, QString());
        QCOMPARE(panel->draft()->printerName, QString());
    }

    // A print service that cannot list printers leaves it to its dialog.
    void aServiceWithoutAListAsksEachTime()
    {
        // Must be set before open(), as the card then decides between a dropdown and the line
        // about the dialog.
        m_gateway->canList = false;
        ReceiptPrinterPanel* panel = open();
        POS_TRY_VERIFY(panel->findChild<QLabel*>(QStringLiteral("printerDialogLine")));
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("printerDialogLine"))->text(),
            QStringLiteral("This device chooses the printer in its own print dialog each time."));
        QVERIFY(!settingDropdown(panel, "printerPicker"));
    }

    // A save that cannot be stored says so in red, logs nothing and leaves
    // the set-up as it was.
    void aFailedSaveIsShownNotLogged()
    {
        // Every attempt to get the database throws, so the save fails while the defaults still
        // show. The override has to come before open().
        auto failing = std::make_shared<ReceiptPrinterSetupNotifier>(
            []() -> std::shared_ptr<AppDb> { throw std::runtime_error("database is locked"); });
        failing->build();
        m_c->overrideWith(receiptPrinterSetupProvider, failing);
        ReceiptPrinterPanel* panel = open();
        QTest::mouseClick(buttonNamed(panel, "receiptSave"), Qt::LeftButton);
        // The card shows a general sentence on its line, without the raw error text; the details
        // widget is checked separately.
        POS_TRY_COMPARE(receiptPanelMessage(panel),
            QStringLiteral("Something went wrong in the till. Copy the details and send them to your developer."));
        QVERIFY(!panel->messageOk());
        QVERIFY(panel->findChild<ProblemDetails*>());
        QVERIFY(!failing->state().value->saved);
        // The log writes to the working m_db and not to the failing one, so no rows means that
        // nothing was logged, not that logging failed.
        QVERIFY(logRows().empty());
    }

    // While an action runs every button is off and Save reads "Working…";
    // closing the screen meanwhile leaves no error behind.
    void closingWhileAnActionRuns()
    {
        // Lives on the stack, so the waiting dialog has to be released before the test ends.
        SignalGate gate;
        m_gateway->canList = false;
        m_gateway->gate = &gate;
        ReceiptPrinterPanel* panel = open();
        QTest::mouseClick(buttonNamed(panel, "receiptTestBill"), Qt::LeftButton);
        QVERIFY(panel->isBusy());
        // The gate may be opened only once the dialog is waiting on it; a signal sent before that
        // would be missed and the action would hang.
        POS_TRY_VERIFY(m_gateway->held);
        QCOMPARE(buttonNamed(panel, "receiptSave")->text(), QStringLiteral("Working…"));
        QVERIFY(!buttonNamed(panel, "receiptSave")->isEnabled());
        QVERIFY(!buttonNamed(panel, "receiptTestBill")->isEnabled());
        // A click on a disabled button does nothing. The single log row at the end shows that no
        // second bill was started.
        QTest::mouseClick(buttonNamed(panel, "receiptTestBill"), Qt::LeftButton);
        // The panel goes while its action is suspended in the dialog. The rest of the action then
        // runs without it and still writes its log row.
        delete panel;
        emit gate.opened();
        POS_TRY_COMPARE(logRows().size(), size_t(1));
        QCOMPARE(logRows().back().action, QStringLiteral("test_bill"));
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
POS_TEST_MAIN(ReceiptPrinterPanelTest)
#include "receipt_printer_panel_test.moc"
