/*
 * Runs label printing from a setup down to the bytes, the PDF and the log row it leaves. logged()
 * builds a printer with labelPrinterFor() and wraps it in LoggedLabelPrinter; a test then prints
 * through the wrapper and reads the result back with rows() or onlyRow(), which first let the log
 * finish writing. System printing goes to a scripted gateway that records its calls, network
 * printing to a loopback listener, and the last test to a private CUPS server. init() makes the
 * database, log and gateway anew before each test or data row, so an exact row count can be
 * checked.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/storage/memory_secret_backend.h"
#include "hardware/log/hardware_log.h"
#include "hardware/log/hardware_log_provider.h"
#include "hardware/printer/label_commands.h"
#include "hardware/printer/label_printer_logged.h"
#include "hardware/printer/label_printer_providers.h"
#include "hardware/printer/printer_status_provider.h"
#include "hardware/printer/label_printer_raw.h"
#include "hardware/printer/label_printer_system.h"
#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "hardware/printer/system_printers_notifier.h"
#include "hardware/printer/system_printing_gateway.h"
#include "hardware/transport/network_transport.h"
#include "hardware/transport/queue_transport.h"
#include "platform/cups_print_service.h"
#include "platform/cups_spooler.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/cupsd_fixture.h"
#include "support/fake_clock.h"
#include "support/raw_port_listener.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::CupsdFixture;
using pos::test::RawPortListener;
using pos::test::failureOf;

namespace {

// A print service scripted per test; keeps what it was asked.
class ScriptedGateway final : public PrintingGateway {
public:
    // When false, printing has to go through showDialog(), as no printer can be looked up by its
    // id.
    bool canList = true;
    // The default printer is not the one the tests save: they pick "tsc", so a job that reaches it
    // shows that the saved id was followed and not the default flag.
    std::vector<PrinterDevice> printers{{"POS-80", "pos80", true}, {"TSC TE244", "tsc", false}};
    std::optional<QString> listingFails;
    std::optional<QString> printFails;
    // Result of both print calls; false stands for a user who closed the dialog.
    bool answer = true;

    int dialogs = 0;
    QList<QString> jobs; // printer id per direct job
    QByteArray lastPdf;
    QPageLayout lastFormat;
    QString lastName;

    QCoro::Task<bool> canListPrinters() override { co_return canList; }
    QCoro::Task<std::vector<PrinterDevice>> listPrinters() override
    {
        // In a coroutine the exception is kept in the task and comes out where the task is
        // awaited, not at the call itself.
        if (listingFails)
            throw std::runtime_error(listingFails->toStdString());
        co_return printers;
    }
    QCoro::Task<bool> directPrint(PrinterDevice printer, QByteArray pdf, QPageLayout format, QString name) override
    {
        // Recorded before the failure check, so a job that is then refused still counts as asked
        // for.
        jobs << printer.id;
        keep(pdf, format, name);
        if (printFails)
            throw std::runtime_error(printFails->toStdString());
        co_return answer;
    }
    QCoro::Task<bool> showDialog(QByteArray pdf, QPageLayout format, QString name) override
    {
        // Counted before a scripted failure too, so a dialog that fails is still a dialog opened.
        ++dialogs;
        keep(pdf, format, name);
        if (printFails)
            throw std::runtime_error(printFails->toStdString());
        co_return answer;
    }

private:
    void keep(const QByteArray& pdf, const QPageLayout& format, const QString& name)
    {
        lastPdf = pdf;
        lastFormat = format;
        lastName = name;
    }
};

// A printer that answers or fails as told, for the log wrapper.
class ScriptedLabelPrinter final : public LabelPrinter {
public:
    // May return or throw; print() calls it inside the coroutine, so a throw reaches whoever
    // awaits the task.
    std::function<bool()> answer = [] { return true; };
    QCoro::Task<PrinterStatus> status() override { co_return PrinterStatus{true, {{"X", "x", true}}, std::nullopt}; }
    QCoro::Task<bool> print(LabelJob) override { co_return answer(); }
};

// One product with barcode 1234 and the default label size, which the log writes as 50 × 25 mm.
// With the default of 2 copies the row reads "Sent 2 labels" and "1234 x2".
LabelJob labelPrinterTeaJob(int copies = 2)
{
    return LabelJob{
        QStringLiteral("Shop"), LabelSize{}, {LabelLine{QStringLiteral("Tea"), QStringLiteral("1234"), copies, 10.0}}};
}

// The host is passed on exactly as given, blanks included, so that tests can check how the printer
// code trims it. ZPL is set here, which is why the expected device names end in "(ZPL)".
LabelPrinterSetup networkSetup(QString host, int port)
{
    return LabelPrinterSetup{}.copyWith(
        {.connection = LabelConnection::network, .language = LabelLanguage::zpl, .host = std::move(host), .port = port});
}

// The connection keeps its default, which the log details show as "connection system".
LabelPrinterSetup systemSetup(QString id, QString name)
{
    return LabelPrinterSetup{}.copyWith({.printerId = std::move(id), .printerName = std::move(name)});
}

} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after every data row.
// A slot ending in _data only fills the table for the slot of the same name.
class LabelPrinterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared ahead of the database and the log, which are both given it, so it is destroyed
    // after them.
    pos::test::FakeClock m_clock;
    std::shared_ptr<AppDb> m_db;
    std::shared_ptr<HardwareLog> m_log;
    std::shared_ptr<ScriptedGateway> m_gateway;

    // An empty gateway means the scripted one. The spooler may stay empty for system and network
    // setups; the queue tests hand one over. The setup is used twice: to choose the printer, and
    // by the wrapper for the "Setup:" line of the row.
    LoggedLabelPrinter logged(
        const LabelPrinterSetup& setup, std::shared_ptr<PrintingGateway> gateway = {}, std::shared_ptr<PrintSpooler> spooler = {})
    {
        return LoggedLabelPrinter(labelPrinterFor(setup, gateway ? gateway : m_gateway, m_clock, std::move(spooler)), m_log,
            setup, QStringLiteral("print"));
    }

    // Waits for the log to finish its writes before it reads the table, since a row may still be
    // on its way when print() returns. The rows come back in the reverse of the order the database
    // gives.
    std::vector<HardwareEventRow> rows()
    {
        // Asked first, because waiting for idle on a log with nothing left to write would only run
        // into the time limit.
        if (m_log->isBusy()) {
            QSignalSpy idle(m_log.get(), &HardwareLog::idle);
            // QVERIFY leaves its function with a bare return, which does not compile in one that
            // returns a vector, hence the lambda. A failure is recorded but ends only the lambda,
            // and the read below still happens.
            [&] { QVERIFY(idle.wait(pos::test::kWaitMs)); }();
        }
        auto all = await(m_db->hardwareEventsNow());
        std::reverse(all.begin(), all.end());
        return all;
    }
    // For tests that print once: a missing row or a second one fails the test.
    HardwareEventRow onlyRow()
    {
        const auto all = rows();
        [&] { QCOMPARE(all.size(), std::size_t(1)); }();
        // After a failed count this code still runs, and front() on an empty vector is undefined,
        // so an empty row is returned instead.
        return all.empty() ? HardwareEventRow{} : all.front();
    }

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous test's directory. By then cleanup() has let
        // go of the log and the database that used it.
        m_dir = std::make_unique<QTemporaryDir>();
        m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 1)));
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), m_dir->path(), m_clock);
        // The log gets a function instead of the database itself, so it reads m_db at the moment
        // of the call. That is why m_db must stay set for as long as the log has work to do.
        m_log = std::make_shared<HardwareLog>([this] { return m_db; }, m_clock);
        m_gateway = std::make_shared<ScriptedGateway>();
    }
    // The order matters: pending writes are waited for, then the log is dropped, and the database
    // last, because the log reaches it through m_db.
    void cleanup()
    {
        if (m_log->isBusy()) {
            QSignalSpy idle(m_log.get(), &HardwareLog::idle);
            idle.wait(pos::test::kWaitMs);
        }
        m_log.reset();
        m_db.reset();
    }

    void theSetupPicksPrinterAndTransport()
    {
        const auto system = labelPrinterFor(systemSetup("tsc", "TSC TE244"), m_gateway, m_clock);
        // QVERIFY leaves the test when the cast gives null, so the static_cast below runs only on
        // the right type.
        QVERIFY(dynamic_cast<SystemLabelPrinter*>(system.get()));
        QCOMPARE(static_cast<SystemLabelPrinter*>(system.get())->printerId(), QStringLiteral("tsc"));

        const auto net = labelPrinterFor(networkSetup(" 10.0.0.7 ", 6101), m_gateway, m_clock);
        // The cast to a reference throws std::bad_cast if the printer is of another type; the
        // outer cast, to a pointer, gives null and is caught by the QVERIFY.
        const auto* tcp = dynamic_cast<const NetworkTransport*>(&dynamic_cast<RawLabelPrinter&>(*net).transport());
        QVERIFY(tcp);
        QCOMPARE(tcp->host(), QStringLiteral("10.0.0.7"));
        QCOMPARE(tcp->port(), 6101);

        // No language is set here, so the "TSPL" in the device name below shows the default one.
        // The queue name is trimmed from "  TSC  " to "TSC".
        const LabelPrinterSetup queue = LabelPrinterSetup{}.copyWith({.connection = LabelConnection::queue, .queue = "  TSC  "});
        const auto usb = labelPrinterFor(queue, m_gateway, m_clock, std::make_shared<CupsSpooler>());
        const auto* q = dynamic_cast<const QueueTransport*>(&dynamic_cast<RawLabelPrinter&>(*usb).transport());
        QVERIFY(q);
        QCOMPARE(q->queue(), QStringLiteral("TSC"));
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(dynamic_cast<RawLabelPrinter&>(*usb).device(), (PrinterDevice{"TSC (TSPL, USB)", "raw", true}));
    }

    // The job's own language reaches the printer's port, byte for byte.
    void aRawJobReachesTheNetworkPrinter()
    {
        RawPortListener printer;
        const LabelPrinterSetup setup = networkSetup(QStringLiteral("127.0.0.1"), printer.port());
        LoggedLabelPrinter labels = logged(setup);
        const PrinterStatus status = await(labels.status());
        // A raw printer has no list to ask for; its status offers the one address from the setup,
        // named as host, port and language.
        QVERIFY(status.listed);
        QCOMPARE(status.printers.size(), std::size_t(1));
        QCOMPARE(status.printers.front().name, QStringLiteral("127.0.0.1:%1 (ZPL)").arg(printer.port()));

        QVERIFY(await(labels.print(labelPrinterTeaJob())));
        // Built by the same labelCommands() from an equal job and setup, so this checks that the
        // bytes arrive unchanged and not what the commands say.
        const QByteArray want = labelCommands(labelPrinterTeaJob(), setup);
        // Sending can be over before the listener has read its socket, so the comparison is
        // retried.
        POS_TRY_COMPARE(printer.received, want);
        const HardwareEventRow row = onlyRow();
        QCOMPARE(row.device, QStringLiteral("label_printer"));
        QCOMPARE(row.action, QStringLiteral("print"));
        QCOMPARE(row.outcome, QStringLiteral("ok"));
        // Two copies of a single product: the message counts labels and mentions products only
        // when there is more than one.
        QCOMPARE(row.message, QStringLiteral("Sent 2 labels to 127.0.0.1:%1 (ZPL).").arg(printer.port()));
        QCOMPARE(row.detail, std::optional<QString>("Setup: " + setup.technical() + "\nLabels: 50 × 25 mm, 1234 x2"));
    }

    // An incomplete setup is neither probed nor sent to.
    void anIncompleteRawSetupFailsBeforeSending()
    {
        // Two blanks trim to an empty host, which makes the setup incomplete although the port is
        // valid.
        LoggedLabelPrinter labels = logged(networkSetup(QStringLiteral("  "), 9100));
        const PrinterStatus status = await(labels.status());
        // Listed but empty means "looked, and there is none", unlike an unlisted status, which
        // still counts as having a printer.
        QVERIFY(status.listed && status.printers.empty());
        const auto e = failureOf<NoPrinterException>(labels.print(labelPrinterTeaJob(1)));
        QCOMPARE(e.message(), QStringLiteral("The label printer is not set up yet. Open Settings > Devices and pick it."));
        const HardwareEventRow row = onlyRow();
        QCOMPARE(row.outcome, QStringLiteral("failed"));
        QCOMPARE(row.message, e.message());
        // The trimmed host leaves nothing in front of the colon. The detail begins directly with
        // "Setup:", so this exception brings no detail of its own.
        QVERIFY(row.detail && row.detail->startsWith("Setup: connection network, address :9100,"));
    }

    void aPrinterThatDoesNotAnswerIsNoPrinter()
    {
        // Finds a port that nobody listens on: port 0 lets the system choose a free one, and the
        // server closes at the end of the inner block. The number has to be read inside it, as a
        // closed server reports port 0.
        int port = 0;
        {
            QTcpServer gone;
            QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
            port = gone.serverPort();
        }
        LoggedLabelPrinter labels = logged(networkSetup(QStringLiteral("127.0.0.1"), port));
        QVERIFY(await(labels.status()).printers.empty());
        const auto e = failureOf<NoPrinterException>(labels.print(labelPrinterTeaJob()));
        const HardwareEventRow row = onlyRow();
        QCOMPARE(row.message, e.message());
        // The exception's own detail comes first and the setup follows on a new line.
        QVERIFY(row.detail && row.detail->startsWith(e.detail() + "\nSetup: "));
    }

    // What the log wrapper writes for each way a print ends.
    void theLogRowOfEachOutcome_data()
    {
        // One entry per product, so {5, 4, 3} is a job of three products.
        QTest::addColumn<QList<int>>("copies");
        QTest::addColumn<int>("ending"); // 0 printed, 1 cancelled, 2 printer failure, 3 other error
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detailStart");
        QTest::newRow("one label") << QList<int>{1} << 0 << "ok"
                                   << "Sent 1 label to TSC (TSPL, USB)."
                                   << "Setup: ";
        QTest::newRow("four of one") << QList<int>{4} << 0 << "ok"
                                     << "Sent 4 labels to TSC (TSPL, USB)."
                                     << "Setup: ";
        // 5 + 4 + 3 = 12 labels. This is the only printed row with more than one product, and so
        // the only one whose message names a product count.
        QTest::newRow("three products") << QList<int>{5, 4, 3} << 0 << "ok"
                                        << "Sent 12 labels for 3 products to TSC (TSPL, USB)."
                                        << "Setup: ";
        QTest::newRow("cancelled") << QList<int>{1} << 1 << "cancelled"
                                   << "Printing 1 label was cancelled in the print dialog."
                                   << "Setup: ";
        // The printer's own message replaces the label count; how many were asked for is still
        // found in the "Labels:" line at the end of the detail.
        QTest::newRow("printer failure") << QList<int>{2, 1} << 2 << "failed"
                                         << "Jammed."
                                         << "Paper stuck\nSetup: ";
        // An exception that is not meant for users gets a general message, and its what() text
        // moves to the detail.
        QTest::newRow("other error") << QList<int>{1} << 3 << "failed"
                                     << "Something went wrong in the till while printing. Send the details to your developer."
                                     << "bad_alloc\nSetup: ";
    }
    // Wraps the scripted printer directly instead of going through logged(), so that the ending
    // can be set and the action differs from "print". The action given to the wrapper must come
    // back in the row.
    void theLogRowOfEachOutcome()
    {
        QFETCH(QList<int>, copies);
        QFETCH(int, ending);
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        QFETCH(QString, detailStart);
        auto inner = std::make_shared<ScriptedLabelPrinter>();
        // Endings 2 and 3 throw; of the others 0 returns true for printed and 1 returns false for
        // cancelled.
        inner->answer = [ending]() -> bool {
            if (ending == 2)
                throw PrintFailedException(QStringLiteral("Jammed."), QStringLiteral("Paper stuck"));
            if (ending == 3)
                throw std::runtime_error("bad_alloc");
            return ending == 0;
        };
        const LabelPrinterSetup setup = LabelPrinterSetup{}.copyWith({.connection = LabelConnection::queue, .queue = "TSC"});
        LoggedLabelPrinter labels(inner, m_log, setup, QStringLiteral("test_label"));
        LabelJob job = labelPrinterTeaJob();
        job.lines.clear();
        // Products are named by position, P0 with barcode B0 and so on, so the detail can be
        // predicted from copies alone.
        for (int i = 0; i < copies.size(); ++i)
            job.lines << LabelLine{QStringLiteral("P%1").arg(i), QStringLiteral("B%1").arg(i), copies[i], std::nullopt};

        // Both failing endings must arrive as PrintFailedException: the wrapper passes on the
        // printer's own and turns the runtime_error into one.
        if (ending >= 2) {
            const auto e = failureOf<PrintFailedException>(labels.print(job));
            QCOMPARE(e.message(), message);
            if (ending == 3)
                QCOMPARE(e.detail(), QStringLiteral("bad_alloc"));
        } else {
            QCOMPARE(await(labels.print(job)), ending == 0);
        }
        const HardwareEventRow row = onlyRow();
        QCOMPARE(row.action, QStringLiteral("test_label"));
        QCOMPARE(row.outcome, outcome);
        QCOMPARE(row.message, message);
        // value_or keeps the failure text printable when the row has no detail at all.
        QVERIFY2(row.detail && row.detail->startsWith(detailStart), qPrintable(row.detail.value_or("-")));
        // For {5, 4, 3} the detail ends in "Labels: 50 × 25 mm, B0 x5, B1 x4, B2 x3". The last
        // part is fixed text because just one row of the table has a third product. The check
        // above has already left the test if detail is unset.
        QVERIFY(row.detail->endsWith(QStringLiteral("Labels: 50 × 25 mm, B0 x%1").arg(copies[0])
            + (copies.size() > 1 ? ", B1 x" + QString::number(copies[1]) : QString()) + (copies.size() > 2 ? ", B2 x3" : "")));
    }

    // A job without a single label would feed a blank label or page: it is
    // refused before any printer is asked, with one failed row.
    void aJobWithoutLabelsIsRefused_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::addColumn<QList<int>>("copies");
        QTest::addColumn<QString>("detail");
        // Both cases run on both paths, since the raw and the system printer are separate classes
        // and each has to refuse the job.
        for (const bool raw : {false, true}) {
            const char* kind = raw ? "raw, " : "system, ";
            QTest::newRow((QByteArray(kind) + "no products").constData()) << raw << QList<int>{} << "The job has no products.";
            // The negative count shows that a product needs at least 1 copy; a test for zero alone
            // would let -2 through.
            QTest::newRow((QByteArray(kind) + "no copies").constData())
                << raw << QList<int>{0, -2} << "No product of the job has 1 label or more.";
        }
    }
    void aJobWithoutLabelsIsRefused()
    {
        QFETCH(bool, raw);
        QFETCH(QList<int>, copies);
        QFETCH(QString, detail);
        // Opened for the system rows too, where nothing is sent to it and the check that it
        // received nothing holds anyway.
        RawPortListener printer;
        const LabelPrinterSetup setup
            = raw ? networkSetup(QStringLiteral("127.0.0.1"), printer.port()) : systemSetup("tsc", "TSC TE244");
        LoggedLabelPrinter labels = logged(setup);
        LabelJob job = labelPrinterTeaJob();
        job.lines.clear();
        for (int i = 0; i < copies.size(); ++i)
            job.lines << LabelLine{QStringLiteral("P%1").arg(i), QStringLiteral("B%1").arg(i), copies[i], std::nullopt};

        const auto e = failureOf<PrintFailedException>(labels.print(job));
        QCOMPARE(e.message(), QStringLiteral("There are no labels to print. Give at least one product 1 label or more."));
        QCOMPARE(e.detail(), detail);
        // Jobs and dialogs are added up so that one check covers both ways the gateway can print.
        QCOMPARE(m_gateway->jobs.size() + m_gateway->dialogs, 0);
        QVERIFY(printer.received.isEmpty());
        const HardwareEventRow row = onlyRow();
        QCOMPARE(row.outcome, QStringLiteral("failed"));
        QCOMPARE(row.message, e.message());
        QVERIFY2(row.detail && row.detail->startsWith(detail + "\nSetup: "), qPrintable(row.detail.value_or("-")));
    }

    void theChosenSystemPrinterGetsThePdf()
    {
        LoggedLabelPrinter labels = logged(systemSetup("tsc", "TSC TE244"));
        QVERIFY(await(labels.print(labelPrinterTeaJob(3))));
        QCOMPARE(m_gateway->jobs, QList<QString>{"tsc"});
        QCOMPARE(m_gateway->dialogs, 0);
        QVERIFY(m_gateway->lastPdf.startsWith("%PDF"));
        // The job name is made from the barcode of the product.
        QCOMPARE(m_gateway->lastName, QStringLiteral("Labels 1234"));
        // The page is the label itself, 50 by 25 mm, and not an office sheet.
        QCOMPARE(m_gateway->lastFormat.pageSize().size(QPageSize::Millimeter), QSizeF(50, 25));
        // A system printer appears under its plain name, without the language that raw printers
        // carry.
        QCOMPARE(onlyRow().message, QStringLiteral("Sent 3 labels to TSC TE244."));
    }

    void systemFailures_data()
    {
        QTest::addColumn<LabelPrinterSetup>("setup");
        QTest::addColumn<std::optional<QString>>("listingFails");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<std::optional<QString>>("printFails");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        const QString none = QStringLiteral("No printer is connected to this device.");
        // The saved printer is missing while two others are listed. The job must fail and not go
        // to one of those, and the detail names them for whoever reads the log.
        QTest::newRow("saved printer gone") << systemSetup("zebra", "Zebra GK420") << std::optional<QString>() << false
                                            << std::optional<QString>()
                                            << "The label printer \"Zebra GK420\" is not connected. Switch it on and check "
                                               "the cable, or pick another printer."
                                            << "Printers listed: \"POS-80\", \"TSC TE244\"";
        // With no saved name the id takes its place in the message.
        QTest::newRow("gone, no name") << systemSetup("zebra", "") << std::optional<QString>() << false
                                       << std::optional<QString>()
                                       << "The label printer \"zebra\" is not connected. Switch it on and check the cable, "
                                          "or pick another printer."
                                       << "Printers listed: \"POS-80\", \"TSC TE244\"";
        // A failed listing and an empty one give the user the same message; only the detail tells
        // them apart.
        QTest::newRow("listing fails") << systemSetup("", "") << std::optional<QString>("cups down") << false
                                       << std::optional<QString>() << none
                                       << "The print service did not list printers: cups down";
        QTest::newRow("nothing listed") << systemSetup("", "") << std::optional<QString>() << true << std::optional<QString>()
                                        << none << "The print service lists no printers.";
        // Here the printer is found and the job itself fails, so the message speaks of the labels
        // and not of a missing printer.
        QTest::newRow("job refused") << systemSetup("tsc", "TSC TE244") << std::optional<QString>() << false
                                     << std::optional<QString>("stopped") << "The printer did not accept the labels."
                                     << "PDF to \"TSC TE244\" through the print service: stopped";
    }
    void systemFailures()
    {
        QFETCH(LabelPrinterSetup, setup);
        QFETCH(std::optional<QString>, listingFails);
        QFETCH(bool, empty);
        QFETCH(std::optional<QString>, printFails);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        m_gateway->listingFails = listingFails;
        m_gateway->printFails = printFails;
        if (empty)
            m_gateway->printers.clear();
        LoggedLabelPrinter labels = logged(setup);
        // Stays empty if nothing is thrown, and the comparison below then fails. The shared base
        // class is caught because the rows end in different exception types.
        QString got;
        QString gotDetail;
        try {
            await(labels.print(labelPrinterTeaJob()));
        } catch (const UserFacingException& e) {
            got = e.message();
            gotDetail = e.detail();
        }
        QCOMPARE(got, message);
        QCOMPARE(gotDetail, detail);
        const HardwareEventRow row = onlyRow();
        QCOMPARE(row.outcome, QStringLiteral("failed"));
        QVERIFY(row.detail && row.detail->startsWith(detail + "\nSetup: connection system"));
    }

    // A service that cannot list printers still has its dialog; closing it
    // is a cancellation, not a failure.
    void withoutAListTheDialogOpens()
    {
        m_gateway->canList = false;
        m_gateway->answer = false;
        LoggedLabelPrinter labels = logged(systemSetup("tsc", "TSC TE244"));
        const PrinterStatus status = await(labels.status());
        // Not being able to list does not mean there is no printer, as the dialog may still offer
        // one.
        QVERIFY(!status.listed && status.hasPrinter());
        // The saved id plays no part here: the print goes to the dialog and returns false without
        // throwing.
        QVERIFY(!await(labels.print(labelPrinterTeaJob(1))));
        QCOMPARE(m_gateway->dialogs, 1);
        QVERIFY(m_gateway->jobs.isEmpty());
        const HardwareEventRow row = onlyRow();
        QCOMPARE(row.outcome, QStringLiteral("cancelled"));
        QCOMPARE(row.message, QStringLiteral("Printing 1 label was cancelled in the print dialog."));

        // Takes precedence over answer, which is still false: the gateway throws before it
        // returns. The row was read before this second print, because onlyRow() accepts just one.
        m_gateway->printFails = QStringLiteral("no dialog");
        const auto e = failureOf<PrintFailedException>(labels.print(labelPrinterTeaJob(1)));
        QCOMPARE(e.detail(), QStringLiteral("PDF to \"print dialog\" through the print service: no dialog"));
    }

    void theProviderFollowsTheSavedSetup()
    {
        ProviderContainer c;
        c.overrideWith(dbProvider, m_db);
        c.overrideWith(hardwareLogProvider, m_log);
        c.overrideWith<PrintingGateway>(printingGatewayProvider, m_gateway);
        auto printers = c.read(labelPrinterProvider);
        QVERIFY(printers->printer());
        // Read before the saved setup has loaded, the provider already holds a printer with the
        // default setup.
        QCOMPARE(printers->printer()->setup(), LabelPrinterSetup{});
        // Waits for the load to end, so that the save below starts from a settled state.
        POS_TRY_VERIFY(c.read(labelPrinterSetupProvider)->state().hasValue());

        const LabelPrinterSetup net = networkSetup(QStringLiteral("10.0.0.9"), 9100);
        await(c.read(labelPrinterSetupProvider)->save(net));
        // The same notifier now holds another printer, so callers should ask printer() again after
        // a change instead of keeping the old one.
        QCOMPARE(printers->printer()->setup(), net);
        QVERIFY(dynamic_cast<const RawLabelPrinter*>(&printers->printer()->inner()));
    }

    // The status is looked up again whenever the saved setup changes, and
    // goes when no screen watches it.
    void theStatusFollowsTheSetup()
    {
        ProviderContainer c;
        c.overrideWith(dbProvider, m_db);
        c.overrideWith(hardwareLogProvider, m_log);
        c.overrideWith<PrintingGateway>(printingGatewayProvider, m_gateway);
        {
            // The watch lives only in this block. Leaving it removes the last watcher, after which
            // the provider must be gone from the container.
            ProviderWatch<PrinterStatusNotifier> status = c.watch(printerStatusProvider);
            POS_TRY_VERIFY(status->state().hasValue() && !status->state().refreshing);
            POS_TRY_VERIFY(c.read(labelPrinterSetupProvider)->state().hasValue());
            // Set up after the first lookup has finished, so that its changes are not counted.
            QSignalSpy looked(status.get(), &Notifier::changed);
            await(c.read(labelPrinterSetupProvider)->save(systemSetup("tsc", "TSC TE244")));
            // The first result alone would satisfy hasValue(), so the change count and the
            // refreshing flag are what show that a second lookup ran to its end.
            POS_TRY_VERIFY(looked.count() >= 2 && status->state().hasValue() && !status->state().refreshing);
            QVERIFY(status->state().value->listed);
        }
        QVERIFY(!c.exists(printerStatusProvider));
    }

    // The real print service and spooler: a private CUPS server whose raw
    // queue hands each job to a listener.
    void throughCupsThePdfAndTheCommandsArrive()
    {
        // Declared before the server, so it is destroyed after it and the queue has somewhere to
        // deliver until the server stops.
        RawPortListener listener;
        CupsdFixture cups;
        // Without a usable cupsd the test is skipped and not failed, with the reason in the
        // output.
        if (!cups.start({{QStringLiteral("tsc"), listener.uri(), true, true, QStringLiteral("TSC TE244")}})) {
            QSKIP(qPrintable(QStringLiteral("No private cupsd: ") + cups.skipReason()));
        }
        // libcups reads its default server from this variable, so calls that name no server also
        // go to the private one.
        qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(cups.port()).toLatin1());
        auto gateway = std::make_shared<SystemPrintingGateway>(
            std::make_shared<CupsPrintService>(cups.host(), cups.port()), std::make_shared<pos::test::FakeClock>());
        // The temporary printer lives until the end of the whole statement, and so outlasts the
        // task being awaited.
        QVERIFY(await(logged(systemSetup("tsc", "TSC TE244"), gateway).print(labelPrinterTeaJob())));
        // "%%EOF" closes a PDF, so waiting for it means that the file has come through before its
        // start is checked.
        POS_TRY_VERIFY(listener.received.contains("%%EOF"));
        QVERIFY(listener.received.startsWith("%PDF"));

        // Emptied so that the commands of the second job are not compared together with the PDF of
        // the first.
        listener.received.clear();
        const LabelPrinterSetup queue = LabelPrinterSetup{}.copyWith(
            {.connection = LabelConnection::queue, .language = LabelLanguage::ezpl, .queue = " tsc "});
        const auto spooler = std::make_shared<CupsSpooler>(cups.host(), cups.port());
        QVERIFY(await(logged(queue, gateway, spooler).print(labelPrinterTeaJob())));
        const QByteArray want = labelCommands(labelPrinterTeaJob(), queue);
        // The data may arrive in pieces: the size is waited for first, then the bytes are compared
        // once.
        POS_TRY_COMPARE(listener.received.size(), want.size());
        QCOMPARE(listener.received, want);
        // One row for the PDF and one for the raw commands; both prints went through the logging
        // wrapper.
        QCOMPARE(rows().size(), std::size_t(2));
    }
};

POS_TEST_MAIN(LabelPrinterTest)
#include "label_printer_test.moc"
