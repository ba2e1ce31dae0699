/*
 * Checks how held bills are stored, listed, recalled, replaced and deleted in an encrypted
 * database. Bills are listed newest first, with insertion order settling equal times, and the id
 * taken from a listed row is what later calls use to recall, replace or delete it. Recalling only
 * hides a bill for as long as the database stays open, so one test closes and reopens it over the
 * same directory and secrets. Watches are polled, since their results arrive after the write.
 */
#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "support/db_support.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::runNow;

namespace {

QStringList labels(const std::vector<HeldBillRow>& rows) { return pos::test::pluck(rows, &HeldBillRow::label); }

} // namespace

class HeldBillStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    pos::test::FakeClock m_clock;
    // Kept outside the database object so that a test can reopen the same encrypted files with the
    // secrets they were created with.
    std::shared_ptr<MemorySecretBackend> m_secrets;
    std::unique_ptr<AppDb> m_db;

    std::vector<HeldBillRow> rows()
    {
        return runNow(*m_db, [](Connection& c) { return HeldBillStore::heldBillsIn(c); });
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_clock.set(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
        m_secrets = std::make_shared<MemorySecretBackend>();
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(m_secrets), m_dir->path(), m_clock);
    }
    void cleanup() { m_db.reset(); }

    // The payload is treated as opaque text. The NUL is joined on as a QChar, and comparing the
    // whole string shows that nothing after it is cut off.
    void heldBillsComeNewestFirstAndKeepTheirPayload()
    {
        QVERIFY(rows().empty());
        // Not JSON, with a rupee sign, a newline and a NUL: stored as given.
        const QString payload = QStringLiteral("{not json \u20b9\n") + QChar(0) + QStringLiteral("end");
        await(m_db->holdBill("Asha · 3 items", payload));
        // Separates the first bill from the other two, which then share one creation time; between
        // those, the later insertion is listed first.
        m_clock.advanceSecs(60);
        await(m_db->holdBill("Walk-in · 1 item", "{}"));
        await(m_db->holdBill("Same second", "{}"));

        const auto held = rows();
        QCOMPARE(labels(held), (QStringList{"Same second", "Walk-in · 1 item", "Asha · 3 items"}));
        QCOMPARE(held[2].payloadJson, payload);
        // Creation times come from the injected clock: the first bill is 60 seconds behind the
        // present fake time, the second equal to it.
        QCOMPARE(held[2].createdAt, m_clock.now().addSecs(-60));
        QCOMPARE(held[1].createdAt, m_clock.now());
        for (const auto& r : held) {
            // The text form without braces: 32 hex digits and 4 hyphens. Version 4 marks a random
            // UUID.
            QCOMPARE(r.id.size(), 36);
            QCOMPARE(QUuid(r.id).version(), QUuid::Random);
        }
        QVERIFY(held[0].id != held[1].id);
    }

    void deleteRemovesOnlyThatBill()
    {
        await(m_db->holdBill("a", "{}"));
        m_clock.advanceSecs(1);
        await(m_db->holdBill("b", "{}"));
        // The list is newest first, so back() is the oldest bill, "a".
        const QString first = rows().back().id;
        await(m_db->deleteHeldBill(first));
        QCOMPARE(labels(rows()), QStringList{"b"});
        // Deleting an id that is already gone, or never existed, completes without an exception
        // and leaves the other bill alone.
        await(m_db->deleteHeldBill(first));
        await(m_db->deleteHeldBill("no-such-bill"));
        QCOMPARE(labels(rows()), QStringList{"b"});
    }

    void takenIdIsRefusedNotReplaced()
    {
        // Both inserts use one id, and the second must throw. The first is still there afterwards,
        // so the failure neither overwrites nor undoes it.
        const auto twice = [](Connection& c) {
            HeldBillStore::holdBillIn(c, "same-id", QDateTime::fromSecsSinceEpoch(1), "first", "{}");
            HeldBillStore::holdBillIn(c, "same-id", QDateTime::fromSecsSinceEpoch(2), "second", "{}");
        };
        QVERIFY_THROWS_EXCEPTION(DatabaseException, runNow(*m_db, twice));
        QCOMPARE(labels(rows()), QStringList{"first"});
    }

    // A recalled bill leaves the list, stays stored until a hold replaces
    // it, and is listed again once the file is opened anew.
    void recallHidesUntilReplacedOrReopened()
    {
        auto watch = m_db->watchHeldBills();
        await(m_db->holdBill("a", "{}"));
        await(m_db->holdBill("b", "{}"));
        POS_TRY_COMPARE(labels(*watch->value()), (QStringList{"b", "a"}));
        const QString a = rows().back().id;
        // The result tells whether a bill with that id was found: true here, false for the unknown
        // id below.
        QVERIFY(await(m_db->recallHeldBill(a)));
        POS_TRY_COMPARE(labels(*watch->value()), QStringList{"b"});
        QVERIFY(!await(m_db->recallHeldBill("no-such-bill")));

        // The watch goes before the database it came from, and the database is closed before a
        // second one opens the same directory.
        watch.reset();
        m_db.reset();
        m_db = AppDb::encrypted(std::make_shared<SecureStore>(m_secrets), m_dir->path(), m_clock);
        QCOMPARE(labels(rows()), (QStringList{"b", "a"}));

        QVERIFY(await(m_db->recallHeldBill(a)));
        // The third argument names the recalled bill that this hold replaces. The new bill is
        // listed first as the latest insertion, though the clock has not moved.
        await(m_db->holdBill("a and more", "{}", a));
        QCOMPARE(labels(rows()), (QStringList{"a and more", "b"}));
        // Counts the table itself, because a recalled bill left behind could be hidden from a
        // list. Two rows mean the old "a" was really removed.
        QCOMPARE(runNow(*m_db, [](Connection& c) { return c.scalar("SELECT COUNT(*) FROM held_bills")->toInteger(); }), qint64(2));
    }

    void watchFollowsHoldAndDelete()
    {
        auto watch = m_db->watchHeldBills();
        QSignalSpy updates(watch.get(), &QueryWatchBase::updated);
        // Waits for the first result, so the empty list is a loaded one and value() can be
        // dereferenced.
        QVERIFY(updates.wait(pos::test::kWaitMs));
        QVERIFY(watch->value()->empty());

        await(m_db->holdBill("a", "{}"));
        POS_TRY_COMPARE(labels(*watch->value()), QStringList{"a"});
        await(m_db->deleteHeldBill(watch->value()->front().id));
        POS_TRY_VERIFY(watch->value()->empty());
    }
};

POS_TEST_GUILESS_MAIN(HeldBillStoreTest)
#include "held_bill_store_test.moc"
