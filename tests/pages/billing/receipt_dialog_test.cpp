/*
 * Opens the receipt dialog against a fresh database, a scripted print gateway and USB ports that
 * record what is written, then checks the paper, the cash drawer, the banner and the device log.
 * The stored printer setup picks the path: a queue connection ends as bytes in the USB recorder,
 * the driver path as a job count in the gateway. A setup has to be saved before the dialog opens,
 * because automatic printing is expected to be over when open() returns. Two tests go below the
 * dialog, one to the banner function and one to the print flow, and the reprint test enters
 * through the bill lookup instead of open().
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/storage/memory_secret_backend.h"
#include "features/navigation/app_route.h"
#include "features/navigation/settings_section.h"
#include "features/receipts/receipt_builder.h"
#include "hardware/log/hardware_log.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/printing_gateway.h"
#include "hardware/printer/receipt_printer_providers.h"
#include "hardware/printer/system_printers_notifier.h"
#include "pages/billing/receipt_dialog.h"
#include "platform/usb_printer_ports.h"
#include "widgets/controls/message_bar.h"
#include "widgets/dialogs/problem_details.h"
#include "widgets/dialogs/receipt_print_flow.h"
#include "widgets/cards/receipt_paper_preview.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/fake_clock.h"
#include "support/logged_rows.h"
#include "support/printer_fakes.h"
#include "support/pending_task.h"
#include "support/recording_usb_ports.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::PendingTask;

namespace {

using test::ScriptedGateway;
using test::RecordingUsbPorts;

// The two routes to a printer: direct becomes a queue connection written through the USB ports,
// driver goes through the print gateway.
enum class Link { direct, driver };
// The expected banner of a table row. The switch in the test turns each value into the exact
// sentence, and none means the banner is hidden.
enum class Banner { none, printed, drawerFailed, noPrinter };

// A driver setup leaves connection, queue and printer name at their defaults. The driver rows
// therefore depend on the default connection being something other than queue.
ReceiptPrinterSetup setupOf(Link link, bool autoPrint, bool drawer, int copies = 1)
{
    ReceiptPrinterSetup s;
    if (link == Link::direct) {
        s.connection = ReceiptConnection::queue;
        s.queue = QStringLiteral("/dev/usb/lp0");
        s.printerName = QStringLiteral("POS-80");
    }
    s.autoPrint = autoPrint;
    s.openDrawer = drawer;
    s.copies = copies;
    return s;
}

// Amounts are in minor units, so pay("cash", 40000) is ₹400.00.
NewPayment pay(const char* method, qint64 amount) { return NewPayment{QString::fromLatin1(method), amount, std::nullopt}; }

// One item at 64000, which is ₹640.00. The payments are not checked against the total here, so
// callers pass amounts that add up to it, such as 40000 + 24000.
NewSale saleOf(QList<NewPayment> payments)
{
    NewSale sale;
    sale.cashierId = QStringLiteral("c1");
    sale.cashierName = QStringLiteral("Asha");
    NewSaleItem item;
    item.variantId = QStringLiteral("v1");
    item.sku = QStringLiteral("TEA-1");
    item.name = QStringLiteral("Tea 1 kg");
    item.quantity = 1;
    item.unitPriceMinor = 64000;
    item.lineTotalMinor = 64000;
    sale.items = {item};
    sale.subtotalMinor = 64000;
    sale.totalMinor = 64000;
    sale.payments = std::move(payments);
    return sale;
}

// Makes a saved sale by hand without touching the database. That is enough for open(), because the
// builder installed in init() works from the sale it is handed. The fixed invoice number comes
// back in the expected log message.
SavedSale savedOf(QList<NewPayment> payments)
{
    SavedSale saved;
    saved.invoiceNumber = QStringLiteral("BLR01-T2/00007");
    saved.createdAt = QDateTime(QDate(2026, 3, 2), QTime(9, 5));
    saved.sale = saleOf(std::move(payments));
    return saved;
}

} // namespace

// The macro specialises a template in the global namespace, so it has to stand outside the
// anonymous namespace that holds the enums. It lets the values travel in a QVariant, which is how
// data table columns are kept.
Q_DECLARE_METATYPE(Link)
Q_DECLARE_METATYPE(Banner)

class ReceiptDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    pos::test::FakeClock m_clock;
    // Held here and handed to the container; the log reaches it through a function that reads this
    // member, so it has to stay set while the log still writes.
    std::shared_ptr<AppDb> m_db;
    std::shared_ptr<HardwareLog> m_log;
    // The test keeps its own pointer so it can change the script, such as a failure or an empty
    // printer list, after the container has been given the gateway.
    std::shared_ptr<ScriptedGateway> m_gateway;
    std::shared_ptr<RecordingUsbPorts> m_usb;
    // Dialogs and print flows are given this container by reference, so it has to outlive them.
    std::unique_ptr<ProviderContainer> m_c;
    // Owns the dialogs as their parent; resetting it destroys one that a failed test left open.
    std::unique_ptr<QWidget> m_parent;

    // Waits for the save to finish, so a dialog opened next finds the setup stored.
    void save(const ReceiptPrinterSetup& setup) { await(m_c->read(receiptPrinterSetupProvider)->save(setup)); }

    // Returns once the dialog reports that it has started. Tests compare job counts and bytes
    // straight after this call, so hasStarted() must not turn true before automatic printing is
    // over.
    ReceiptDialog* open(const SavedSale& sale, std::optional<qint64> cash = std::nullopt, bool reprint = false)
    {
        auto* dialog = new ReceiptDialog(*m_c, sale, cash, reprint, m_parent.get());
        // Qt deletes such a widget later, from the event loop. The pointer may still be asked for
        // isVisible() right after the click that closes the dialog, but not once events have run.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        // QtTest style checks leave their function with a bare return on failure, which does not
        // compile in a function that returns a pointer. The lambda takes that return, so after a
        // timeout the dialog is still handed back.
        [&] { POS_TRY_VERIFY(dialog->hasStarted()); }();
        return dialog;
    }
    // Looks the label up by object name at any depth. The result is used without a null check, so
    // the name has to exist in the dialog.
    static QString text(QWidget* dialog, const char* name) { return dialog->findChild<QLabel*>(name)->text(); }
    // isVisible() is also false when an ancestor is hidden, so this tells what is really on screen
    // and not just the widget's own flag.
    static bool shown(QWidget* dialog, const char* name) { return dialog->findChild<QWidget*>(name)->isVisible(); }
    static QPushButton* button(QWidget* dialog, const char* name) { return dialog->findChild<QPushButton*>(name); }
    // Gives an empty string while the banner is hidden, so text left over in a hidden label does
    // not count as a message.
    static QString banner(QWidget* dialog)
    {
        return shown(dialog, "receiptBanner") ? text(dialog, "receiptBannerMessage") : QString();
    }
    // The drawer pulse has to be the first thing written; a pulse that came after the bill would
    // not count.
    bool kicked() const { return m_usb->written.startsWith(ReceiptPrinter::drawerKick()); }
    // Tells a bill from a lone drawer pulse by length: exactly the pulse's bytes means nothing was
    // printed, anything longer means a bill went out.
    bool printedDirect() const { return m_usb->written.size() > ReceiptPrinter::drawerKick().size(); }
    std::vector<HardwareEventRow> logRows() { return test::loggedRows(*m_log, *m_db); }

private slots:
    // QtTest runs this before each test function and each data row, so no row sees the jobs, bytes
    // or stored setup of another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // One second after the creation time that savedOf() gives its bills.
        m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 1)));
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), m_dir->path(), m_clock);
        // The log gets a function instead of the pointer, so it reads m_db at the moment it needs
        // the database. This is why cleanup() lets the log go idle before it drops m_db.
        m_log = std::make_shared<HardwareLog>([this] { return m_db; }, m_clock);
        m_gateway = std::make_shared<ScriptedGateway>();
        m_usb = std::make_shared<RecordingUsbPorts>();
        m_c = std::make_unique<ProviderContainer>();
        m_c->overrideWith(dbProvider, m_db);
        m_c->overrideWith(hardwareLogProvider, m_log);
        m_c->overrideWith<PrintingGateway>(printingGatewayProvider, m_gateway);
        test::useReceiptPrinter(*m_c, m_log, m_usb, m_gateway);
        // Uses the real buildReceipt() with a fixed seller, so these tests need no terminal row
        // for the shop's name. The coroutine takes its arguments by value, so they live in its
        // frame for as long as the task is kept.
        m_c->overrideWith(receiptBuilderProvider,
            std::make_shared<ReceiptBuilder>([](SavedSale sale, ReceiptBuildOptions options) -> QCoro::Task<ReceiptDoc> {
                ReceiptSeller seller;
                seller.name = QStringLiteral("Anand Stores");
                ReceiptDoc doc = buildReceipt(sale, {}, seller, options);
                co_return doc;
            }));
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(1000, 800);
        // A child widget is never visible while its window is hidden, so the message bar check in
        // the reprint test needs this.
        m_parent->show();
    }
    // Takes things down from the user to the used: dialogs, then the container, then the log, then
    // the database.
    void cleanup()
    {
        m_parent.reset();
        // Runs the event loop once, so that deferred deletions and queued calls finish while the
        // container still exists.
        QTest::qWait(0);
        m_c.reset();
        // Asked first because an idle log would not emit the signal again and the wait would run
        // its full time. Nothing runs the event loop between this check and the spy, so a signal
        // delivered there is not missed.
        if (m_log->isBusy()) {
            QSignalSpy idle(m_log.get(), &HardwareLog::idle);
            idle.wait(pos::test::kWaitMs);
        }
        m_log.reset();
        m_db.reset();
    }

    // What the dialog does by itself after a sale, by setup and payment.
    void printsAndOpensTheDrawerAsTheSetupSays_data()
    {
        // When false the setup is never written. The setup column then only decides which fake is
        // looked at for output.
        QTest::addColumn<bool>("saved");
        QTest::addColumn<ReceiptPrinterSetup>("setup");
        QTest::addColumn<bool>("withCash");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<Banner>("banner");
        const auto direct = [](bool autoPrint, bool drawer) { return setupOf(Link::direct, autoPrint, drawer); };
        const auto driver = [](bool autoPrint, bool drawer) { return setupOf(Link::driver, autoPrint, drawer); };
        // The setup asks for the drawer, but no cash was taken, so it stays shut and only the bill
        // goes out.
        QTest::newRow("auto, drawer, card only") << true << direct(true, true) << false << true << false << Banner::printed;
        // Cash for part of the bill is enough: 40000 in cash and 24000 by card still opens the
        // drawer.
        QTest::newRow("auto, drawer, split with cash") << true << direct(true, true) << true << true << true << Banner::printed;
        // A drawer that opens without a bill is no print, so there is no banner and the button
        // still says "Print".
        QTest::newRow("drawer alone on cash") << true << direct(false, true) << true << false << true << Banner::none;
        // The driver path cannot send the pulse. With no print to report, the banner explains the
        // drawer instead.
        QTest::newRow("drawer alone through the driver")
            << true << driver(false, true) << true << false << false << Banner::drawerFailed;
        QTest::newRow("neither") << true << direct(false, false) << true << false << false << Banner::none;
        // The drawer stays shut here too, but the banner reports the successful print and does not
        // mention the drawer.
        QTest::newRow("auto through the driver, cash") << true << driver(true, true) << true << true << false << Banner::printed;
        // The setup asks for both actions but is not stored, so neither happens, even with cash in
        // the payment.
        QTest::newRow("nothing stored") << false << direct(true, true) << true << false << false << Banner::noPrinter;
    }
    void printsAndOpensTheDrawerAsTheSetupSays()
    {
        QFETCH(bool, saved);
        QFETCH(ReceiptPrinterSetup, setup);
        QFETCH(bool, withCash);
        QFETCH(bool, printed);
        QFETCH(bool, drawer);
        QFETCH(Banner, banner);
        if (saved)
            save(setup);
        const SavedSale sale
            = savedOf(withCash ? QList<NewPayment>{pay("cash", 40000), pay("card", 24000)} : QList<NewPayment>{pay("card", 64000)});
        ReceiptDialog* dialog = open(sale);

        const bool direct = setup.connection == ReceiptConnection::queue;
        // Each path has its own evidence: bytes beyond the pulse for a queue, accepted jobs for
        // the driver.
        QCOMPARE(direct ? printedDirect() : m_gateway->jobs > 0, printed);
        QCOMPARE(kicked(), drawer);
        // Automatic printing must not bring up a print dialog in front of the cashier.
        QCOMPARE(m_gateway->dialogs, 0);
        // kicked() only rules out a leading pulse; this also rules out a bill sent to the USB
        // ports by a driver setup.
        if (!direct)
            QVERIFY(m_usb->written.isEmpty());

        // Read back from the provider because the expected sentence uses the stored setup's own
        // description. The fallback covers a state that holds no value.
        const ReceiptPrinterSetup stored = m_c->read(receiptPrinterSetupProvider)->state().value.value_or(ReceiptPrinterSetup{});
        switch (banner) {
        case Banner::none:
            // The qualified name is needed because the fetched variable banner hides the static
            // method of the same name.
            QCOMPARE(::ReceiptDialogTest::banner(dialog), QString());
            break;
        case Banner::printed:
            QCOMPARE(::ReceiptDialogTest::banner(dialog), QStringLiteral("Printed on ") + stored.describe() + QLatin1Char('.'));
            break;
        case Banner::drawerFailed:
            QCOMPARE(::ReceiptDialogTest::banner(dialog),
                QStringLiteral(
                    "The cash drawer opens through a receipt printer set up as \"Direct\". Set it up in Settings > Devices."));
            // This message is guidance and not a printer fault, so no detail widget may exist, not
            // even a hidden one.
            QVERIFY(!dialog->findChild<ProblemDetails*>());
            break;
        case Banner::noPrinter:
            QCOMPARE(::ReceiptDialogTest::banner(dialog),
                QStringLiteral("No receipt printer is set up on this till yet, so bills do not print by themselves. Set it up "
                               "in Settings > Devices > Receipt printer."));
            break;
        }
        QCOMPARE(button(dialog, "receiptSetUpPrinter")->isVisible(), !saved);
        // The label follows the bill and not the drawer: a row that only opened the drawer still
        // offers "Print".
        QCOMPARE(button(dialog, "receiptPrint")->text(), printed ? QStringLiteral("Print a copy") : QStringLiteral("Print"));
        QCOMPARE(text(dialog, "receiptTitle"), QStringLiteral("Paid ₹640.00"));
        QVERIFY(shown(dialog, "receiptPreview"));
        QVERIFY(!shown(dialog, "receiptLoading"));
    }

    // Without a stored setup Print still prints, with the defaults, and
    // later presses print one copy marked as a reprint.
    void printWithoutAStoredSetupThenACopy()
    {
        ReceiptDialog* dialog = open(savedOf({pay("cash", 64000)}), 100000);
        QCOMPARE(m_gateway->jobs, 0);
        // 100000 handed over less the 64000 total leaves 36000, shown as ₹360.00.
        QCOMPARE(text(dialog, "receiptChange"), QStringLiteral("Change to give: ₹360.00"));
        {
            // The block ends this spy before the dialog it watches is closed, and frees the name
            // for the spy on the second dialog.
            QSignalSpy done(dialog, &ReceiptDialog::printDone);
            QTest::mouseClick(button(dialog, "receiptPrint"), Qt::LeftButton);
            POS_TRY_COMPARE(done.size(), 1); // a fast printer may be done within the click
        }
        QCOMPARE(m_gateway->jobs, 1);
        QCOMPARE(button(dialog, "receiptPrint")->text(), QStringLiteral("Print a copy"));
        // The warning stands in for the print messages until a setup is stored.
        QVERIFY(banner(dialog).startsWith(QStringLiteral("No receipt printer is set up")));
        // The button closes the dialog and leaves two things behind for navigation: the settings
        // section to open and the route to settings.
        QTest::mouseClick(button(dialog, "receiptSetUpPrinter"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(m_c->read(settingsRequestProvider)->state(), std::optional<SettingsSection>(SettingsSection::devices));
        QCOMPARE(m_c->read(appRouteProvider)->state(), AppRoute::settings);

        save(setupOf(Link::driver, true, false, 2));
        // Set back to zero so the counts below belong to the second dialog alone.
        m_gateway->jobs = 0;
        dialog = open(savedOf({pay("cash", 64000)}), 64000);
        // Cash equal to the total leaves no change, so the line is hidden instead of showing
        // ₹0.00.
        QVERIFY(!shown(dialog, "receiptChange"));
        QCOMPARE(m_gateway->jobs, 2); // the setup's copies
        QSignalSpy done(dialog, &ReceiptDialog::printDone);
        QTest::mouseClick(button(dialog, "receiptPrint"), Qt::LeftButton);
        POS_TRY_COMPARE(done.size(), 1); // a fast printer may be done within the click
        // Two automatic copies plus one from the button. A press after the first print ignores the
        // setup's copy count; otherwise this would be 4.
        QCOMPARE(m_gateway->jobs, 3);
        const auto rows = logRows();
        // Earlier prints in this test may have left rows too, so only the newest one is looked at.
        QCOMPARE(rows.back().action, QStringLiteral("reprint"));
        QVERIFY(rows.back().message.startsWith(QStringLiteral("Reprint of bill BLR01-T2/00007 sent to")));
    }

    // Until a setup is stored its warning stands; a failed print says what
    // went wrong and where the printer is set up.
    void bannerRule_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<ReceiptPrintState>("state");
        // Tells a failed print from a bill that could not be built, as both arrive as a state with
        // ok false.
        QTest::addColumn<bool>("fromPrint");
        QTest::addColumn<QString>("message"); // empty: no banner
        const ReceiptPrintState none;
        const ReceiptPrintState busy{.busy = true, .message = QStringLiteral("Printing…"), .detail = {}, .ok = true};
        const ReceiptPrintState printed{.printedOnce = true, .message = QStringLiteral("Printed on POS-80."), .detail = {}, .ok = true};
        const ReceiptPrintState noneConnected{.message = QStringLiteral("No printer is connected to this device."),
            .detail = QStringLiteral("Printers listed: "), .ok = false};
        const ReceiptPrintState saysWhere{
            .message = QStringLiteral("The receipt printer is not set up yet. Open Settings > Devices > Receipt printer."),
            .detail = {}, .ok = false};
        // Taken from the dialog's own constant, so these rows check when the warning is chosen and
        // not how it is worded.
        const QString warning = receipt_dialog_text::noPrinter;
        QTest::newRow("stored, nothing yet") << true << none << true << QString();
        QTest::newRow("stored, printed") << true << printed << true << "Printed on POS-80.";
        // With a setup stored the failure stands alone; the pointer to the settings is added only
        // when none is stored.
        QTest::newRow("stored, failed") << true << noneConnected << true << "No printer is connected to this device.";
        QTest::newRow("none stored, nothing yet") << false << none << true << warning;
        QTest::newRow("none stored, printing") << false << busy << true << warning;
        QTest::newRow("none stored, printed") << false << printed << true << warning;
        QTest::newRow("none stored, failed")
            << false << noneConnected << true
            << "No printer is connected to this device. No receipt printer is set up on this till: set it up in Settings > "
               "Devices > Receipt printer.";
        // This failure already names the settings page, so the pointer is not added a second time.
        QTest::newRow("none stored, failure says where") << false << saysWhere << true << *saysWhere.message;
        // The same state as in the failed print row, but it did not come from a print, so the
        // plain warning is kept.
        QTest::newRow("none stored, bill not built") << false << noneConnected << false << warning;
    }
    void bannerRule()
    {
        QFETCH(bool, saved);
        QFETCH(ReceiptPrintState, state);
        QFETCH(bool, fromPrint);
        QFETCH(QString, message);
        // Calls the rule directly without a dialog. No view means no banner, which the table
        // writes as an empty string.
        const std::optional<ReceiptBannerView> view = receiptBannerView(saved, state, fromPrint);
        QCOMPARE(view ? view->message : QString(), message);
    }

    // Print on a till with no receipt printer set up and none connected says
    // so, and where to set it up; Print stays for another try.
    void printWithNoPrinterAnywhereSaysWhereToSetItUp()
    {
        m_gateway->printers.clear();
        // No setup is stored, so opening prints nothing and the first attempt is the click below.
        ReceiptDialog* dialog = open(savedOf({pay("card", 64000)}));
        QSignalSpy done(dialog, &ReceiptDialog::printDone);
        QTest::mouseClick(button(dialog, "receiptPrint"), Qt::LeftButton);
        POS_TRY_COMPARE(done.size(), 1); // a fast printer may be done within the click
        QCOMPARE(banner(dialog),
            QStringLiteral("No printer is connected to this device. No receipt printer is set up on this till: set it up in "
                           "Settings > Devices > Receipt printer."));
        QVERIFY(dialog->findChild<ProblemDetails*>(QStringLiteral("receiptBannerDetail")));
        QVERIFY(button(dialog, "receiptSetUpPrinter")->isVisible());
        QVERIFY(button(dialog, "receiptPrint")->isEnabled());
        QCOMPARE(m_gateway->jobs, 0);
    }

    // A failed print shows the sentence with its detail and the pointer to
    // the device log, and Print stays for another try; a closed print
    // dialog is "Printing cancelled.".
    void aFailedPrintShowsItsDetailAndCanBeRetried()
    {
        save(setupOf(Link::driver, true, false));
        // Has to be set before the dialog opens, because the automatic print during opening is the
        // attempt that fails.
        m_gateway->directFails = QStringLiteral("paper jam");
        ReceiptDialog* dialog = open(savedOf({pay("card", 64000)}));
        QCOMPARE(banner(dialog), QStringLiteral("The printer did not accept the bill."));
        auto* details = dialog->findChild<ProblemDetails*>(QStringLiteral("receiptBannerDetail"));
        QVERIFY(details && details->isVisible());
        QCOMPARE(text(dialog, "receiptBannerLog"), QStringLiteral("Also saved in the device log: Settings > Devices."));
        QVERIFY(button(dialog, "receiptPrint")->isEnabled());
        // A failed attempt does not count as printed, so the next press is still the first print
        // and not a copy.
        QCOMPARE(button(dialog, "receiptPrint")->text(), QStringLiteral("Print"));

        // When the printers cannot be listed the print goes through the print dialog, and the
        // answer false stands for the user closing it.
        m_gateway->canList = false;
        m_gateway->dialogAnswer = false;
        QSignalSpy done(dialog, &ReceiptDialog::printDone);
        QTest::mouseClick(button(dialog, "receiptPrint"), Qt::LeftButton);
        POS_TRY_COMPARE(done.size(), 1); // a fast printer may be done within the click
        QCOMPARE(banner(dialog), QStringLiteral("Printing cancelled."));
        // findChild() also finds hidden widgets, so the detail of the earlier failure must be gone
        // and not just out of sight.
        QVERIFY(!dialog->findChild<ProblemDetails*>());
        QVERIFY(!dialog->printedOnce());

        m_gateway->canList = true;
        m_gateway->directFails.reset();
        QTest::mouseClick(button(dialog, "receiptPrint"), Qt::LeftButton);
        // The spy has counted since the cancelled attempt, which also ended in printDone, so this
        // success is the second signal.
        POS_TRY_COMPARE(done.size(), 2); // a fast printer may be done within the click
        QVERIFY(banner(dialog).startsWith(QStringLiteral("Printed on ")));
        // Only the accepted print is counted; the paper jam and the cancelled dialog added no job.
        QCOMPARE(m_gateway->jobs, 1);
    }

    // The flow without the dialog, as another screen reprints a bill: one
    // copy marked as a reprint, its outcome in the state.
    void theFlowPrintsWithoutTheDialog()
    {
        save(setupOf(Link::driver, true, false, 2));
        // Passing true makes this a reprint: one job goes out although the setup asks for two
        // copies, and the log row says "reprint".
        ReceiptPrintFlow flow(*m_c, true);
        QSignalSpy done(&flow, &ReceiptPrintFlow::attemptDone);
        const ReceiptDoc doc = buildReceipt(savedOf({pay("cash", 64000)}), {}, ReceiptSeller{}, {});
        flow.print(doc);
        POS_TRY_COMPARE(done.size(), 1);
        QCOMPARE(m_gateway->jobs, 1);
        QVERIFY(flow.state().printedOnce);
        QVERIFY(!flow.state().busy);
        QVERIFY(flow.state().ok);
        QVERIFY(flow.state().message->startsWith(QStringLiteral("Printed on ")));
        QCOMPARE(logRows().back().action, QStringLiteral("reprint"));
    }

    // A bill that cannot be built keeps the ring and Print off; Close closes.
    void anUnbuiltBillCannotBePrinted()
    {
        // Replaces the builder from init(), before the dialog asks for a bill.
        m_c->overrideWith(receiptBuilderProvider,
            std::make_shared<ReceiptBuilder>([](SavedSale, ReceiptBuildOptions) -> QCoro::Task<ReceiptDoc> {
                throw std::runtime_error("catalog gone");
                // Never reached, but the co_return makes the lambda a coroutine. The exception is
                // then kept in the task and comes out where the dialog awaits it, not from the
                // call itself.
                co_return ReceiptDoc{};
            }));
        // Asks for printing and the drawer, and the bill is paid in cash, so the empty USB record
        // below shows that a failed build stops both.
        save(setupOf(Link::direct, true, true));
        ReceiptDialog* dialog = open(savedOf({pay("cash", 64000)}));
        QVERIFY(shown(dialog, "receiptLoading"));
        QVERIFY(!button(dialog, "receiptPrint")->isEnabled());
        QVERIFY(m_usb->written.isEmpty());
        QTest::mouseClick(button(dialog, "receiptClose"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    }

    // A reprint never prints or opens the drawer by itself, shows no change
    // and prints one copy marked as a reprint from the first press.
    void aReprintIsLookedUpAndPrintsOneCopy()
    {
        // Everything a reprint has to ignore is switched on: automatic printing, the drawer and a
        // second copy.
        save(setupOf(Link::direct, true, true, 2));
        TerminalInfo info;
        info.terminalId = QStringLiteral("t1");
        info.code = QStringLiteral("BLR01-T2");
        info.branchCode = QStringLiteral("BLR01");
        info.tenantName = QStringLiteral("Anand");
        info.branchName = QStringLiteral("MG Road");
        await(m_db->saveTerminal(info, QStringLiteral("install-1"), m_clock.now(), m_clock.now()));
        // The lookup goes through the database, so this test needs a stored terminal and a stored
        // sale instead of savedOf().
        const SavedSale saved = await(m_db->saveSale(saleOf({pay("cash", 64000)})));

        // Only one sale has been saved and this is not its number. The task ends by itself with a
        // message bar and never makes a dialog.
        PendingTask<void> missing(showBillReprint(m_parent.get(), *m_c, QStringLiteral("BLR01-T2/00999")));
        QVERIFY(missing.wait(pos::test::kWaitMs));
        QVERIFY(!m_parent->findChild<ReceiptDialog*>());
        auto* bar = m_parent->findChild<MessageBar*>(QStringLiteral("messageBar"));
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->text(), QStringLiteral("Bill BLR01-T2/00999 is not on this till."));

        // This task lasts until the dialog is closed, so it is only started here and waited for
        // after the click on Close.
        PendingTask<void> reprint(showBillReprint(m_parent.get(), *m_c, saved.invoiceNumber));
        POS_TRY_VERIFY(m_parent->findChild<ReceiptDialog*>());
        auto* dialog = m_parent->findChild<ReceiptDialog*>();
        POS_TRY_VERIFY(dialog->hasStarted());
        QVERIFY(m_usb->written.isEmpty());
        QCOMPARE(text(dialog, "receiptTitle"), QStringLiteral("Bill ") + saved.invoiceNumber);
        QVERIFY(!shown(dialog, "receiptChange"));
        QCOMPARE(button(dialog, "receiptPrint")->text(), QStringLiteral("Print a copy"));
        QCOMPARE(button(dialog, "receiptClose")->text(), QStringLiteral("Close"));

        QSignalSpy done(dialog, &ReceiptDialog::printDone);
        QTest::mouseClick(button(dialog, "receiptPrint"), Qt::LeftButton);
        // A fast printer may be done within the click.
        POS_TRY_COMPARE(done.size(), 1);
        // The bill was paid in cash and the setup opens the drawer, yet the recorded bytes must
        // not start with the pulse.
        QVERIFY(!kicked());
        const auto rows = logRows();
        // One print gives one row, and the lookup that found no bill logged nothing.
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows.back().action, QStringLiteral("reprint"));
        // One copy, not the setup's two.
        QCOMPARE(rows.back().message, QStringLiteral("Reprint of bill ") + saved.invoiceNumber + QStringLiteral(" sent to ")
                + m_c->read(receiptPrinterSetupProvider)->state().value->describe() + QLatin1Char('.'));

        QTest::mouseClick(button(dialog, "receiptClose"), Qt::LeftButton);
        QVERIFY(reprint.wait(pos::test::kWaitMs));
    }
};

POS_TEST_MAIN(ReceiptDialogTest)
#include "receipt_dialog_test.moc"
