/*
 * Runs the hardware log against an encrypted database in a temporary directory. record() only
 * queues a row, and the idle signal tells when the queue has been worked off, so the tests record,
 * wait, and then read the rows back newest first. A fake clock gives the rows their times and
 * drives the thirty-day limit. The last test also follows the stored rows through the notifier
 * behind the list, which reacts to new rows and to the filter.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/storage/memory_secret_backend.h"
#include "hardware/log/hardware_events_notifier.h"
#include "hardware/log/hardware_log.h"
#include "hardware/log/hardware_log_provider.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;

class HardwareLogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Handed to both the database and the log, and advanced by tests after that: the log sees the
    // new time, so later rows get later stamps.
    pos::test::FakeClock m_clock;
    std::shared_ptr<AppDb> m_db;

    // Waits for the query and gives what is stored at this moment. Rows still queued in a log are
    // not in it, so wait for the log to finish first.
    std::vector<HardwareEventRow> rows() { return await(m_db->hardwareEventsNow()); }

private slots:
    void init()
    {
        // Replacing the pointer removes the previous test's directory, which is why cleanup()
        // gives up the database before this runs.
        m_dir = std::make_unique<QTemporaryDir>();
        m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 1)));
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), m_dir->path(), m_clock);
    }
    void cleanup() { m_db.reset(); }

    void rowsFollowTheCallsInOrderWithTheirTimes()
    {
        HardwareLog log([this] { return m_db; }, m_clock);
        // Attached before the first record(), so the signal cannot come and go unseen.
        QSignalSpy idle(&log, &HardwareLog::idle);
        const QDateTime first = m_clock.now();
        log.record(HardwareDevice::receiptPrinter, QStringLiteral("print"), HardwareOutcome::ok, QStringLiteral("Printed"));
        m_clock.advanceSecs(5);
        log.record(HardwareDevice::scanner, QStringLiteral("no_match"), HardwareOutcome::failed, QStringLiteral("No product"),
            QStringLiteral("code 890"));
        m_clock.advanceSecs(5);
        log.record(
            HardwareDevice::labelPrinter, QStringLiteral("calibrate"), HardwareOutcome::cancelled, QStringLiteral("Stopped"));
        // Nothing is written inside record(): the caller never waits.
        QVERIFY(log.isBusy());
        QVERIFY(idle.wait(pos::test::kWaitMs));

        const auto all = rows();
        QCOMPARE(all.size(), std::size_t(3));
        QCOMPARE(all[2].device, QStringLiteral("receipt_printer"));
        // A row carries the time of its record() call, not of its write: the clock was ten seconds
        // further on before anything was written, yet this row still has the starting time.
        QCOMPARE(all[2].at, first);
        // A call without a detail is stored as no value, not as an empty text.
        QCOMPARE(all[2].detail, std::optional<QString>());
        QCOMPARE(all[1].device, QStringLiteral("scanner"));
        QCOMPARE(all[1].outcome, QStringLiteral("failed"));
        QCOMPARE(all[1].at, first.addSecs(5));
        QCOMPARE(all[1].detail, std::optional<QString>(QStringLiteral("code 890")));
        QCOMPARE(all[0].device, QStringLiteral("label_printer"));
        QCOMPARE(all[0].outcome, QStringLiteral("cancelled"));
        // Ids rise with the calls, so the rows were also inserted in that order.
        QVERIFY(all[0].id > all[1].id && all[1].id > all[2].id);
    }

    void aFailedWriteIsDroppedAndTheNextGoesOn()
    {
        int asks = 0;
        HardwareLog log(
            [this, &asks]() -> std::shared_ptr<AppDb> {
                // Only the first ask throws, so the first row has no database to go to, while the
                // second gets the real one.
                if (++asks == 1) {
                    throw std::runtime_error("database closed");
                }
                return m_db;
            },
            m_clock);
        QSignalSpy idle(&log, &HardwareLog::idle);
        log.record(HardwareDevice::scanner, QStringLiteral("scanner_check"), HardwareOutcome::ok, QStringLiteral("lost"));
        log.record(HardwareDevice::scanner, QStringLiteral("scanner_check"), HardwareOutcome::ok, QStringLiteral("kept"));
        POS_TRY_VERIFY(!log.isBusy());
        const auto all = rows();
        QCOMPARE(all.size(), std::size_t(1));
        QCOMPARE(all[0].message, QStringLiteral("kept"));
        // One ask for each row: the lost row is not tried again, and the database is not kept from
        // one row to the next.
        QCOMPARE(asks, 2);
    }

    void aRowOlderThanThirtyDaysGoesWithTheNextRecord()
    {
        HardwareLog log([this] { return m_db; }, m_clock);
        QSignalSpy idle(&log, &HardwareLog::idle);
        log.record(HardwareDevice::scanner, QStringLiteral("scanner_test"), HardwareOutcome::ok, QStringLiteral("old"));
        QVERIFY(idle.wait(pos::test::kWaitMs));
        // 30 * 24 * 3600 + 1 is 2,592,001 seconds, one second past thirty days.
        m_clock.advanceSecs(30 * 24 * 3600 + 1);
        // Age alone removes nothing. The old row stays in the table until another record() is
        // written.
        QCOMPARE(rows().size(), std::size_t(1));
        log.record(HardwareDevice::scanner, QStringLiteral("scanner_test"), HardwareOutcome::ok, QStringLiteral("new"));
        QVERIFY(idle.wait(pos::test::kWaitMs));
        const auto all = rows();
        QCOMPARE(all.size(), std::size_t(1));
        QCOMPARE(all[0].message, QStringLiteral("new"));
    }

    void theProvidedLogWritesToTheRunsDatabase()
    {
        ProviderContainer container;
        // Only the database is replaced, so the log is the one its provider builds. Reading the
        // row through m_db shows that both use the same database.
        container.overrideWith(dbProvider, m_db);
        const std::shared_ptr<HardwareLog> log = container.read(hardwareLogProvider);
        QSignalSpy idle(log.get(), &HardwareLog::idle);
        log->record(
            HardwareDevice::receiptPrinter, QStringLiteral("drawer"), HardwareOutcome::ok, QStringLiteral("Drawer opened"));
        QVERIFY(idle.wait(pos::test::kWaitMs));
        QCOMPARE(rows().size(), std::size_t(1));
        QCOMPARE(rows()[0].action, QStringLiteral("drawer"));
    }

    void theListFollowsTheProblemsOnlySwitch()
    {
        auto filter = std::make_shared<HardwareLogFilterNotifier>();
        HardwareLog log([this] { return m_db; }, m_clock);
        QSignalSpy idle(&log, &HardwareLog::idle);
        // The clock stands still for these three, so they share one time and the order c, b, a has
        // to come from the order of writing.
        log.record(HardwareDevice::receiptPrinter, QStringLiteral("print"), HardwareOutcome::ok, QStringLiteral("a"));
        log.record(HardwareDevice::receiptPrinter, QStringLiteral("print"), HardwareOutcome::failed, QStringLiteral("b"));
        log.record(HardwareDevice::receiptPrinter, QStringLiteral("print"), HardwareOutcome::cancelled, QStringLiteral("c"));
        QVERIFY(idle.wait(pos::test::kWaitMs));

        HardwareEventsNotifier events(m_db, filter);
        // Gives an empty list while the notifier has no value yet, so the retrying comparisons
        // below simply try again.
        const auto messages = [&events] {
            QStringList out;
            if (events.state().value) {
                for (const auto& r : *events.state().value) {
                    out << r.message;
                }
            }
            return out;
        };
        POS_TRY_COMPARE(messages(), (QStringList{"c", "b", "a"}));
        // A problem is a failed row only: the cancelled c is hidden together with the successful
        // a.
        filter->setProblemsOnly(true);
        POS_TRY_COMPARE(messages(), QStringList{"b"});
        // Written after the notifier was built, with the filter still on. It must show up without
        // a call to refresh the list.
        log.record(HardwareDevice::scanner, QStringLiteral("no_match"), HardwareOutcome::failed, QStringLiteral("d"));
        POS_TRY_COMPARE(messages(), (QStringList{"d", "b"}));
        // The hidden rows come back, since the switch narrows the list and leaves the stored rows
        // alone.
        filter->setProblemsOnly(false);
        POS_TRY_COMPARE(messages(), (QStringList{"d", "c", "b", "a"}));
    }
};

POS_TEST_GUILESS_MAIN(HardwareLogTest)
#include "hardware_log_test.moc"
