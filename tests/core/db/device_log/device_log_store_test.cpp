/*
 * Checks the hardware event log: adding a row also purges those more than thirty days old, lists
 * run from the newest insertion, and a live watch can be narrowed to failures. Tests write through
 * the database object, or call the store inside their own transaction, then compare messages from
 * a one-off read or a watch. The fake clock handed to the database sets the moment that ages are
 * measured from, so tests move it to push a row over the limit.
 */
#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/db_support.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::runNow;

namespace {

// In seconds, 2,592,000, to match addSecs().
constexpr qint64 kThirtyDays = 30 * 24 * 3600;

// Fills every column the tests need except detail, which stays unset unless a caller chains
// another set(). The message serves as the row's label in the comparisons.
HardwareEventsCompanion logRow(
    const QDateTime& at, const QString& outcome = QStringLiteral("ok"), const QString& message = QStringLiteral("Printed"))
{
    return HardwareEventsCompanion()
        .set(&HardwareEventRow::at, at)
        .set(&HardwareEventRow::device, QStringLiteral("receipt_printer"))
        .set(&HardwareEventRow::action, QStringLiteral("print"))
        .set(&HardwareEventRow::outcome, outcome)
        .set(&HardwareEventRow::message, message);
}

QStringList messages(const std::vector<HardwareEventRow>& rows) { return pos::test::pluck(rows, &HardwareEventRow::message); }

} // namespace

class DeviceLogStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    pos::test::FakeClock m_clock;
    std::unique_ptr<AppDb> m_db;

    QStringList logged() { return messages(await(m_db->hardwareEventsNow())); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_clock.set(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), m_dir->path(), m_clock);
    }
    void cleanup() { m_db.reset(); }

    void addingKeepsThirtyDaysToTheSecond()
    {
        const QDateTime now = m_clock.now();
        // Exactly 2,592,000 seconds old, which is still within the limit; the next row is one
        // second older and goes.
        await(m_db->addHardwareEvent(logRow(now.addSecs(-kThirtyDays), "ok", "edge")));
        // Too old when it arrives: gone with the purge of its own add.
        await(m_db->addHardwareEvent(logRow(now.addSecs(-kThirtyDays - 1), "failed", "older")));
        // Clock set back: kept until it is itself more than 30 days past.
        await(m_db->addHardwareEvent(logRow(now.addSecs(3600), "cancelled", "future")));
        // The future row comes first because it was added last, not because of its later time.
        QCOMPARE(logged(), (QStringList{"future", "edge"}));

        // Nothing is purged while nothing is logged.
        m_clock.advanceSecs(1);
        QCOMPARE(logged(), (QStringList{"future", "edge"}));
        await(m_db->addHardwareEvent(logRow(m_clock.now(), "ok", "next")));
        QCOMPARE(logged(), (QStringList{"next", "future"}));
    }

    void refusedRowSkipsThePurge()
    {
        // Plain SQL goes around the store, so a row dated 1970 can be put in without the purge
        // that an add would run.
        runNow(*m_db, [](Connection& c) {
            c.execute(QStringLiteral("INSERT INTO hardware_events (at, device, action, outcome, message) VALUES (1, 'scanner', "
                                     "'scan', 'ok', 'ancient')"));
        });
        // The missing message makes the add throw. Had the purge run and been kept, the ancient
        // row would be gone, so its presence shows that a refused add deletes nothing.
        auto incomplete = logRow(m_clock.now()).setAbsent(&HardwareEventRow::message);
        QVERIFY_THROWS_EXCEPTION(InvalidDataException, await(m_db->addHardwareEvent(incomplete)));
        QCOMPARE(logged(), QStringList{"ancient"});
    }

    void newestByInsertionAndProblemsOnly()
    {
        // Times going backwards: the order is still the order of insertion.
        const QDateTime now = m_clock.now();
        await(m_db->addHardwareEvent(logRow(now, "failed", "one").set(&HardwareEventRow::detail, QStringLiteral("errno 5"))));
        await(m_db->addHardwareEvent(logRow(now.addSecs(-10), "cancelled", "two")));
        // The capital F matters: this row is missing from the problem list below, so the outcome
        // is matched with regard to case. Cancelled rows are left out as well.
        await(m_db->addHardwareEvent(logRow(now.addSecs(-20), "Failed", "three")));
        await(m_db->addHardwareEvent(logRow(now.addSecs(-30), "failed", "four")));

        const auto all = await(m_db->hardwareEventsNow());
        QCOMPARE(messages(all), (QStringList{"four", "three", "two", "one"}));
        QCOMPARE(all[3].detail, std::optional<QString>(QStringLiteral("errno 5")));
        // A detail that was never set reads back as an empty optional, not as an empty string.
        QCOMPARE(all[2].detail, std::optional<QString>());

        auto problems = m_db->watchHardwareEvents(true);
        QSignalSpy updates(problems.get(), &QueryWatchBase::updated);
        // The watch gets its first result through the event loop, so value() is dereferenced only
        // after an update has arrived.
        QVERIFY(updates.wait(pos::test::kWaitMs));
        QCOMPARE(messages(*problems->value()), (QStringList{"four", "one"}));
    }

    void noFailuresGiveAnEmptyProblemList()
    {
        await(m_db->addHardwareEvent(logRow(m_clock.now(), "cancelled", "x")));
        auto problems = m_db->watchHardwareEvents(true);
        QSignalSpy updates(problems.get(), &QueryWatchBase::updated);
        QVERIFY(updates.wait(pos::test::kWaitMs));
        // No matching rows still gives a result, an empty list, so a reader can tell it from a
        // watch that has not loaded yet.
        QVERIFY(problems->value()->empty());

        // The open watch must pick up this row by itself; the comparison polls because the refresh
        // arrives later.
        await(m_db->addHardwareEvent(logRow(m_clock.now(), "failed", "jam")));
        POS_TRY_COMPARE(messages(*problems->value()), QStringList{"jam"});
    }

    void liveListStopsAtThreeHundred()
    {
        const QDateTime now = m_clock.now();
        // All rows share one time, so only insertion order can rank them. A single transaction
        // also spares 301 separate commits.
        const auto fill = [now](Connection& c) {
            for (int i = 1; i <= 301; ++i) {
                DeviceLogStore::addHardwareEventIn(c, logRow(now, "ok", QString::number(i)), now);
            }
        };
        pos::test::transactNow(*m_db, fill);

        auto live = m_db->watchHardwareEvents(false);
        QSignalSpy updates(live.get(), &QueryWatchBase::updated);
        QVERIFY(updates.wait(pos::test::kWaitMs));
        QCOMPARE(live->value()->size(), std::size_t(300));
        QCOMPARE(live->value()->front().message, QStringLiteral("301"));
        // Of 301 rows the live list keeps the newest 300, messages 301 down to 2, and drops
        // message 1. The one-off read below has no such cut and returns all 301.
        QCOMPARE(live->value()->back().message, QStringLiteral("2"));
        QCOMPARE(await(m_db->hardwareEventsNow()).size(), std::size_t(301));
    }
};

POS_TEST_GUILESS_MAIN(DeviceLogStoreTest)
#include "device_log_store_test.moc"
