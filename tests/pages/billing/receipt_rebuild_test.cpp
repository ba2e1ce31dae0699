/*
 * Saves a credit sale in a temporary database, asks for it again by invoice number and follows it
 * through the dialog to the recorded printer bytes and the device log. pair() has to come first:
 * it registers the till, can damage the stored branch details, stores a direct printer and waits
 * until the shop block has been read. reprint() then starts the lookup and keeps its task, which
 * lasts until the dialog is closed. The tests therefore end by pressing Close and waiting for that
 * task, and cleanup() does the same job for a test that stopped early.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/storage/memory_secret_backend.h"
#include "features/receipts/receipt_seller_notifier.h"
#include "hardware/log/hardware_log.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/printing_gateway.h"
#include "hardware/printer/receipt_printer_providers.h"
#include "hardware/printer/system_printers_notifier.h"
#include "pages/billing/receipt_dialog.h"
#include "platform/usb_printer_ports.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/db_support.h"
#include "support/escpos_text.h"
#include "support/fake_clock.h"
#include "support/logged_rows.h"
#include "support/printer_fakes.h"
#include "support/pending_task.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::PendingTask;

namespace {

using test::IdleGateway;
using test::RecordingUsbPorts;

// A bill of 118.00 put on a business account with 30 days' credit.
NewSale creditSale()
{
    NewSale sale;
    sale.cashierId = QStringLiteral("c1");
    sale.cashierName = QStringLiteral("Asha");
    NewSaleItem item;
    item.variantId = QStringLiteral("v1");
    item.sku = QStringLiteral("TEA-1");
    item.name = QStringLiteral("Tea 1 kg");
    item.quantity = 1;
    item.unitPriceMinor = 11800;
    // 1800 basis points are 18%. The price includes the tax: 10000 before tax plus 1800 gives
    // 11800.
    item.taxRateBps = 1800;
    item.taxMinor = 1800;
    item.lineTotalMinor = 11800;
    sale.items = {item};
    sale.subtotalMinor = 11800;
    sale.taxMinor = 1800;
    sale.totalMinor = 11800;
    // The last value is the 30 credit days. They are in the sale handed to saveSale(), so a
    // missing due date later comes from the lookup and not from this data.
    sale.account = SaleAccount{
        QStringLiteral("acct-3"), QStringLiteral("Kaveri Traders"), QStringLiteral("29ABCDE1234F1Z5"), std::nullopt, 30};
    // The whole total is on account, so the bill has no cash or card part.
    sale.payments = {NewPayment{QStringLiteral("on_account"), 11800, std::nullopt}};
    return sale;
}

} // namespace

// Bills rebuilt from the database for the receipt dialog, with the real bill
// builder and shop block: what a reprint states, and a shop block that
// cannot be read.
class ReceiptRebuildTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    pos::test::FakeClock m_clock;
    std::shared_ptr<AppDb> m_db;
    std::shared_ptr<HardwareLog> m_log;
    std::shared_ptr<RecordingUsbPorts> m_usb;
    std::unique_ptr<ProviderContainer> m_c;
    std::unique_ptr<QWidget> m_parent;
    // The running lookup. It is a member and not a local so that cleanup() can still finish it
    // when a check ends the test early.
    std::unique_ptr<PendingTask<void>> m_shown;

    // Without an argument the branch details stay as saveTerminal() wrote them; with one they are
    // replaced by that raw text.
    void pair(const std::optional<QString>& branchJson = std::nullopt)
    {
        TerminalInfo info;
        info.terminalId = QStringLiteral("t1");
        info.code = QStringLiteral("BLR01-T2");
        info.branchCode = QStringLiteral("BLR01");
        info.tenantName = QStringLiteral("Anand");
        info.branchName = QStringLiteral("MG Road");
        info.branch.gstin = QStringLiteral("29AABCA1234F1Z5");
        info.branch.state = QStringLiteral("Karnataka");
        await(m_db->saveTerminal(info, QStringLiteral("install-1"), m_clock.now(), m_clock.now()));
        if (branchJson) {
            // Runs after saveTerminal(), which would otherwise write readable details over it. The
            // text is copied into the lambda, and the update has no condition, so it applies to
            // every row of the table.
            test::runNow(*m_db, [json = *branchJson](Connection& c) {
                c.execute(QStringLiteral("UPDATE terminal_config SET branch_json = ?"), {json});
            });
        }
        ReceiptPrinterSetup setup;
        setup.connection = ReceiptConnection::queue;
        setup.queue = QStringLiteral("/dev/usb/lp0");
        setup.printerName = QStringLiteral("POS-80");
        await(m_c->read(receiptPrinterSetupProvider)->save(setup));
        // The till has read its terminal row long before any bill.
        const auto seller = m_c->read(receiptSellerProvider);
        // Waits for either outcome: a problem when the details are unreadable, the name "Anand"
        // when they are fine. A bill asked for earlier could meet a shop block that is still
        // loading.
        POS_TRY_VERIFY(seller->state().problem || seller->state().seller.name == QStringLiteral("Anand"));
    }
    // Starts the lookup and returns the dialog once it has started, or null if none appears in
    // time.
    ReceiptDialog* reprint(const QString& number)
    {
        m_shown = std::make_unique<PendingTask<void>>(showBillReprint(m_parent.get(), *m_c, number));
        ReceiptDialog* dialog = nullptr;
        // The checks return without a value on failure, so they sit in a lambda that sets the
        // pointer by reference.
        [&] {
            POS_TRY_VERIFY(m_parent->findChild<ReceiptDialog*>());
            dialog = m_parent->findChild<ReceiptDialog*>();
            POS_TRY_VERIFY(dialog->hasStarted());
        }();
        return dialog;
    }
    std::vector<HardwareEventRow> logRows() { return test::loggedRows(*m_log, *m_db); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 1)));
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), m_dir->path(), m_clock);
        m_log = std::make_shared<HardwareLog>([this] { return m_db; }, m_clock);
        m_usb = std::make_shared<RecordingUsbPorts>();
        m_c = std::make_unique<ProviderContainer>();
        m_c->overrideWith(dbProvider, m_db);
        m_c->overrideWith(hardwareLogProvider, m_log);
        // The bills here go out over the USB ports, so the gateway only has to be present. The
        // receipt builder is left alone so that the real one runs.
        m_c->overrideWith<PrintingGateway>(printingGatewayProvider, std::make_shared<IdleGateway>());
        test::useReceiptPrinter(*m_c, m_log, m_usb, std::make_shared<IdleGateway>());
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(1000, 800);
        m_parent->show();
    }
    void cleanup()
    {
        // Destroying the parent also destroys an open dialog, which the kept task is waiting on.
        m_parent.reset();
        if (m_shown)
            m_shown->wait();
        // The task was given the container by reference, so it is released before the container
        // is.
        m_shown.reset();
        QTest::qWait(0);
        m_c.reset();
        // An idle log would send no signal to wait for. A busy one still needs the database, so
        // both are kept until it is done.
        if (m_log->isBusy()) {
            QSignalSpy idle(m_log.get(), &HardwareLog::idle);
            idle.wait(pos::test::kWaitMs);
        }
        m_log.reset();
        m_db.reset();
    }

    // The database keeps no credit days, so a credit bill looked up again
    // states the amount on account and no due date: the bill's own date
    // would be wrong.
    void aReprintedCreditBillStatesNoDueDate()
    {
        pair();
        const SavedSale saved = await(m_db->saveSale(creditSale()));
        ReceiptDialog* dialog = reprint(saved.invoiceNumber);
        // Checked before the lines below dereference the document.
        QVERIFY(dialog->document());
        QVERIFY(dialog->document()->rebuilt);
        QCOMPARE(dialog->document()->dueDate, std::optional<QDateTime>());

        QSignalSpy done(dialog, &ReceiptDialog::printDone);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("receiptPrint")), Qt::LeftButton);
        POS_TRY_COMPARE(done.size(), 1);
        const QString printed = pos::test::escposLines(m_usb->written).join(u'\n');
        // The line break in the expected text is part of the check: the line has to end after the
        // amount 11800, printed as 118.00, with nothing about a date behind it.
        QVERIFY2(printed.contains(QStringLiteral("LB.|On account: Rs. 118.00\n")), qPrintable(printed));
        // Searches the whole bill, so a due date on a line of its own would be caught too.
        QVERIFY2(!printed.contains(QStringLiteral("due")), qPrintable(printed));

        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("receiptClose")), Qt::LeftButton);
        QVERIFY(m_shown->wait());
    }

    // Without its branch details a registered shop's bill would go out as a
    // plain "INVOICE" without its GSTIN: the dialog shows why there is no
    // bill, Print stays off and the device log has the row.
    void unreadableBranchDetailsMakeNoBill()
    {
        // The text breaks off after "state":, so it does not parse. The GSTIN in front of the
        // break could be read, but no bill may be made from half the details.
        pair(QStringLiteral(R"({"gstin":"29AABCA1234F1Z5","state":)"));
        const SavedSale saved = await(m_db->saveSale(creditSale()));
        ReceiptDialog* dialog = reprint(saved.invoiceNumber);
        QVERIFY(!dialog->document());
        // The same sentence is expected in the banner and in the log row, so what the cashier
        // reads can be found again in the device log.
        const QString message = QStringLiteral("Bill ") + saved.invoiceNumber
            + QStringLiteral(" cannot be printed: this till could not read the shop's address and GST details. The sale is "
                             "saved. Let the till sync with the office, then print the bill again.");
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("receiptBannerMessage"))->text(), message);
        QVERIFY(dialog->findChild<QWidget*>(QStringLiteral("receiptBanner"))->isVisible());
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("receiptPrint"))->isEnabled());
        // Nothing at all was sent, not even printer setup bytes.
        QVERIFY(m_usb->written.isEmpty());
        const auto rows = logRows();
        // The refusal is logged once although no print was tried, as a reprint that failed.
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].action, QStringLiteral("reprint"));
        QCOMPARE(rows[0].outcome, QStringLiteral("failed"));
        QCOMPARE(rows[0].message, message);

        // Close still works without a bill, and it is what lets the lookup task end.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("receiptClose")), Qt::LeftButton);
        QVERIFY(m_shown->wait());
    }
};

// Builds the main function that runs this class as its own test program.
POS_TEST_MAIN(ReceiptRebuildTest)
#include "receipt_rebuild_test.moc"
