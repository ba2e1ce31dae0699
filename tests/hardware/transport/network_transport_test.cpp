/*
 * Sends jobs through NetworkTransport over real loopback sockets and checks which bytes arrive,
 * which exception a failure raises and how its message and detail read. A RawPortListener acts as
 * a printer that takes the data, drops the connection or never reads, while a closed port and a
 * full accept queue act as printers that are not there. Where a limit matters, the transport runs
 * on a FakeClock that the test steps by hand, and a PendingTask holds the running send so it can
 * be checked on both sides of the limit. Failures while connecting come out as NoPrinterException,
 * failures after that as PrintFailedException.
 */
#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "hardware/transport/network_transport.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/await.h"
#include "support/fake_clock.h"
#include "support/pending_task.h"
#include "support/raw_port_listener.h"
#include "support/test_main.h"

using namespace pos;
using namespace std::chrono_literals;
using pos::test::await;
using pos::test::FakeClock;
using pos::test::PendingTask;
using pos::test::RawPortListener;
using pos::test::failureOf;

// Lets PrinterKind travel through the QTest data table, which stores its cells as QVariant. The
// macro specializes a Qt template, so it has to stay at global scope, outside the namespaces.
Q_DECLARE_METATYPE(pos::PrinterKind)

namespace {

// A printer's raw port on loopback: keeps what each connection sends.
// `readUpTo` makes it drop the connection once that many bytes came in;
QByteArray randomBytes(qsizetype n)
{
    // Can stay uninitialized because the loop overwrites each of the n bytes.
    QByteArray out(n, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so a failing transfer can be repeated.
    QRandomGenerator gen(17);
    for (qsizetype i = 0; i < n; ++i) {
        // The bound is exclusive: values run from 0 to 255, which is the full range of a byte.
        out[i] = char(gen.bounded(256));
    }
    return out;
}

} // namespace

class NetworkTransportTest : public QObject {
    Q_OBJECT

private slots:
    void everyByteArrivesAndTheConnectionCloses()
    {
        RawPortListener printer;
        // ESC/POS holds every byte value, NUL included.
        const QByteArray bytes = QByteArray("\x1b@\x00\xff", 4) + randomBytes(300 * 1024);
        // The padded address must still connect, so spaces around the stored address do not count.
        NetworkTransport transport(QStringLiteral(" 127.0.0.1 "), printer.port());
        await(transport.send(bytes));
        // The received bytes are complete only once the connection has closed, so the comparison
        // waits for that.
        POS_TRY_VERIFY(printer.peerClosed);
        // Comparing sizes first makes a short transfer report both counts; the full size is 4 +
        // 307200 = 307204 bytes.
        QCOMPARE(printer.received.size(), bytes.size());
        QVERIFY(printer.received == bytes);
        QVERIFY(await(transport.reachable()));
    }

    void aRefusedConnectionIsNoPrinter()
    {
        int port = 0;
        {
            // Port 0 lets the system pick a free port. The server closes at the end of the scope,
            // which leaves a known port number with nobody listening, so a connect is refused.
            QTcpServer gone;
            QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
            port = gone.serverPort();
        }
        NetworkTransport transport(QStringLiteral("127.0.0.1"), port);
        // A refusal is an answer: the detail names the refusal, not the
        // connect limit running out.
        const auto e = failureOf<NoPrinterException>(transport.send("x"));
        const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
        QCOMPARE(e.message(),
            "The label printer at " + address
                + " does not answer. Check it is switched on and on the same network as this till.");
        QVERIFY2(e.detail().startsWith("Connecting to " + address + ": "), qPrintable(e.detail()));
        // Only the prefix and the word "refused" are pinned; the rest of the text may vary.
        QVERIFY2(e.detail().contains("refused", Qt::CaseInsensitive), qPrintable(e.detail()));
        QVERIFY(!await(transport.reachable()));
    }

    void aPrinterThatNeverAcceptsGivesUpAtTheConnectLimit()
    {
        // A listening socket with a full accept queue drops new SYNs, as a
        // switched-off printer behind a switch does.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        // INADDR_LOOPBACK is in host byte order, hence htonl. The port stays 0 from the zeroed
        // struct, so the kernel picks one and getsockname() reads it back.
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        QCOMPARE(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
        // A backlog of 0 keeps the accept queue as short as the kernel allows. Nothing here calls
        // accept(), so connections that get in stay in the queue.
        QCOMPARE(::listen(fd, 0), 0);
        const int port = ntohs(addr.sin_port);
        // Keeps the filler sockets alive to the end of the test, so their connections go on taking
        // up the queue.
        std::vector<std::unique_ptr<QTcpSocket>> fillers;
        // Each filler that connects takes a place in the queue. The first one that is not
        // connected after 300 ms of real time shows that the queue is full and ends the loop.
        for (int i = 0; i < 8; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, quint16(port));
            const bool in = s->waitForConnected(300);
            // Stored before the break, so that back() is the filler that did not get in.
            fillers.push_back(std::move(s));
            if (!in) {
                break;
            }
        }
        // If all eight fillers connected, the port still accepts and the rest of the test would
        // prove nothing.
        QVERIFY2(fillers.back()->state() != QAbstractSocket::ConnectedState, "the accept queue never filled");

        FakeClock clock;
        NetworkTransport::Limits limits;
        limits.connect = 300ms;
        NetworkTransport transport(QStringLiteral("127.0.0.1"), port, PrinterKind::label, limits, clock);
        // The limit starts with the attempt, on the transport's clock.
        PendingTask<void> sending(transport.send("x"));
        // One millisecond short of the limit: 299 of 300. Handling events gives a timeout that
        // came too early the chance to show.
        clock.advanceMs(299);
        QCoreApplication::processEvents();
        QVERIFY(!sending.finished());
        // Now 299 + 1 = 300, exactly the limit, which is enough to end the attempt.
        clock.advanceMs(1);
        POS_TRY_VERIFY(sending.finished());
        const auto e = sending.failure<NoPrinterException>();
        QVERIFY(e);
        QCOMPARE(e->detail(), QStringLiteral("Connecting to 127.0.0.1:%1: No connection within 300 ms").arg(port));
        // The probe runs into the same connect limit, but answers false instead of throwing.
        PendingTask<bool> probing(transport.reachable());
        clock.advanceMs(300);
        POS_TRY_VERIFY(probing.finished());
        QVERIFY(!probing.value());
        ::close(fd);
    }

    void theDefaultConnectLimitIsFourSeconds()
    {
        // Pins the limits that hold when a caller passes none, flush and close included, so a
        // changed default has to be changed here too.
        QCOMPARE(NetworkTransport::Limits{}.connect, 4000ms);
        QCOMPARE(NetworkTransport::Limits{}.flush, 20000ms);
        QCOMPARE(NetworkTransport::Limits{}.close, 5000ms);
    }

    // The cashier is told which printer does not answer.
    void theSentencesNameThePrinterKind_data()
    {
        QTest::addColumn<PrinterKind>("kind");
        QTest::addColumn<QString>("word");
        QTest::newRow("label") << PrinterKind::label << "label";
        QTest::newRow("receipt") << PrinterKind::receipt << "receipt";
    }
    // Each kind is tried against two printers: one that is absent, for the connecting sentence,
    // and one that accepts but never reads, for the printing sentence.
    void theSentencesNameThePrinterKind()
    {
        QFETCH(PrinterKind, kind);
        QFETCH(QString, word);
        int port = 0;
        {
            QTcpServer gone;
            QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
            port = gone.serverPort();
        }
        NetworkTransport absent(QStringLiteral("127.0.0.1"), port, kind);
        QCOMPARE(absent.kind(), kind);
        QCOMPARE(failureOf<NoPrinterException>(absent.send("x")).message(),
            QStringLiteral("The %1 printer at 127.0.0.1:%2 does not answer. Check it is switched on and on the same network as "
                           "this till.")
                .arg(word)
                .arg(port));

        RawPortListener printer;
        // Unread data fills the socket buffers, so the send connects and then gets stuck while
        // flushing.
        printer.reads = false;
        FakeClock clock;
        NetworkTransport::Limits limits;
        limits.connect = 1h; // out of reach of the steps below
        limits.flush = 300ms;
        NetworkTransport stalled(QStringLiteral("127.0.0.1"), printer.port(), kind, limits, clock);
        PendingTask<void> sending(stalled.send(QByteArray(64 * 1024 * 1024, 'x')));
        // The flush limit starts once connected: the clock moves on until the send ends.
        const auto movedOnUntilEnded = [&] {
            // One step of 350 ms passes the flush limit of 300 ms, but it may fall before the
            // connection stands, so each poll steps again. The connect limit of 3600000 ms would
            // take more than 10000 such steps.
            clock.advanceMs(350);
            return sending.finished();
        };
        POS_TRY_VERIFY(movedOnUntilEnded());
        QVERIFY(sending.failure<PrintFailedException>());
        QCOMPARE(sending.failure<PrintFailedException>()->message(),
            QStringLiteral("The %1 printer stopped answering while printing.").arg(word));
    }

    // A dropped connection fails at once; a printer that never reads, once
    // the transport's clock passes the flush limit.
    void aPeerThatStopsTakingDataFailsThePrint_data()
    {
        QTest::addColumn<bool>("reads");
        QTest::addColumn<qint64>("readUpTo");
        QTest::addColumn<bool>("pastTheLimit");
        // The peer leaves after 256 KiB of the 64 MiB, with most of the job still unsent.
        QTest::newRow("closes half-way") << true << qint64(256 * 1024) << false;
        QTest::newRow("never reads") << false << qint64(-1) << true;
    }
    void aPeerThatStopsTakingDataFailsThePrint()
    {
        QFETCH(bool, reads);
        QFETCH(qint64, readUpTo);
        QFETCH(bool, pastTheLimit);
        RawPortListener printer;
        printer.reads = reads;
        printer.readUpTo = readUpTo;
        // More than the loopback buffers hold, so the peer must read.
        const QByteArray bytes(64 * 1024 * 1024, 'x');
        FakeClock clock;
        NetworkTransport::Limits limits;
        limits.connect = 1h; // out of reach of the steps below
        limits.flush = 1500ms;
        NetworkTransport transport(QStringLiteral("127.0.0.1"), printer.port(), PrinterKind::label, limits, clock);
        PendingTask<void> sending(transport.send(bytes));
        const auto movedOnUntilEnded = [&] {
            // In the row with the dropped connection the clock stands still, so no limit can run
            // out and the failure must come from the drop itself.
            if (pastTheLimit) {
                clock.advanceMs(1600);
            }
            return sending.finished();
        };
        POS_TRY_VERIFY(movedOnUntilEnded());
        const auto e = sending.failure<PrintFailedException>();
        QVERIFY(e);
        QCOMPARE(e->message(), QStringLiteral("The label printer stopped answering while printing."));
        // 64 * 1024 * 1024 = 67108864; the detail gives the size of the whole job, not of the part
        // that was taken.
        QVERIFY2(e->detail().startsWith(QStringLiteral("Sending 67108864 bytes to 127.0.0.1:%1: ").arg(printer.port())),
            qPrintable(e->detail()));
        // Works in both directions: the stalled row must blame the limit, and the dropped
        // connection must not.
        QCOMPARE(e->detail().endsWith(QLatin1String(": The data was not taken within 1500 ms")), pastTheLimit);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below it.
POS_TEST_GUILESS_MAIN(NetworkTransportTest)
#include "network_transport_test.moc"
