/*
 * Runs a SystemPrintingGateway against a private CUPS server whose two queues both deliver to one
 * TCP listener, so a test can compare the bytes that arrive with those handed in. The listener has
 * to exist before the server, because the queues are defined with its URI. Where the server is of
 * no use, stub services stand in: one whose listing throws, one that cannot list. The printing
 * tests share the listener's buffer, so the order of the tests matters to what it holds.
 */
#include "hardware/printer/system_printing_gateway.h"
#include "platform/cups_print_service.h"

#include <QTcpServer>
#include <QTcpSocket>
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

namespace {

// A service whose listing fails, as a print server that went away.
class BrokenService final : public PrintService {
public:
    // Has to be true, or the throwing listing below would not stand for a failed attempt to list.
    bool canListPrinters() const override { return true; }
    // This text comes back after a fixed prefix in statusOfAServiceThatFailsOrCannotList, so the
    // two change together.
    std::vector<PrinterDevice> listPrinters() const override { throw std::runtime_error("server gone"); }
    bool printPdf(const PrinterDevice&, const QByteArray&, const QString&, QSizeF) const override { return false; }
};

class NoListService final : public PrintService {
public:
    // Tells "cannot list" apart from "has no printers"; the empty list below could mean either.
    bool canListPrinters() const override { return false; }
    std::vector<PrinterDevice> listPrinters() const override { return {}; }
    bool printPdf(const PrinterDevice&, const QByteArray&, const QString&, QSizeF) const override { return false; }
};

} // namespace

class SystemPrintingGatewayTest : public QObject {
    Q_OBJECT

    // Never moved: no call here reaches its limit.
    std::shared_ptr<const Clock> m_clock = std::make_shared<pos::test::FakeClock>();
    // Declared before m_cups, so it is destroyed after the server that sends to it.
    std::unique_ptr<RawPortListener> m_printer;
    std::unique_ptr<CupsdFixture> m_cups;
    // The result of start(); while it is false, CUPS_SERVER is left alone.
    bool m_cupsUp = false;

    void needCups()
    {
        if (!m_cupsUp) {
            QSKIP(qPrintable(QStringLiteral("No private cupsd: ") + m_cups->skipReason()));
        }
    }

private slots:
    void initTestCase()
    {
        // Comes first, since both queue definitions below take the listener's URI.
        m_printer = std::make_unique<RawPortListener>();
        m_cups = std::make_unique<CupsdFixture>();
        // The last flag marks the default queue: true for office, false for pos80, as the listing
        // test expects.
        m_cupsUp = m_cups->start({{QStringLiteral("office"), m_printer->uri(), true, true, QStringLiteral("Office Laser")},
            {QStringLiteral("pos80"), m_printer->uri(), true, false, QStringLiteral("POS-80 Thermal")}});
        if (m_cupsUp) {
            // Qt's printer list reads the server the CUPS settings name.
            qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(m_cups->port()).toLatin1());
        }
    }
    void cleanupTestCase()
    {
        // The server goes first, while the listener its queues deliver to still exists.
        m_cups.reset();
        m_printer.reset();
    }

    void listsTheServersPrintersWithTheDefault()
    {
        needCups();
        SystemPrintingGateway gateway(std::make_shared<CupsPrintService>(m_cups->host(), m_cups->port()), m_clock);
        const PrinterStatus status = await(printerStatus(gateway));
        QVERIFY(status.listed);
        QVERIFY(!status.error);
        // Only these two are on the private server; a developer's own CUPS
        // settings may add more.
        const auto office
            = std::find_if(status.printers.begin(), status.printers.end(), [](auto& p) { return p.id == "office"; });
        const auto pos80 = std::find_if(status.printers.begin(), status.printers.end(), [](auto& p) { return p.id == "pos80"; });
        // Has to pass before the iterators are dereferenced below; a failed QVERIFY leaves the
        // test.
        QVERIFY(office != status.printers.end() && pos80 != status.printers.end());
        // The queue's description comes back as the name and the queue's own name as the id, which
        // is what printing goes by.
        QCOMPARE(*office, (PrinterDevice{"Office Laser", "office", true}));
        QCOMPARE(*pos80, (PrinterDevice{"POS-80 Thermal", "pos80", false}));
    }

    void aDirectPrintHandsThePdfToThePrinter()
    {
        needCups();
        SystemPrintingGateway gateway(std::make_shared<CupsPrintService>(m_cups->host(), m_cups->port()), m_clock);
        // A raw queue passes the document on untouched, so the bytes show
        // exactly what the service was handed.
        const QByteArray pdf = QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");
        const QPageLayout roll(QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF());
        // True means the job was taken, not that the bytes have arrived, so the next line waits
        // for them.
        QVERIFY(await(gateway.directPrint(PrinterDevice{"POS-80 Thermal", "pos80", false}, pdf, roll, "Bill 12")));
        // Compares the whole buffer, which is not cleared here, so no earlier test may print. Qt
        // Test runs the slots in the order they are declared.
        POS_TRY_COMPARE(m_printer->received, pdf);
    }

    void anUnknownPrinterIsRefused()
    {
        needCups();
        SystemPrintingGateway gateway(std::make_shared<CupsPrintService>(m_cups->host(), m_cups->port()), m_clock);
        // An unknown id has to throw; a false result would read like the cancelled dialog further
        // down.
        QVERIFY_THROWS_EXCEPTION(std::exception,
            await(gateway.directPrint(PrinterDevice{"Gone", "gone", false}, "%PDF-1.4", QPageLayout(), "Bill 13")));
    }

    void statusOfAServiceThatFailsOrCannotList()
    {
        SystemPrintingGateway broken(std::make_shared<BrokenService>(), m_clock);
        const PrinterStatus failed = await(printerStatus(broken));
        // A failed listing still counts as listed: the service can list, and the error says why
        // nothing came.
        QVERIFY(failed.listed && failed.printers.empty());
        QCOMPARE(failed.error, std::optional<QString>("The print service did not list printers: server gone"));
        QVERIFY(!failed.hasPrinter());

        SystemPrintingGateway noList(std::make_shared<NoListService>(), m_clock);
        const PrinterStatus unlisted = await(printerStatus(noList));
        // Without a list there is no proof that printers are missing, so hasPrinter() stays true
        // and no error is set.
        QVERIFY(!unlisted.listed && !unlisted.error && unlisted.hasPrinter());
    }

    void theDialogPrintsOnThePickedPrinterOrIsCancelled()
    {
        needCups();
        // Drops what aDirectPrintHandsThePdfToThePrinter left in the shared buffer.
        m_printer->received.clear();
        std::optional<PrinterDevice> answer;
        QString askedFor;
        // The picker reads answer by reference at the time of the call, so one gateway serves both
        // cases. Both captured variables are declared before the gateway and so outlive it.
        SystemPrintingGateway gateway(std::make_shared<CupsPrintService>(m_cups->host(), m_cups->port()), m_clock,
            [&answer, &askedFor](QString name) -> QCoro::Task<std::optional<PrinterDevice>> {
                askedFor = name;
                co_return answer;
            });
        // The answer is still empty, which means cancelled. Had "%PDF-1.4 a" been sent all the
        // same, the exact comparison at the end would fail on it.
        QVERIFY(!await(gateway.showDialog("%PDF-1.4 a", QPageLayout(), "Tax invoice")));
        QCOMPARE(askedFor, QStringLiteral("Tax invoice"));
        answer = PrinterDevice{"Office Laser", "office", true};
        QVERIFY(await(gateway.showDialog("%PDF-1.4 b", QPageLayout(), "Tax invoice")));
        POS_TRY_COMPARE(m_printer->received, QByteArray("%PDF-1.4 b"));
    }
};

POS_TEST_GUILESS_MAIN(SystemPrintingGatewayTest)
#include "system_printing_gateway_test.moc"
