/*
 * Prints through a private CUPS server into a RawPortListener and checks that raw bytes come out
 * unchanged and that failures raise the right exception. The listener starts first, then the
 * server with two queues that both point at it, one taking jobs and one refusing them, and last
 * the spooler that most tests share. Without a server the whole class is skipped.
 */
#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "hardware/transport/queue_transport.h"
#include "platform/cups_spooler.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "support/await.h"
#include "support/cupsd_fixture.h"
#include "support/raw_port_listener.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::CupsdFixture;
using pos::test::RawPortListener;
using pos::test::failureOf;

class QueueTransportTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CupsdFixture> m_cups;
    // The queues are set up with this listener's address, so it has to exist before the server
    // starts and is taken down after it.
    std::unique_ptr<RawPortListener> m_printer;
    std::shared_ptr<PrintSpooler> m_spooler;

private slots:
    void initTestCase()
    {
        m_printer = std::make_unique<RawPortListener>();
        m_cups = std::make_unique<CupsdFixture>();
        // The last value of an entry tells whether the queue takes jobs.
        if (!m_cups->start({{QStringLiteral("till_receipt"), m_printer->uri(), true},
                {QStringLiteral("stopped_queue"), m_printer->uri(), false}})) {
            // A skip in initTestCase() skips all tests of the class, so none of them meets an
            // empty m_spooler.
            QSKIP(qPrintable(QStringLiteral("No private cupsd: ") + m_cups->skipReason()));
        }
        m_spooler = std::make_shared<CupsSpooler>(m_cups->host(), m_cups->port());
    }
    void cleanupTestCase()
    {
        m_cups.reset();
        m_printer.reset();
    }

    void theExactBytesReachThePrinter()
    {
        static const char head[] = "\x1b@\x1b\x61\x01"
                                   "Bill 12\n\x00\xff\x1dV\x42\x00";
        // sizeof counts the NUL that ends the literal, so one is taken off. The NULs inside the
        // data stay, which strlen() would stop at.
        QByteArray bytes(head, sizeof head - 1);
        // 2000 bytes run through all 256 values seven times (1792 bytes) and then through 0 to
        // 207.
        for (int i = 0; i < 2000; ++i) {
            bytes += char(i % 256);
        }
        // Spaces around the stored name are not part of it.
        QueueTransport transport(QStringLiteral(" till_receipt "), m_spooler);
        QVERIFY(await(transport.reachable()));
        try {
            await(transport.send(bytes));
        } catch (const PrintFailedException& e) {
            // Caught here so that the server's error log shows up in the test result.
            QFAIL(qPrintable(e.detail() + "\n" + m_cups->errorLog()));
        }
        // The job travels on from CUPS to the printer on its own, so wait for the bytes. Waiting
        // for at least the full size and then comparing exactly also catches extra bytes.
        POS_TRY_VERIFY2(m_printer->received.size() >= bytes.size(), qPrintable(m_cups->errorLog()));
        QVERIFY2(m_printer->received == bytes, qPrintable(m_cups->errorLog()));
    }

    void anUnknownQueueIsNoPrinterBeforeAnyJob()
    {
        // Earlier tests may have connected already, so only a change in the count matters.
        const int before = m_printer->connections;
        QueueTransport transport(QStringLiteral("POS-80 Kitchen"), m_spooler);
        QVERIFY(!await(transport.reachable()));
        const auto e = failureOf<NoPrinterException>(transport.send("x"));
        QCOMPARE(e.message(),
            QStringLiteral("No printer called \"POS-80 Kitchen\" is set up on this computer, or it is switched off."));
        QCOMPARE(e.detail(), QStringLiteral("CUPS could not open \"POS-80 Kitchen\"."));
        QCOMPARE(m_printer->connections, before);
    }

    void aQueueThatRefusesJobsFailsThePrint()
    {
        QueueTransport transport(QStringLiteral("stopped_queue"), m_spooler);
        // The queue exists, and that is all reachable() asks; the refusal shows only when a job is
        // created.
        QVERIFY(await(transport.reachable()));
        const auto e = failureOf<PrintFailedException>(transport.send(QByteArray(10, 'x')));
        QCOMPARE(e.message(), QStringLiteral("CUPS did not pass the labels on to \"stopped_queue\"."));
        // The CUPS error that follows the prefix is left open.
        QVERIFY2(e.detail().startsWith(QStringLiteral("CUPS print spooler, RAW job of 10 bytes: Create-Job failed (CUPS error ")),
            qPrintable(e.detail()));
    }

    void noServerMeansNotReachable()
    {
        // A server that is not running answers nothing rather than failing.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
        const int port = gone.serverPort();
        gone.close();
        QueueTransport transport(
            QStringLiteral("till_receipt"), std::make_shared<CupsSpooler>(QStringLiteral("127.0.0.1"), port));
        QVERIFY(!await(transport.reachable()));
        QVERIFY_THROWS_EXCEPTION(NoPrinterException, await(transport.send("x")));
    }
};

POS_TEST_GUILESS_MAIN(QueueTransportTest)
#include "queue_transport_test.moc"
