/*
 * Follows a receipt from ReceiptPrinter::print() to the place where it leaves the program, and
 * checks the row each attempt adds to the hardware log. Direct connections end in a TCP listener
 * or a recording USB port and carry one ESC/POS stream, while the system connection hands PDFs to
 * a scripted print service. The last test repeats both ways through a private CUPS server. Fixture
 * members are rebuilt before each test or data row, and the printer() helper ties them to the
 * setup under test. The log writes in the background, so its rows are read through rows() or
 * onlyRow(), which wait until it is idle.
 */
#include "core/db/app_db.h"
#include "core/providers/notifier.h"
#include "core/storage/memory_secret_backend.h"
#include "features/receipts/receipt_layout.h"
#include "hardware/log/hardware_log.h"
#include "hardware/printer/escpos.h"
#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "hardware/printer/receipt_printer.h"
#include "hardware/printer/system_printing_gateway.h"
#include "hardware/transport/network_transport.h"
#include "hardware/transport/queue_transport.h"
#include "hardware/transport/usb_port_transport.h"
#include "platform/cups_print_service.h"
#include "platform/cups_spooler.h"
#include "platform/usb_printer_ports.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/cupsd_fixture.h"
#include "support/escpos_text.h"
#include "support/fake_clock.h"
#include "support/pending_task.h"
#include "support/raw_port_listener.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::CupsdFixture;
using pos::test::RawPortListener;
using pos::test::failureOf;

namespace {

// A print service scripted per test; keeps what it was asked.
class ReceiptPrinterScriptedGateway final : public PrintingGateway {
public:
    // When false, the printer cannot be chosen from a list and the job has to go through
    // showDialog().
    bool canList = true;
    // The first text is the name shown to people and the second the id that a setup stores and
    // that jobs records.
    std::vector<PrinterDevice> printers{{"POS-80", "pos80", true}};
    std::optional<QString> listingFails;
    QList<bool> directAnswers; // one per job; missing answers are true
    std::optional<QString> directFails; // thrown by the job after the answers run out
    bool dialogAnswer = true;

    int dialogs = 0;
    QList<QString> jobs; // printer id per direct job
    // Direct jobs and the dialog share these three fields, and each call overwrites them, so they
    // describe the latest call only.
    QByteArray lastPdf;
    QPageLayout lastFormat;
    QString lastName;

    QCoro::Task<bool> canListPrinters() override { co_return canList; }
    QCoro::Task<std::vector<PrinterDevice>> listPrinters() override
    {
        // Thrown inside a coroutine, so the error surfaces when the caller awaits the list and not
        // at the call itself.
        if (listingFails)
            throw std::runtime_error(listingFails->toStdString());
        co_return printers;
    }
    QCoro::Task<bool> directPrint(PrinterDevice printer, QByteArray pdf, QPageLayout format, QString name) override
    {
        // Recorded before the answer is decided, so refused and failing jobs count as well. Tests
        // rely on this to see that no further copy was sent.
        jobs << printer.id;
        lastPdf = pdf;
        lastFormat = format;
        lastName = name;
        // The job was just added, so the size is its number counted from 1. With the answers
        // {true, false}, job 2 reads index 1 and is refused. With {true} alone, job 2 runs past
        // the list and throws if directFails is set, or else succeeds.
        if (jobs.size() <= directAnswers.size())
            co_return directAnswers[jobs.size() - 1];
        if (directFails)
            throw std::runtime_error(directFails->toStdString());
        co_return true;
    }
    QCoro::Task<bool> showDialog(QByteArray pdf, QPageLayout format, QString name) override
    {
        ++dialogs;
        lastPdf = pdf;
        lastFormat = format;
        lastName = name;
        co_return dialogAnswer;
    }
};

// A USB printer node that keeps what is written to it.
class RecordingUsbPorts final : public UsbPrinterPorts {
public:
    bool present = true;
    // Mutable because write() is const in the interface. Bytes are appended, so a job sent in
    // several pieces still adds up to one stream.
    mutable QByteArray written;

    std::vector<UsbPrinterPort> list() const override
    {
        // An empty list stands for a printer that is unplugged or switched off.
        if (!present)
            return {};
        // The name differs from the one the tests put in their setups, so a log text with the
        // setup's name cannot have come from this listing.
        return {UsbPrinterPort{QStringLiteral("/dev/usb/lp0"), QStringLiteral("POS-58, VID_0416 PID_5011")}};
    }
    void write(const UsbPrinterPort&, const QByteArray& bytes) const override { written += bytes; }
    QString listingName() const override { return QStringLiteral("test ports"); }
};

// The amounts agree with each other, in hundredths: 2 times 12000 is 24000, which splits into
// 22857 taxable and 1143 tax at 5 percent. With the untaxed 5000 the total is 29000, which the log
// shows as 290.00.
ReceiptDoc bill(bool reprint = false)
{
    ReceiptDoc doc;
    doc.seller.name = QStringLiteral("Anand Stores");
    doc.billNo = QStringLiteral("T1-000042");
    doc.issuedAt = QDateTime(QDate(2026, 3, 2), QTime(9, 5));
    doc.cashierName = QStringLiteral("Ravi");
    doc.lines = {ReceiptLine{QStringLiteral("Tea 250 g"), std::nullopt, 2, 12000, 0, 24000, 500, 22857, 1143},
        ReceiptLine{QStringLiteral("Sugar 1 kg"), std::nullopt, 1, 5000, 0, 5000, 0, 5000, 0}};
    doc.grossMinor = 29000;
    doc.taxableMinor = 27857;
    doc.taxMinor = 1143;
    doc.totalMinor = 29000;
    doc.taxRows = {TaxRow{0, 5000, 0}, TaxRow{500, 22857, 1143}};
    doc.payments = {ReceiptPayment{QStringLiteral("cash"), 29000, std::nullopt}};
    // The reprint time alone marks the document as a reprint. The action text passed to print() is
    // separate and goes to the log.
    if (reprint)
        doc.reprintedAt = QDateTime(QDate(2026, 3, 3), QTime(10, 0));
    return doc;
}

// Leaves host, queue and printer id empty. A network or queue setup is therefore incomplete until
// the test fills in its target.
ReceiptPrinterSetup setupOf(ReceiptConnection connection, ReceiptPaper paper = ReceiptPaper::mm80)
{
    ReceiptPrinterSetup s;
    s.connection = connection;
    s.paper = paper;
    s.saved = true;
    return s;
}

} // namespace

class ReceiptPrinterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    pos::test::FakeClock m_clock;
    std::shared_ptr<AppDb> m_db;
    std::shared_ptr<HardwareLog> m_log;
    std::shared_ptr<ReceiptPrinterScriptedGateway> m_gateway;
    std::shared_ptr<RecordingUsbPorts> m_usb;

    // Builds a printer on the shared fixtures. A gateway that is not given means the scripted one,
    // and a spooler that is not given stays null, which is enough for tests that never send to a
    // named queue.
    ReceiptPrinter printer(const ReceiptPrinterSetup& setup, std::shared_ptr<PrintingGateway> gateway = {},
        std::shared_ptr<PrintSpooler> spooler = {})
    {
        ReceiptPrinter::Devices devices;
        devices.usbPorts = m_usb;
        devices.spooler = spooler;
        // Answers that there is no logo, so no test using this helper depends on an image file.
        devices.logoLoader = [](QString, int) -> QCoro::Task<std::optional<MonoImage>> { co_return std::nullopt; };
        return ReceiptPrinter(setup, gateway ? gateway : m_gateway, m_log, devices);
    }

    // The rows written so far, oldest first.
    std::vector<HardwareEventRow> rows()
    {
        // The check has to come first: if the log is already idle, the signal has passed and
        // waiting for it would run into the timeout.
        if (m_log->isBusy()) {
            QSignalSpy idle(m_log.get(), &HardwareLog::idle);
            // A failing QVERIFY leaves its function with a bare return, which does not compile in
            // one that returns a value. The void lambda takes that return, so the failure is
            // recorded and the helper carries on.
            [&] { QVERIFY(idle.wait(pos::test::kWaitMs)); }();
        }
        auto all = await(m_db->hardwareEventsNow());
        // The database returns the newest event first. Turning the list round lets tests index the
        // rows in the order they caused them.
        std::reverse(all.begin(), all.end());
        return all;
    }
    HardwareEventRow onlyRow()
    {
        const auto all = rows();
        [&] { QCOMPARE(all.size(), std::size_t(1)); }();
        // The comparison above cannot end this function, so an empty list has to be caught here
        // before front() is called.
        return all.empty() ? HardwareEventRow{} : all.front();
    }

private slots:
    // Runs before every test and every data row, so jobs, bytes and log rows never carry over from
    // one to the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 1)));
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), m_dir->path(), m_clock);
        // The log asks for the database through this function when it needs it, and so depends on
        // m_db being set while it still has rows to write.
        m_log = std::make_shared<HardwareLog>([this] { return m_db; }, m_clock);
        m_gateway = std::make_shared<ReceiptPrinterScriptedGateway>();
        m_usb = std::make_shared<RecordingUsbPorts>();
    }
    void cleanup()
    {
        // Rows may still be on their way to the database. Waiting for them and then dropping the
        // log before the database keeps the log from asking for one that is gone.
        if (m_log->isBusy()) {
            QSignalSpy idle(m_log.get(), &HardwareLog::idle);
            idle.wait(pos::test::kWaitMs);
        }
        m_log.reset();
        m_db.reset();
    }

    // One connection kind, queue, leads to two transports: a device path goes to the USB port and
    // any other name to the spooler. The spaces around host, path and queue name must be gone by
    // the time the transport holds them.
    void theTransportFollowsTheSetup()
    {
        ReceiptPrinterSetup net = setupOf(ReceiptConnection::network);
        net.host = QStringLiteral("  10.0.0.7 ");
        net.port = 9101;
        const ReceiptPrinter netPrinter = printer(net);
        // The cast gives null if another kind of transport was chosen, so the check below must
        // pass before host and port are read.
        const auto* tcp = dynamic_cast<const NetworkTransport*>(&netPrinter.transport());
        QVERIFY(tcp);
        QCOMPARE(tcp->host(), QStringLiteral("10.0.0.7"));
        QCOMPARE(tcp->port(), 9101);

        ReceiptPrinterSetup usb = setupOf(ReceiptConnection::queue);
        usb.queue = QStringLiteral(" /dev/usb/lp0 ");
        const ReceiptPrinter usbPrinter = printer(usb);
        const auto* port = dynamic_cast<const UsbPortTransport*>(&usbPrinter.transport());
        QVERIFY(port);
        QCOMPARE(port->path(), QStringLiteral("/dev/usb/lp0"));

        ReceiptPrinterSetup queue = setupOf(ReceiptConnection::queue);
        queue.queue = QStringLiteral(" POS80 ");
        const ReceiptPrinter queuePrinter = printer(queue);
        const auto* q = dynamic_cast<const QueueTransport*>(&queuePrinter.transport());
        QVERIFY(q);
        QCOMPARE(q->queue(), QStringLiteral("POS80"));
    }

    // The whole job is one stream: the drawer kick, then every copy.
    void escposOverTcpCarriesCopiesAndTheDrawerKick_data()
    {
        QTest::addColumn<std::optional<int>>("copies");
        QTest::addColumn<int>("setupCopies");
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("label");
        // An empty optional takes the copies from the setup, while a number given to print()
        // replaces them even when it is 0. The result is held between 1 and 3, so 0 prints one and
        // 5 prints three. The label gives the count only when it is above one.
        QTest::newRow("setup's copies") << std::optional<int>() << 2 << false << 2 << "Bill T1-000042 (2 copies)";
        QTest::newRow("0 is one") << std::optional<int>(0) << 2 << true << 1 << "Bill T1-000042";
        QTest::newRow("5 is three") << std::optional<int>(5) << 1 << false << 3 << "Bill T1-000042 (3 copies)";
    }
    void escposOverTcpCarriesCopiesAndTheDrawerKick()
    {
        QFETCH(std::optional<int>, copies);
        QFETCH(int, setupCopies);
        QFETCH(bool, drawer);
        QFETCH(int, expected);
        QFETCH(QString, label);
        RawPortListener listener;
        ReceiptPrinterSetup s = setupOf(ReceiptConnection::network, ReceiptPaper::mm58);
        s.host = QStringLiteral("127.0.0.1");
        s.port = listener.port();
        s.copies = setupCopies;
        // The printer is a temporary that lives until the end of the whole expression, and so for
        // as long as await() runs.
        QVERIFY(await(printer(s).print(bill(), QStringLiteral("print"), copies, drawer)));

        // The expected bytes come from the same layout and encoder the printer uses, with 32
        // columns for 58 mm paper. The test therefore covers which values reach them, not how a
        // receipt looks.
        const QByteArray want = escposReceipt(receiptLayout(bill(), true, 32), expected, kDots58mm, std::nullopt, drawer, 32);
        // print() can finish before the listener has read everything, so the size is polled first.
        // Comparing decoded lines afterwards makes a mismatch readable.
        POS_TRY_COMPARE(listener.received.size(), want.size());
        QCOMPARE(pos::test::escposLines(listener.received), pos::test::escposLines(want));
        // Checks both directions: the kick leads the stream when asked for and is missing from its
        // start otherwise.
        QCOMPARE(listener.received.startsWith(ReceiptPrinter::drawerKick()), drawer);

        const HardwareEventRow row = onlyRow();
        QCOMPARE(row.device, QStringLiteral("receipt_printer"));
        QCOMPARE(row.action, QStringLiteral("print"));
        QCOMPARE(row.outcome, QStringLiteral("ok"));
        QCOMPARE(row.message, label + QStringLiteral(" sent to ") + s.describe() + QLatin1Char('.'));
        // The detail has two lines, the setup in its technical form and a summary of the bill.
        // 29000 is written there as 290.00.
        QCOMPARE(row.detail,
            std::optional<QString>(
                QStringLiteral("Setup: ") + s.technical() + QStringLiteral("\nBill T1-000042: 2 lines, total 290.00")));
    }

    // A device path bypasses the spooler, which is null here. The reprint has to show in three
    // places: on the paper, in the message and at the end of the detail.
    void usbPathGetsTheBytesAndAReprintSaysSo()
    {
        ReceiptPrinterSetup s = setupOf(ReceiptConnection::queue);
        s.queue = QStringLiteral("/dev/usb/lp0");
        s.printerName = QStringLiteral("POS-58");
        QVERIFY(await(printer(s).print(bill(true), QStringLiteral("reprint"), 1)));
        QVERIFY(pos::test::escposLines(m_usb->written).join('\n').contains(QStringLiteral("REPRINT")));
        const HardwareEventRow row = onlyRow();
        QCOMPARE(row.action, QStringLiteral("reprint"));
        QVERIFY(row.message.startsWith(QStringLiteral("Reprint of bill T1-000042 sent to POS-58")));
        QVERIFY(row.detail->endsWith(QStringLiteral(", reprint")));
    }

    // The transport's own sentence reaches the cashier; the row keeps its
    // detail followed by the setup and the bill.
    void anUnreachablePrinterFailsWithTheTransportsSentence()
    {
        ReceiptPrinterSetup s = setupOf(ReceiptConnection::queue);
        s.queue = QStringLiteral("/dev/usb/lp0");
        // The printer object is built as usual and the failure appears only when the bytes are to
        // be sent.
        m_usb->present = false;
        const auto e = failureOf<NoPrinterException>(printer(s).print(bill(), QStringLiteral("print")));
        const HardwareEventRow row = onlyRow();
        QCOMPARE(row.outcome, QStringLiteral("failed"));
        QCOMPARE(row.message, e.message());
        // The exception carries just the transport's own detail. The setup and bill lines are
        // added for the log and do not reach the caller.
        QVERIFY(row.detail->startsWith(e.detail() + QStringLiteral("\nSetup: ")));
        QVERIFY(row.detail->endsWith(QStringLiteral("total 290.00")));

        // Nothing listens on a port just freed.
        QTcpServer probe;
        // Port 0 lets the system pick a free port. Its number is read before closing, after which
        // a connection to it is refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const int port = probe.serverPort();
        probe.close();
        ReceiptPrinterSetup net = setupOf(ReceiptConnection::network);
        net.host = QStringLiteral("127.0.0.1");
        net.port = port;
        const auto refused = failureOf<NoPrinterException>(printer(net).print(bill(), QStringLiteral("print")));
        // The sentence names the receipt printer, not a label printer.
        QCOMPARE(refused.message(),
            QStringLiteral("The receipt printer at 127.0.0.1:%1 does not answer. Check it is switched on and on the same "
                           "network as this till.")
                .arg(port));
        // The log now holds two failures, oldest first, so the last row belongs to the refused
        // connection.
        QCOMPARE(rows().back().message, refused.message());
        QCOMPARE(rows().back().outcome, QStringLiteral("failed"));
    }

    // A changed setup replaces the printer while the logo loads: the print
    // goes on with the setup it started with.
    void thePrinterMayGoWhileTheLogoLoads()
    {
        RawPortListener listener;
        ReceiptPrinterSetup s = setupOf(ReceiptConnection::network, ReceiptPaper::mm58);
        s.host = QStringLiteral("127.0.0.1");
        s.port = listener.port();
        s.printLogo = true;
        // Serves as a gate: the logo loader waits for its signal, so the test decides when loading
        // ends.
        auto loaded = std::make_shared<Notifier>();
        int asked = 0;
        ReceiptPrinter::Devices devices;
        devices.usbPorts = m_usb;
        devices.logoLoader = [loaded, &asked](QString, int maxWidth) -> QCoro::Task<std::optional<MonoImage>> {
            ++asked;
            [&] { QCOMPARE(maxWidth, 192); }();
            // The captured values are used only up to this point. After the wait the loader
            // returns a fixed image and needs nothing from its closure.
            co_await qCoro(loaded.get(), &Notifier::changed);
            // An image eight dots wide and one high, held in a single byte with just its first and
            // last bits set.
            co_return MonoImage{8, 1, QByteArray(1, char(0x81))};
        };
        auto printer = std::make_shared<ReceiptPrinter>(s, m_gateway, m_log, devices);
        ReceiptDoc doc = bill();
        doc.seller.logoPath = QStringLiteral("/cache/logo.png");
        pos::test::PendingTask<bool> printing(printer->print(doc, QStringLiteral("print"), 1));
        // Shows that the print has already reached the loader and is waiting there. Had the signal
        // been sent before that, nobody would have heard it and the print would never go on.
        QCOMPARE(asked, 1);
        // Drops the test's only reference while the print is suspended. From here on the job has
        // to live on what it took over at the start.
        printer.reset();
        emit loaded->changed();
        QVERIFY(printing.wait(pos::test::kWaitMs));
        QVERIFY(printing.value());

        // Expects the same logo in the stream and the layout made with its last argument true, in
        // contrast to the other tests, which pass no image.
        const QByteArray want = escposReceipt(
            receiptLayout(doc, true, 32, true), 1, kDots58mm, MonoImage{8, 1, QByteArray(1, char(0x81))}, false, 32);
        POS_TRY_COMPARE(listener.received.size(), want.size());
        QCOMPARE(pos::test::escposLines(listener.received), pos::test::escposLines(want));
    }

    // Both setups are refused before any device is tried. The first names a USB port that is
    // present, so only the paper can be the reason, and the second lacks a host.
    void anIncompleteSetupNeverPrints_data()
    {
        QTest::addColumn<ReceiptPrinterSetup>("setup");
        QTest::addColumn<QString>("message");
        ReceiptPrinterSetup a4 = setupOf(ReceiptConnection::queue, ReceiptPaper::a4);
        a4.queue = QStringLiteral("/dev/usb/lp0");
        QTest::newRow("a4 on a queue") << a4
                                       << "A4 bills print through the printer driver. Choose \"Through the printer "
                                          "driver\" in Settings > Devices > Receipt printer.";
        QTest::newRow("no host") << setupOf(ReceiptConnection::network)
                                 << "The receipt printer is not set up yet. Open Settings > Devices > Receipt printer.";
    }
    void anIncompleteSetupNeverPrints()
    {
        QFETCH(ReceiptPrinterSetup, setup);
        QFETCH(QString, message);
        const auto e = failureOf<NoPrinterException>(printer(setup).print(bill(), QStringLiteral("print")));
        QCOMPARE(e.message(), message);
        // No transport was involved, so there is no technical detail to pass on. The attempt is
        // still logged as failed with the same sentence.
        QVERIFY(e.detail().isEmpty());
        QVERIFY(m_usb->written.isEmpty());
        const HardwareEventRow row = onlyRow();
        QCOMPARE(row.outcome, QStringLiteral("failed"));
        QCOMPARE(row.message, message);
    }

    void throughTheServiceEachCopyIsAJobAndNoDrawerKick()
    {
        ReceiptPrinterSetup s = setupOf(ReceiptConnection::system, ReceiptPaper::mm58);
        // The drawer is asked for, yet the print succeeds without it: a PDF job has no place for
        // the kick, and its data starts directly with the PDF header.
        QVERIFY(await(printer(s).print(bill(), QStringLiteral("print"), 2, true)));
        // The setup names no printer, so the one listed is picked. Each copy is a job of its own,
        // which is why the job name below carries no copy count.
        QCOMPARE(m_gateway->jobs, (QList<QString>{"pos80", "pos80"}));
        QVERIFY(m_gateway->lastPdf.startsWith("%PDF"));
        QCOMPARE(m_gateway->lastName, QStringLiteral("Bill T1-000042"));
        // Page sizes may be converted between units on the way, so the width is rounded before it
        // is compared with 58 mm.
        QCOMPARE(qRound(m_gateway->lastFormat.pageSize().size(QPageSize::Millimeter).width()), 58);
        QCOMPARE(onlyRow().outcome, QStringLiteral("ok"));
    }

    // A job the service did not take is a failure naming the copy; the next
    // copy is not sent and the cashier learns how many are out.
    void aJobNotTakenFailsAndSaysHowManyCopiesPrinted_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<std::optional<QString>>("throws");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detailHas");
        // With a single copy the message leaves out the count, as there is nothing else that could
        // have been printed.
        QTest::newRow("one copy refused") << QList<bool>{false} << std::optional<QString>() << 1 << 1
                                          << "The printer did not accept the bill."
                                          << "copy 1 of 1 was not taken";
        QTest::newRow("second of two refused") << QList<bool>{true, false} << std::optional<QString>() << 2 << 2
                                               << "The printer did not accept the bill. 1 of 2 copies was printed."
                                               << "copy 2 of 2 was not taken";
        // The first refusal stops the run, so only one job is recorded although two copies were
        // asked for.
        QTest::newRow("first of two refused") << QList<bool>{false} << std::optional<QString>() << 2 << 1
                                              << "The printer did not accept the bill. 0 of 2 copies were printed."
                                              << "copy 1 of 2";
        // The single answer covers copy 1 and the second job then throws. The cashier gets the
        // same sentence as after a refusal, and the service's own words go to the detail.
        QTest::newRow("second of two throws") << QList<bool>{true} << std::optional<QString>("queue stopped") << 2 << 2
                                              << "The printer did not accept the bill. 1 of 2 copies was printed."
                                              << "PDF (mm80) through the print service: queue stopped (copy 2 of 2)";
    }
    void aJobNotTakenFailsAndSaysHowManyCopiesPrinted()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(std::optional<QString>, throws);
        QFETCH(int, copies);
        QFETCH(int, jobs);
        QFETCH(QString, message);
        QFETCH(QString, detailHas);
        m_gateway->directAnswers = answers;
        m_gateway->directFails = throws;
        const auto e = failureOf<PrintFailedException>(
            printer(setupOf(ReceiptConnection::system)).print(bill(), QStringLiteral("print"), copies));
        QCOMPARE(m_gateway->jobs.size(), jobs);
        QCOMPARE(e.message(), message);
        // Prints the whole detail when the check fails, since a bare contains() would not show
        // what was there.
        QVERIFY2(e.detail().contains(detailHas), qPrintable(e.detail()));
        const HardwareEventRow row = onlyRow();
        QCOMPARE(row.outcome, QStringLiteral("failed"));
        QCOMPARE(row.message, message);
        QVERIFY(row.detail->contains(detailHas));
    }

    void aServiceThatCannotListShowsItsDialogOnce_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("printed") << true;
        QTest::newRow("closed") << false;
    }
    // Three copies are asked for, but the dialog may appear only once and no direct job may
    // follow. Closing it is not an error: print() returns false and the log says cancelled, not
    // failed.
    void aServiceThatCannotListShowsItsDialogOnce()
    {
        QFETCH(bool, answer);
        m_gateway->canList = false;
        m_gateway->dialogAnswer = answer;
        const ReceiptPrinterSetup s = setupOf(ReceiptConnection::system, ReceiptPaper::a4);
        QCOMPARE(await(printer(s).print(bill(), QStringLiteral("print"), 3)), answer);
        QCOMPARE(m_gateway->dialogs, 1);
        QVERIFY(m_gateway->jobs.isEmpty());
        QCOMPARE(m_gateway->lastFormat.pageSize().id(), QPageSize::A4);
        const HardwareEventRow row = onlyRow();
        const QString label = QStringLiteral("Bill T1-000042 (3 copies)");
        QCOMPARE(row.outcome, answer ? QStringLiteral("ok") : QStringLiteral("cancelled"));
        QCOMPARE(row.message,
            answer ? label + QStringLiteral(" sent to ") + s.describe() + QLatin1Char('.')
                   : label + QStringLiteral(": cancelled in the print dialog."));
    }

    void noPrinterToPickNamesWhatWasListed_data()
    {
        QTest::addColumn<QString>("printerId");
        QTest::addColumn<std::vector<PrinterDevice>>("printers");
        QTest::addColumn<std::optional<QString>>("listingFails");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        // The stored id is missing from the list, and the default printer must not quietly take
        // its place. The message uses the name kept in the setup, and the detail lists the names
        // that were found.
        QTest::newRow("stored printer gone")
            << "pos58" << std::vector<PrinterDevice>{{"Office", "office", true}, {"PDF", "pdf", false}}
            << std::optional<QString>()
            << "The receipt printer \"Counter 58\" is not connected. Switch it on and check the cable, or pick another "
               "printer."
            << "Printers listed: \"Office\", \"PDF\"";
        // The printer name is set here too, but with an empty id no particular printer was chosen,
        // so the general sentence is used.
        QTest::newRow("none listed") << "" << std::vector<PrinterDevice>{} << std::optional<QString>()
                                     << "No printer is connected to this device."
                                     << "Printers listed: ";
        // A failed listing reads the same to the cashier as an empty one. Only the detail tells
        // the two apart.
        QTest::newRow("listing fails") << "" << std::vector<PrinterDevice>{} << std::optional<QString>("server gone")
                                       << "No printer is connected to this device."
                                       << "The print service did not list printers: server gone";
    }
    void noPrinterToPickNamesWhatWasListed()
    {
        QFETCH(QString, printerId);
        QFETCH(std::vector<PrinterDevice>, printers);
        QFETCH(std::optional<QString>, listingFails);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        m_gateway->printers = printers;
        m_gateway->listingFails = listingFails;
        ReceiptPrinterSetup s = setupOf(ReceiptConnection::system);
        s.printerId = printerId;
        s.printerName = QStringLiteral("Counter 58");
        // The action is free text that goes into the log unchanged, which is how a test bill can
        // be told from a sale.
        const auto e = failureOf<NoPrinterException>(printer(s).print(bill(), QStringLiteral("test_bill")));
        QCOMPARE(e.message(), message);
        QCOMPARE(e.detail(), detail);
        QVERIFY(m_gateway->jobs.isEmpty());
        const HardwareEventRow row = onlyRow();
        QCOMPARE(row.action, QStringLiteral("test_bill"));
        // Only the first line is compared, because the logged detail goes on after the reason.
        QCOMPARE(row.detail->section('\n', 0, 0), detail);
    }

    void theDrawerOpensOnlyThroughADirectPrinter()
    {
        ReceiptPrinterSetup usb = setupOf(ReceiptConnection::queue);
        usb.queue = QStringLiteral("/dev/usb/lp0");
        usb.printerName = QStringLiteral("POS-58");
        await(printer(usb).openDrawer());
        QCOMPARE(m_usb->written, ReceiptPrinter::drawerKick());
        // The kick decodes to two pulses, one for each of the outputs 0 and 1, so a drawer on
        // either of them opens.
        QCOMPARE(pos::test::escposLines(m_usb->written), (QStringList{"pulse 0 25 250", "pulse 1 25 250"}));

        const QString message = QStringLiteral(
            "The cash drawer opens through a receipt printer set up as \"Direct\". Set it up in Settings > Devices.");
        // Unlike print(), which drops the kick on a system printer and still succeeds, a request
        // for the drawer alone has nothing else to do and must fail.
        const auto e = failureOf<NoPrinterException>(printer(setupOf(ReceiptConnection::system)).openDrawer());
        QCOMPARE(e.message(), message);
        QVERIFY(e.detail().isEmpty());

        // The port object is shared by every printer made here, so the same setup that worked
        // above now finds nothing.
        m_usb->present = false;
        const auto gone = failureOf<NoPrinterException>(printer(usb).openDrawer());

        const auto all = rows();
        QCOMPARE(all.size(), std::size_t(3));
        QCOMPARE(all[0].action, QStringLiteral("drawer"));
        QCOMPARE(all[0].outcome, QStringLiteral("ok"));
        QCOMPARE(all[0].message, QStringLiteral("Cash drawer opened through ") + usb.describe() + QLatin1Char('.'));
        // No bill is involved, so the detail ends after the setup line.
        QCOMPARE(all[0].detail, std::optional<QString>(QStringLiteral("Setup: ") + usb.technical()));
        QCOMPARE(all[1].outcome, QStringLiteral("failed"));
        QCOMPARE(all[1].message, message);
        QCOMPARE(all[2].message, gone.message());
        QCOMPARE(all[2].detail, std::optional<QString>(gone.detail() + QStringLiteral("\nSetup: ") + usb.technical()));
    }

    // The real print service and spooler: a private CUPS server whose raw
    // queue hands each job to a listener.
    void throughCupsThePdfAndTheBytesArrive()
    {
        RawPortListener listener;
        CupsdFixture cups;
        // A machine that cannot run its own print server skips this test instead of failing it.
        if (!cups.start({{QStringLiteral("pos80"), listener.uri(), true, true, QStringLiteral("POS-80 Thermal")}})) {
            QSKIP(qPrintable(QStringLiteral("No private cupsd: ") + cups.skipReason()));
        }
        // Points libcups at the private server for calls that name none, so no job can reach a
        // real printer of the machine.
        qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(cups.port()).toLatin1());
        auto gateway = std::make_shared<SystemPrintingGateway>(
            std::make_shared<CupsPrintService>(cups.host(), cups.port()), std::make_shared<pos::test::FakeClock>());
        ReceiptPrinterSetup system = setupOf(ReceiptConnection::system);
        system.printerId = QStringLiteral("pos80");
        system.printerName = QStringLiteral("POS-80 Thermal");
        QVERIFY(await(printer(system, gateway).print(bill(), QStringLiteral("print"))));
        // The length of the PDF is not known beforehand, so its end marker is awaited. Only then
        // is the start checked.
        POS_TRY_VERIFY(listener.received.contains("%%EOF"));
        QVERIFY(listener.received.startsWith("%PDF"));

        // The listener keeps adding to one buffer, so the PDF has to be cleared away before the
        // next job is measured.
        listener.received.clear();
        ReceiptPrinterSetup queue = setupOf(ReceiptConnection::queue);
        queue.queue = QStringLiteral("pos80");
        const auto spooler = std::make_shared<CupsSpooler>(cups.host(), cups.port());
        QVERIFY(await(printer(queue, gateway, spooler).print(bill(), QStringLiteral("print"), 1, true)));
        const QByteArray want = escposReceipt(receiptLayout(bill(), true, 48), 1, kDots80mm, std::nullopt, true, 48);
        POS_TRY_COMPARE(listener.received.size(), want.size());
        // Compared byte for byte and not as decoded lines: the raw queue must pass the job on
        // without changing or adding anything.
        QCOMPARE(listener.received, want);

        // The server is running but has no such queue, so the job fails like an unreachable
        // printer. It adds the third row, after the PDF and the direct job.
        queue.queue = QStringLiteral("missing");
        const auto e = failureOf<NoPrinterException>(printer(queue, gateway, spooler).print(bill(), QStringLiteral("print")));
        const auto all = rows();
        QCOMPARE(all.size(), std::size_t(3));
        QCOMPARE(all[2].outcome, QStringLiteral("failed"));
        QCOMPARE(all[2].message, e.message());
    }
};

POS_TEST_MAIN(ReceiptPrinterTest)
#include "receipt_printer_test.moc"
