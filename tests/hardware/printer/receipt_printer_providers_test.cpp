/*
 * Runs the receipt printer's providers against a real encrypted database in a temporary directory,
 * with a fake clock and an idle printing gateway. Each test gets a fresh container, stores what it
 * needs and waits for the asynchronous notifiers to load before it acts. The tests cover a changed
 * set-up reaching the printer, a bill taking its shop block from the stored terminal, and broken
 * branch details stopping a bill with a message and a device log row.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/storage/memory_secret_backend.h"
#include "features/receipts/receipt_exception.h"
#include "features/receipts/receipt_seller_notifier.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/receipt_printer_providers.h"
#include "hardware/printer/system_printers_notifier.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/db_support.h"
#include "support/fake_clock.h"
#include "support/printer_fakes.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;

namespace {

using test::IdleGateway;

// One item at 10000 minor units, saved under the bill number that the error messages below quote.
SavedSale sale()
{
    SavedSale s;
    s.invoiceNumber = QStringLiteral("T1-000007");
    s.createdAt = QDateTime(QDate(2026, 3, 2), QTime(9, 5));
    NewSaleItem item;
    item.variantId = QStringLiteral("v1");
    item.name = QStringLiteral("Tea");
    item.quantity = 1;
    item.unitPriceMinor = 10000;
    s.sale.items = {item};
    return s;
}

} // namespace

class ReceiptPrinterProvidersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    pos::test::FakeClock m_clock;
    std::shared_ptr<AppDb> m_db;
    std::shared_ptr<HardwareLog> m_log;
    std::unique_ptr<ProviderContainer> m_c;

    // Registers the terminal as the database would hold it. A non-empty branchJson then replaces
    // the stored branch text, so a test can plant content that the typed TerminalInfo could not
    // express. The tests call it before they first read the seller provider, so the notifier loads
    // the final row.
    void pair(const QString& branchJson)
    {
        TerminalInfo info;
        info.terminalId = QStringLiteral("t1");
        info.tenantName = QStringLiteral("Anand");
        info.legalName = QStringLiteral("Anand Stores");
        info.branchName = QStringLiteral("MG Road");
        info.branch.city = QStringLiteral("Bengaluru");
        await(m_db->saveTerminal(info, QStringLiteral("install-1"), m_clock.now(), m_clock.now()));
        if (!branchJson.isEmpty()) {
            test::runNow(*m_db, [branchJson](Connection& c) {
                // No WHERE is needed: each test starts with a new database and saves one terminal.
                c.execute(QStringLiteral("UPDATE terminal_config SET branch_json = ?"), {branchJson});
            });
        }
    }

private slots:
    // Overrides go in before a test reads any provider, so whatever is built from the container
    // uses the test's database, log and gateway.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 1)));
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), m_dir->path(), m_clock);
        // The log asks for the database through the callback when it needs it, so m_db has to stay
        // set for as long as the log may still write.
        m_log = std::make_shared<HardwareLog>([this] { return m_db; }, m_clock);
        m_c = std::make_unique<ProviderContainer>();
        m_c->overrideWith(dbProvider, m_db);
        m_c->overrideWith(hardwareLogProvider, m_log);
        m_c->overrideWith<PrintingGateway>(printingGatewayProvider, std::make_shared<IdleGateway>());
    }
    void cleanup()
    {
        // Torn down from the users to what they use: the container first, then the log once its
        // pending writes are done, then the database. The directory stays until the next init
        // replaces it, after the database has been let go.
        m_c.reset();
        if (m_log->isBusy()) {
            QSignalSpy idle(m_log.get(), &HardwareLog::idle);
            idle.wait(pos::test::kWaitMs);
        }
        m_log.reset();
        m_db.reset();
    }

    void aChangedSetupGivesANewPrinter()
    {
        auto printers = m_c->read(receiptPrinterProvider);
        QVERIFY(printers->printer());
        // Waits for the stored set-up to load before remembering the printer. Otherwise the load
        // itself could replace the printer and the comparison below would prove nothing about
        // saving.
        POS_TRY_VERIFY(m_c->read(receiptPrinterSetupProvider)->state().hasValue());
        const auto before = printers->printer();

        ReceiptPrinterSetup net;
        net.connection = ReceiptConnection::network;
        net.host = QStringLiteral("10.0.0.9");
        await(m_c->read(receiptPrinterSetupProvider)->save(net));
        QVERIFY(printers->printer() != before);
        QCOMPARE(printers->printer()->setup().host, QStringLiteral("10.0.0.9"));
        QVERIFY(printers->printer()->setup().saved);
    }

    // A bill is made with the shop block and the options it was given.
    void aBillCarriesTheShopAndItsOptions()
    {
        pair(QString());
        auto seller = m_c->read(receiptSellerProvider);
        // The shop goes by its legal name, not the tenant name "Anand". Waiting for it makes sure
        // the seller block is loaded before a bill is built.
        POS_TRY_COMPARE(seller->state().seller.name, QStringLiteral("Anand Stores"));

        const ReceiptBuilder build = *m_c->read(receiptBuilderProvider);
        const ReceiptDoc doc = await(build(sale(), {.cashTenderedMinor = 20000}));
        QCOMPARE(doc.billNo, QStringLiteral("T1-000007"));
        QCOMPARE(doc.seller.name, QStringLiteral("Anand Stores"));
        // The terminal was saved with a city and no other address part, so the block has a single
        // line.
        QCOMPARE(doc.seller.addressLines, QStringList{"Bengaluru"});
        QCOMPARE(doc.cashTenderedMinor, std::optional<qint64>(20000));
        QVERIFY(!doc.rebuilt);
        QVERIFY(await(build(sale(), {.rebuilt = true})).rebuilt);
        // A bill that succeeds leaves no row in the device log.
        QVERIFY(await(m_db->hardwareEventsNow()).empty());
    }

    // Without its branch details a registered shop's bill would go out as a
    // plain invoice without its GSTIN: no bill is made, the cashier gets a
    // sentence and the device log a row, for a sale and a reprint alike.
    void unreadableBranchDetailsStopTheBill_data()
    {
        QTest::addColumn<QString>("branchJson");
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<QString>("action");
        // The text breaks off after "city":, so it is not JSON. The next row is valid JSON of the
        // wrong shape. Both contain a GSTIN, which must not be picked out of unreadable details.
        QTest::newRow("not JSON, after a sale") << R"({"gstin":"29AABCA1234F1Z5","city":)" << false << "print";
        QTest::newRow("an array, a reprint") << R"(["29AABCA1234F1Z5"])" << true << "reprint";
    }
    void unreadableBranchDetailsStopTheBill()
    {
        QFETCH(QString, branchJson);
        QFETCH(bool, rebuilt);
        QFETCH(QString, action);
        pair(branchJson);
        auto seller = m_c->read(receiptSellerProvider);
        // The problem has to be known before building, as the builder relies on what the seller
        // notifier has loaded.
        POS_TRY_VERIFY(seller->state().problem.has_value());

        const ReceiptBuilder build = *m_c->read(receiptBuilderProvider);
        const QString message = QStringLiteral(
            "Bill T1-000007 cannot be printed: this till could not read the shop's address and GST details. The sale is "
            "saved. Let the till sync with the office, then print the bill again.");
        try {
            await(build(sale(), {.rebuilt = rebuilt}));
            QFAIL("a bill was made without the shop's details");
        } catch (const ReceiptException& e) {
            QCOMPARE(e.message(), message);
            QVERIFY2(e.detail().startsWith(QStringLiteral("Branch details of the terminal row: ")), qPrintable(e.detail()));
        }

        // The row is written in the background. The busy check comes first because an idle signal
        // sent before the spy existed would never arrive, and the wait would time out.
        if (m_log->isBusy()) {
            QSignalSpy idle(m_log.get(), &HardwareLog::idle);
            QVERIFY(idle.wait(pos::test::kWaitMs));
        }
        const auto rows = await(m_db->hardwareEventsNow());
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows[0].device, QStringLiteral("receipt_printer"));
        QCOMPARE(rows[0].action, action);
        QCOMPARE(rows[0].outcome, QStringLiteral("failed"));
        // The log keeps the same sentence the cashier sees, and the technical cause goes into the
        // detail.
        QCOMPARE(rows[0].message, message);
        QVERIFY(rows[0].detail && rows[0].detail->contains(QStringLiteral("BranchDetails")));
    }
};

POS_TEST_MAIN(ReceiptPrinterProvidersTest)
#include "receipt_printer_providers_test.moc"
