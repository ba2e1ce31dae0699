/*
 * Checks that calls hanging inside a driver or print service still end for the caller at a time
 * limit. A shared Stall blocks the fake ports, spooler or print service; the test waits until the
 * call has entered it, moves a FakeClock to one millisecond before the limit and then onto it, and
 * reads the outcome from a PendingTask. Afterwards the Stall is released and the test waits until
 * the blocked calls have left. The last test also checks that the interactive pool keeps working
 * while many writes hang.
 */
#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "hardware/printer/system_printing_gateway.h"
#include "hardware/transport/queue_transport.h"
#include "hardware/transport/usb_port_transport.h"

#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "support/fake_clock.h"
#include "support/pending_task.h"
#include "support/test_main.h"
#include "utils/work_pool.h"

using namespace pos;
using namespace std::chrono_literals;
using pos::test::PendingTask;

namespace {

// A device call that blocks, as a driver does when the printer stops
// taking data, until the test lets it go.
class Stall {
public:
    // Atomic because the test thread reads the counters while the blocked threads raise them. The
    // difference between the two is the number of calls still held.
    std::atomic<int> entered{0};
    std::atomic<int> left{0};

    void block()
    {
        // Raised before the wait; otherwise the test could not tell that a call had arrived until
        // it was let go.
        ++entered;
        std::unique_lock lock(m_mutex);
        // The condition covers spurious wake-ups, and also a call that comes after release(),
        // which passes straight through.
        m_released.wait(lock, [this] { return m_open; });
        ++left;
    }
    // Opens the stall for good: there is no way to close it again, so each test or data row makes
    // its own.
    void release()
    {
        {
            // The flag changes under the mutex, so a waiter cannot find it false and then miss the
            // notification. The lock is dropped before notify_all(), so that woken threads do not
            // have to wait for it.
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_released.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_open = false;
};

// Blocks in write(), or already in list() when inListing is set, so a test can choose the stage at
// which the device hangs.
class StalledUsbPorts final : public UsbPrinterPorts {
public:
    explicit StalledUsbPorts(std::shared_ptr<Stall> stall, bool inListing = false) :
        m_stall(std::move(stall)), m_inListing(inListing)
    {
    }
    std::vector<UsbPrinterPort> list() const override
    {
        if (m_inListing)
            m_stall->block();
        // The same path as the tests store, so the lookup finds it and the send goes on to
        // write().
        return {UsbPrinterPort{QStringLiteral("/dev/usb/lp0#vid_0416&pid_5011"), QStringLiteral("POS-80")}};
    }
    void write(const UsbPrinterPort&, const QByteArray&) const override { m_stall->block(); }
    QString listingName() const override { return QStringLiteral("test ports"); }

private:
    std::shared_ptr<Stall> m_stall;
    bool m_inListing;
};

// The same choice for a spooler: inLookup blocks the question whether the queue exists; otherwise
// the answer is yes and the job itself blocks.
class StalledSpooler final : public PrintSpooler {
public:
    explicit StalledSpooler(std::shared_ptr<Stall> stall, bool inLookup = false) : m_stall(std::move(stall)), m_inLookup(inLookup)
    {
    }
    QString systemName() const override { return QStringLiteral("Test spooler"); }
    bool exists(const QString&) const override
    {
        if (m_inLookup)
            m_stall->block();
        return true;
    }
    void send(const QString&, const QByteArray&) const override { m_stall->block(); }

private:
    std::shared_ptr<Stall> m_stall;
    bool m_inLookup;
};

// The computer's print service, stuck as a print server that stopped
// answering holds its client.
class StalledPrintService final : public PrintService {
public:
    explicit StalledPrintService(std::shared_ptr<Stall> stall) : m_stall(std::move(stall)) { }
    bool canListPrinters() const override { return true; }
    std::vector<PrinterDevice> listPrinters() const override
    {
        m_stall->block();
        // Reached only after the release, when the caller has already been answered by the limit.
        return {};
    }
    bool printPdf(const PrinterDevice&, const QByteArray&, const QString&, QSizeF) const override
    {
        m_stall->block();
        return true;
    }

private:
    std::shared_ptr<Stall> m_stall;
};

} // namespace

// Device calls that never come back: each ends for the cashier at its
// transport's limit with the transport's sentence, and holds only a thread
// of its own while it hangs.
class StalledDeviceTest : public QObject {
    Q_OBJECT

    pos::test::FakeClock m_clock;

private slots:
    void aStalledCallFailsAtItsLimit_data()
    {
        // Rows come in pairs per transport. A hang while looking ends after 10000 ms as
        // NoPrinterException, a hang while writing after 20000 ms as PrintFailedException.
        QTest::addColumn<bool>("usb");
        QTest::addColumn<bool>("early"); // stuck while looking, not while writing
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<bool>("noPrinter");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        QTest::newRow("usb write") << true << false << 20000 << false
                                   << "The USB receipt printer did not take the bill. Switch it off and on, and check the paper."
                                   << "Writing 4 bytes to /dev/usb/lp0#vid_0416&pid_5011: No answer within 20000 ms";
        QTest::newRow("usb listing") << true << true << 10000 << true << "The till could not look for USB printers."
                                     << "Listing USB printers (test ports): No answer within 10000 ms";
        QTest::newRow("spooler job") << false << false << 20000 << false
                                     << "Test spooler did not pass the job on to the receipt printer \"POS80\"."
                                     << "Test spooler print spooler, RAW job of 4 bytes: No answer within 20000 ms";
        QTest::newRow("spooler lookup") << false << true << 10000 << true
                                        << "No printer called \"POS80\" is set up on this computer, or it is switched off."
                                        << "Test spooler did not say whether \"POS80\" is set up: No answer within 10000 ms";
    }
    void aStalledCallFailsAtItsLimit()
    {
        QFETCH(bool, usb);
        QFETCH(bool, early);
        QFETCH(int, limitMs);
        QFETCH(bool, noPrinter);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        auto stall = std::make_shared<Stall>();
        std::shared_ptr<RawTransport> transport;
        if (usb) {
            // Default limits on a fake clock: the real 10 and 20 seconds are tested without
            // waiting for them.
            transport = std::make_shared<UsbPortTransport>(QStringLiteral("/dev/usb/lp0#vid_0416&pid_5011"),
                std::make_shared<StalledUsbPorts>(stall, early), UsbPortTransport::Limits{}, m_clock);
        } else {
            transport = std::make_shared<QueueTransport>(QStringLiteral("POS80"), std::make_shared<StalledSpooler>(stall, early),
                PrinterKind::receipt, QueueTransport::Limits{}, m_clock);
        }
        // ESC @ GS V makes the 4 bytes named in the details. Neither @ nor V is a hex digit, so
        // each escape ends where it should.
        PendingTask<void> sending(transport->send("\x1b@\x1dV"));
        // The clock may move only once the call is stuck; a step taken earlier might not count
        // towards its limit.
        POS_TRY_COMPARE(stall->entered.load(), 1);
        // Nothing gives up before the limit.
        m_clock.advanceMs(limitMs - 1);
        // Two rounds, so that an early timeout and the events it posts in turn would both be
        // handled before the check.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!sending.finished());
        // m_clock is not reset between rows, so the limit is measured from the reading at which
        // this send began.
        m_clock.advanceMs(1);
        QVERIFY(sending.wait(pos::test::kWaitMs));
        if (noPrinter) {
            const auto e = sending.failure<NoPrinterException>();
            QVERIFY(e);
            QCOMPARE(e->message(), message);
            QCOMPARE(e->detail(), detail);
        } else {
            const auto e = sending.failure<PrintFailedException>();
            QVERIFY(e);
            QCOMPARE(e->message(), message);
            QCOMPARE(e->detail(), detail);
        }
        // The call still hangs on its own thread, with all it touches kept
        // alive after the transport has gone; let it end.
        transport.reset();
        // The blocked thread shares ownership of the stall, so its mutex outlives the transport.
        stall->release();
        // Waiting for the call to leave keeps its thread from running on into the next row.
        POS_TRY_COMPARE(stall->left.load(), 1);
    }

    void aStalledPrintServiceFailsAtItsLimits()
    {
        auto stall = std::make_shared<Stall>();
        // Held by shared_ptr because the gateway takes it that way, whereas the transports are
        // given a reference to m_clock.
        auto clock = std::make_shared<pos::test::FakeClock>();
        auto gateway = std::make_shared<SystemPrintingGateway>(std::make_shared<StalledPrintService>(stall), clock);

        PendingTask<PrinterStatus> listing(printerStatus(*gateway));
        POS_TRY_COMPARE(stall->entered.load(), 1);
        clock->advanceMs(9999);
        QCoreApplication::processEvents();
        QVERIFY(!listing.finished());
        clock->advanceMs(1);
        QVERIFY(listing.wait(pos::test::kWaitMs));
        // printerStatus() reports the limit as error text inside its value, so this task ends with
        // a result and not with an exception.
        QCOMPARE(
            listing.value().error, std::optional<QString>("The print service did not list printers: No answer within 10000 ms"));

        PendingTask<bool> printing(
            gateway->directPrint(PrinterDevice{"Office Laser", "office", true}, "%PDF-1.4", QPageLayout(), "Bill 12"));
        // The count is 2 because the listing still hangs; the print got its own thread in spite of
        // it.
        POS_TRY_COMPARE(stall->entered.load(), 2);
        // The print's limit counts from its own start: the clock stands at 10000 ms, so the print
        // ends at 30000 ms.
        clock->advanceMs(19999);
        QCoreApplication::processEvents();
        QVERIFY(!printing.finished());
        clock->advanceMs(1);
        QVERIFY(printing.wait(pos::test::kWaitMs));
        // Here the limit reaches the caller as an exception, not as a false result.
        QVERIFY(printing.failure<TimeLimitException>());

        // Both calls still hang on their own threads after the gateway has gone.
        gateway.reset();
        stall->release();
        POS_TRY_COMPARE(stall->left.load(), 2);
    }

    // More stalled writes than the interactive pool has threads: every write
    // still starts on a thread of its own, and work on the interactive pool
    // (PIN checks) runs meanwhile.
    void stalledWritesLeaveTheSharedPoolFree()
    {
        auto stall = std::make_shared<Stall>();
        // If the writes ran on the interactive pool, the last one would find no free thread. With
        // 4 threads, for example, 5 writes are sent but only 4 would enter the stall.
        const int count = WorkPool::interactive().maxThreadCount() + 1;
        UsbPortTransport usb(QStringLiteral("/dev/usb/lp0#vid_0416&pid_5011"), std::make_shared<StalledUsbPorts>(stall),
            UsbPortTransport::Limits{}, m_clock);
        // Held by pointer, so that a task stays at its address while the vector grows.
        std::vector<std::unique_ptr<PendingTask<void>>> sends;
        for (int i = 0; i < count; ++i)
            sends.push_back(std::make_unique<PendingTask<void>>(usb.send("x")));
        POS_TRY_COMPARE(stall->entered.load(), count);

        const auto pinCheck = [] { return 42; };
        PendingTask<int> hashed(WorkPool::interactive().run(pinCheck));
        // The clock has not moved since the writes started, so all of them still hang while this
        // job runs.
        QVERIFY(hashed.wait());
        QCOMPARE(hashed.value(), 42);

        // One step ends them all, since they all started at the same clock reading.
        m_clock.advanceMs(20000);
        for (const auto& s : sends) {
            QVERIFY(s->wait(pos::test::kWaitMs));
            QVERIFY(s->failure<PrintFailedException>());
        }
        stall->release();
        POS_TRY_COMPARE(stall->left.load(), count);
    }
};

POS_TEST_GUILESS_MAIN(StalledDeviceTest)
#include "stalled_device_test.moc"
