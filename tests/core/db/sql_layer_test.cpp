/*
 * Runs the SQL layer against database files in a temporary directory: table definitions and change
 * sets as plain values, then statements, transactions, watches and the opening of a database. Each
 * test gets a new database object before it starts and gives it up afterwards, while the directory
 * is shared. Work goes in as lambdas that receive a connection, and the helpers wait for the
 * result or pass on the exception. Where timing matters, a pair of semaphores stops a database
 * step at a known point, so that the test can write, close or destroy while that step is still
 * under way.
 */
#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"

#include <QPromise>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

#include "support/await.h"
#include "support/db_support.h"
#include "support/test_main.h"
#include "support/thread_nice.h"

using namespace pos;
using pos::test::runNow;
using pos::test::transactNow;

namespace {

QCoro::Task<SqlDatabase::OpenTarget> plainTarget(QString path)
{
    SqlDatabase::OpenTarget target{path, {}};
    co_return target;
}

// The fold goes through the AllTables tuple in its order and uses the elements just for their
// types. An exec that throws ends the fold, so the tables after it are not created and the error
// reaches the opening.
void createAllTables(Connection& c)
{
    std::apply([&](auto... t) { (c.exec(createTableSql<decltype(t)>()), ...); }, AllTables{});
}

// A plain database with every table, no encryption: the layer under test.
class PlainDb : public SqlDatabase {
    Q_OBJECT
public:
    // The first hook tells where to open, the second builds the schema on the connection. The path
    // is captured by value because the hook can be called after the constructor's argument is
    // gone.
    explicit PlainDb(QString path) : SqlDatabase({[path] { return plainTarget(path); }, &createAllTables}) { }
};

// Holds a step on a database thread until the test lets it go. The wait is
// bounded, so a step queued behind it shows as a failure, not a hang.
struct Hold {
    // Atomic because the test switches it while a database thread may be reading it.
    std::atomic<bool> holding = true;
    // Set after the wait whether it ended by a release or by the time limit, so false after an
    // entry means the step is still held.
    std::atomic<bool> passed = false;
    // Gets one permit per held arrival; the test takes or counts them to know that the step has
    // been reached.
    QSemaphore entered;
    // A permit given before the step arrives is kept, so the release may come first without being
    // lost.
    QSemaphore released;

    void here()
    {
        if (holding) {
            entered.release();
            // The result is ignored on purpose of the bound: after kWaitMs the step goes on as if
            // released, and passed tells the test that the hold is over.
            released.tryAcquire(1, pos::test::kWaitMs);
            passed = true;
        }
    }
};

// Both parameters are taken by value: the body suspends until the promise is finished, and the
// path is read after that, when the caller's own string may no longer exist.
QCoro::Task<SqlDatabase::OpenTarget> targetWhenReady(QFuture<void> ready, QString path)
{
    co_await ready;
    SqlDatabase::OpenTarget target{path, {}};
    co_return target;
}

// A subclass with state of its own that does not close in its destructor:
// the worker may still be opening while that state is already gone. Its
// destructor lets the held schema step go on.
class HeldSchemaDb : public SqlDatabase {
    Q_OBJECT
public:
    // The base is initialised before the members, so the schema lambda has copied the shared
    // pointer before m_hold moves from it. The lambda captures no this, which lets the schema step
    // run on after the members of this class are destroyed.
    HeldSchemaDb(QString path, std::shared_ptr<Hold> hold) :
        SqlDatabase({[path] { return plainTarget(path); },
            [hold](Connection& c) {
                hold->here();
                createAllTables(c);
            }}),
        m_hold(std::move(hold)), m_label(QStringLiteral("till"))
    {
    }
    // This body runs before the members and the base are destroyed, so the permit is there before
    // the base starts its own teardown. The Hold itself lives on in the schema lambda's copy.
    ~HeldSchemaDb() override { m_hold->released.release(); }

private:
    std::shared_ptr<Hold> m_hold;
    QString m_label;
};

// Sets the columns an insert cannot do without and leaves the rest to defaults or null, so it
// passes the strict integrity check as it stands. The id is fixed at 1, so a second use addresses
// the same row.
TerminalConfigsCompanion terminalRow(const QString& terminalId)
{
    return TerminalConfigsCompanion()
        .set(&TerminalConfig::id, qint64(1))
        .set(&TerminalConfig::terminalId, terminalId)
        .set(&TerminalConfig::tenantId, QStringLiteral("ten"))
        .set(&TerminalConfig::branchId, QStringLiteral("br"))
        .set(&TerminalConfig::branchName, QStringLiteral("Main"))
        .set(&TerminalConfig::pairedAt, QDateTime::fromSecsSinceEpoch(1700000000))
        .set(&TerminalConfig::installId, QStringLiteral("inst"));
}

} // namespace

class SqlLayerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after the directory, so it is destroyed first and the files are not removed under a
    // living database.
    std::unique_ptr<PlainDb> m_db;

private slots:
    void init()
    {
        // The time in milliseconds tells the files apart in the shared directory, so a test does
        // not start with the rows of an earlier one.
        m_db = std::make_unique<PlainDb>(m_dir.filePath(QStringLiteral("t%1.sqlite").arg(QDateTime::currentMSecsSinceEpoch())));
    }
    void cleanup() { m_db.reset(); }

    void tableDefinitionComesFromTheDeclaration()
    {
        QCOMPARE(createTableSql<PinAttempts>(),
            QStringLiteral("CREATE TABLE IF NOT EXISTS \"pin_attempts\" (\"user_id\" TEXT NOT NULL, "
                           "\"failed\" INTEGER NOT NULL DEFAULT 0, \"locked_until\" INTEGER NULL, PRIMARY KEY (\"user_id\"));"));
        // 93 is the exact length of the expected beginning; the two have to change together. An
        // AUTOINCREMENT key has to be declared in the column itself, not as a table constraint at
        // the end like the other keys here.
        QCOMPARE(createTableSql<HardwareEvents>().left(93),
            QStringLiteral("CREATE TABLE IF NOT EXISTS \"hardware_events\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT"));
        QVERIFY(createTableSql<Sales>().endsWith(QStringLiteral("PRIMARY KEY (\"id\"), UNIQUE (\"invoice_number\"));")));
        // SQLite has no boolean type, so a bool becomes an INTEGER that a CHECK limits to 0 and 1.
        QVERIFY(createTableSql<TerminalConfigs>().contains(
            QStringLiteral("\"prices_include_tax\" INTEGER NOT NULL DEFAULT 1 CHECK (\"prices_include_tax\" IN (0, 1))")));
    }

    void changeSetsKnowAbsentValueAndNull()
    {
        // The calls go against the declaration order, so the order found below cannot come from
        // the order of setting.
        auto cs = TerminalConfigsCompanion()
                      .set(&TerminalConfig::logoPath, QStringLiteral("/x.png"))
                      .setNull(&TerminalConfig::legalName);
        const auto values = cs.columnValues();
        // Two columns were touched, one of them with null: a null is a value to write, while an
        // untouched column is left out altogether.
        QCOMPARE(values.size(), std::size_t(2));
        QCOMPARE(values[0].first, QStringLiteral("legal_name")); // declaration order
        QVERIFY(values[0].second.isNull());
        QVERIFY(!cs.isPresent(&TerminalConfig::terminalId));
        // The text uses the member names, not the column names, and lists absent members too.
        QVERIFY(cs.toString().startsWith(QStringLiteral("TerminalConfigsCompanion(id: Value.absent(), ")));
        QVERIFY(cs.toString().contains(QStringLiteral("logoPath: Value(/x.png)")));
        QVERIFY(UsersCompanion().toString().endsWith(QStringLiteral("rowid: Value.absent())")));
    }

    void integrityCheckRefusesBeforeAnySql()
    {
        // setAbsent takes back the value that terminalRow set. With true the check demands the
        // columns a new row needs, and the message names the missing member.
        auto missing = terminalRow(QStringLiteral("t1")).setAbsent(&TerminalConfig::installId);
        try {
            missing.checkIntegrity(true);
            QFAIL("expected a refusal");
        } catch (const InvalidDataException& e) {
            QVERIFY(e.message().contains(QStringLiteral("installId: missing required value")));
        }
        // With false, missing columns are accepted, as for a partial change, but null in a
        // required column is still refused.
        auto nulled = TerminalConfigsCompanion().setNull(&TerminalConfig::terminalId);
        QVERIFY_THROWS_EXCEPTION(InvalidDataException, nulled.checkIntegrity(false));
        // A nullable column may be nulled; a defaulted one may be left out.
        TerminalConfigsCompanion().setNull(&TerminalConfig::logoPath).checkIntegrity(false);
        terminalRow(QStringLiteral("t1")).checkIntegrity(true);
    }

    void rowRecordsMapEqualAndPrint()
    {
        // Insert and select share one job, so the row comes back with the defaults that the
        // database filled in.
        auto rows = runNow(*m_db, [](Connection& c) {
            c.insert(terminalRow(QStringLiteral("t1")));
            return c.select<TerminalConfigs>(QStringLiteral("SELECT * FROM terminal_config"));
        });
        QCOMPARE(rows.size(), std::size_t(1));
        const TerminalConfig& row = rows[0];
        // The insert did not set the currency or the tax flag; both values come from the column
        // defaults.
        QCOMPARE(row.currency, QStringLiteral("INR"));
        QCOMPARE(row.pricesIncludeTax, true);
        QVERIFY(!row.logoPath.has_value());
        QCOMPARE(row.pairedAt.toSecsSinceEpoch(), 1700000000);
        TerminalConfig other = row;
        QCOMPARE(other, row);
        other.code = QStringLiteral("X");
        QVERIFY(!(other == row));
        const auto json = rowJson<TerminalConfigs>(row);
        // Pins the number of JSON entries, so a change to the table's columns has to be made here
        // as well.
        QCOMPARE(json.size(), std::size_t(26));
        // JSON carries times in milliseconds: the 1700000000 seconds of terminalRow become
        // 1700000000000.
        QCOMPARE(json["pairedAt"].get<qint64>(), qint64(1700000000000));
        QVERIFY(rowText<TerminalConfigs>(row).startsWith(QStringLiteral("TerminalConfig(id: 1, terminalId: t1, ")));
    }

    void upsertKeepsAbsentColumns()
    {
        auto row = runNow(*m_db, [](Connection& c) {
            c.upsert(terminalRow(QStringLiteral("t1")).set(&TerminalConfig::logoPath, QStringLiteral("/logo")));
            // This change set names just the key and the code. It lacks required columns such as
            // terminalId, so it can succeed only by changing row 1, and what it leaves out must
            // stay as the first call wrote it.
            c.upsert(
                TerminalConfigsCompanion().set(&TerminalConfig::id, qint64(1)).set(&TerminalConfig::code, QStringLiteral("C2")));
            return c.select<TerminalConfigs>(QStringLiteral("SELECT * FROM terminal_config"));
        });
        QCOMPARE(row.size(), std::size_t(1));
        QCOMPARE(row[0].code, QStringLiteral("C2"));
        QCOMPARE(row[0].logoPath, std::optional<QString>(QStringLiteral("/logo")));
        QCOMPARE(row[0].terminalId, QStringLiteral("t1"));
    }

    void failedTransactionLeavesNothing()
    {
        // Without this flag a transaction that wrongly succeeds would pass the catch block
        // unnoticed.
        bool threw = false;
        try {
            transactNow(*m_db, [](Connection& c) {
                c.insert(terminalRow(QStringLiteral("t1")));
                c.execute(
                    QStringLiteral("INSERT INTO held_bills (id, created_at, label, payload_json) VALUES ('h', 1, 'a', '{}')"));
                // Fails after two good inserts into different tables, so the rollback has work to
                // do in both.
                c.execute(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
            });
        } catch (const DatabaseException& e) {
            threw = true;
            QVERIFY2(e.message().contains(QStringLiteral("no such table")), qPrintable(e.message())); // the engine's words
        }
        QVERIFY(threw);
        // The two counts are added, and neither can be negative, so 0 proves both tables empty.
        const auto counts = runNow(*m_db, [](Connection& c) {
            return c.scalar(QStringLiteral("SELECT (SELECT count(*) FROM terminal_config) + (SELECT count(*) FROM held_bills)"))
                ->toInteger();
        });
        QCOMPARE(counts, qint64(0));
    }

    void nestedFailureUndoesOnlyItsLevelWhenCaught()
    {
        const auto n = transactNow(*m_db, [](Connection& c) {
            c.execute(QStringLiteral("INSERT INTO held_bills VALUES ('a', 1, 'a', '{}', NULL)"));
            try {
                // A transaction inside a transaction is a level of its own: the exception undoes
                // 'b' as it leaves, and since it is caught here the outer level goes on and
                // commits 'a'.
                c.transaction([&] {
                    c.execute(QStringLiteral("INSERT INTO held_bills VALUES ('b', 1, 'b', '{}', NULL)"));
                    throw DatabaseException(QStringLiteral("inner"));
                });
            } catch (const DatabaseException&) {
            }
            // Read inside the outer transaction, after the inner one was undone; a surviving inner
            // row would put 'b' in the list too.
            return c.scalar(QStringLiteral("SELECT group_concat(id) FROM held_bills"))->toText();
        });
        QCOMPARE(n, QStringLiteral("a"));
    }

    // A large write runs its parts without savepoints: a failure in any part
    // undoes the whole transaction, and one caught inside keeps what the
    // failed part wrote.
    void withoutSavepointsLeavesFailuresToTheWholeTransaction()
    {
        const QString insertA = QStringLiteral("INSERT INTO held_bills VALUES ('a', 1, 'a', '{}', NULL)");
        const QString insertB = QStringLiteral("INSERT INTO held_bills VALUES ('b', 1, 'b', '{}', NULL)");
        // group_concat gives NULL for no rows, so coalesce turns an empty table into an empty text
        // that can be compared.
        const auto ids = [this] {
            return runNow(*m_db, [](Connection& c) {
                return c.scalar(QStringLiteral("SELECT coalesce(group_concat(id), '') FROM held_bills"))->toText();
            });
        };
        // The exception is not caught inside, so it ends the outer transaction, and 'a' from the
        // part that had succeeded is undone as well.
        QVERIFY_THROWS_EXCEPTION(DatabaseException, transactNow(*m_db, [&](Connection& c) {
            c.withoutSavepoints([&] {
                c.transaction([&] { c.execute(insertA); });
                c.transaction([&] {
                    c.execute(insertB);
                    throw DatabaseException(QStringLiteral("inner"));
                });
            });
        }));
        QCOMPARE(ids(), QString());

        // Here the exception stops inside the outer transaction, which then commits. No savepoint
        // was there to take 'b' back, so it stays; with savepoints the table would be empty.
        transactNow(*m_db, [&](Connection& c) {
            c.withoutSavepoints([&] {
                try {
                    c.transaction([&] {
                        c.execute(insertB);
                        throw DatabaseException(QStringLiteral("inner"));
                    });
                } catch (const DatabaseException&) {
                }
            });
        });
        QCOMPARE(ids(), QStringLiteral("b"));

        // runNow opens no transaction, and without one there is no whole to undo, so the call is
        // refused with a logic_error instead of a database error.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, runNow(*m_db, [](Connection& c) { c.withoutSavepoints([] {}); }));
    }

    void watchRerunsOnceAfterCommitAndNotAfterRollback()
    {
        auto watch = m_db->watch<qint64>({QStringLiteral("held_bills")},
            [](Connection& c) { return c.scalar(QStringLiteral("SELECT count(*) FROM held_bills"))->toInteger(); });
        // Attached before the first result is delivered, so that one counts: 1 after the first
        // run, 2 after the commit, 3 after the failing job, and still 3 at the end.
        QSignalSpy spy(watch.get(), &QueryWatchBase::updated);
        QVERIFY(spy.wait(pos::test::kWaitMs));
        QCOMPARE(*watch->value(), qint64(0));

        // A committed write to the table: exactly one re-run.
        transactNow(*m_db, [](Connection& c) {
            c.execute(QStringLiteral("INSERT INTO held_bills VALUES ('a', 1, 'a', '{}', NULL)"));
            c.execute(QStringLiteral("INSERT INTO held_bills VALUES ('b', 1, 'b', '{}', NULL)"));
        });
        POS_TRY_COMPARE(spy.count(), 2);
        QCOMPARE(*watch->value(), qint64(2));

        // Autocommit writes of one job, the last statement failing: what ran
        // is announced, once.
        try {
            runNow(*m_db, [](Connection& c) {
                c.execute(QStringLiteral("INSERT INTO held_bills VALUES ('c', 1, 'c', '{}', NULL)"));
                c.execute(QStringLiteral("DELETE FROM held_bills WHERE id = 'a'"));
                // The id 'c' is already there, so this insert fails. The two statements before it
                // were committed on their own and leave 'b' and 'c'.
                c.execute(QStringLiteral("INSERT INTO held_bills VALUES ('c', 1, 'c', '{}', NULL)"));
            });
        } catch (const DatabaseException&) {
        }
        // The count is 2 as before, yet the watch reports again: an update follows the re-run, not
        // a change of the value.
        POS_TRY_COMPARE(spy.count(), 3);
        QCOMPARE(*watch->value(), qint64(2));

        // A rolled-back write and a write to another table: no re-run.
        try {
            transactNow(*m_db, [](Connection& c) {
                c.execute(QStringLiteral("INSERT INTO held_bills VALUES ('c', 1, 'c', '{}', NULL)"));
                throw DatabaseException(QStringLiteral("abort"));
            });
        } catch (const DatabaseException&) {
        }
        runNow(*m_db, [](Connection& c) { c.deleteAll<Users>(); });
        // A marker write queued behind them proves their notifications (if any) arrived.
        auto marker = m_db->watch<qint64>({QStringLiteral("users")}, [](Connection&) { return qint64(1); });
        QSignalSpy markerSpy(marker.get(), &QueryWatchBase::updated);
        QVERIFY(markerSpy.wait(pos::test::kWaitMs));
        QCOMPARE(spy.count(), 3);
        // Counts the runs of the query itself, so a re-run that sent no signal would show here
        // too.
        QCOMPARE(watch->runs(), 3);
    }

    void statementsDoNotWaitForAWatchReRun()
    {
        auto hold = std::make_shared<Hold>();
        // The first run has to pass freely; the hold is switched on once the watch has its first
        // value.
        hold->holding = false;
        auto watch = m_db->watch<qint64>({QStringLiteral("held_bills")}, [hold](Connection& c) {
            hold->here();
            return c.scalar(QStringLiteral("SELECT count(*) FROM held_bills"))->toInteger();
        });
        QSignalSpy spy(watch.get(), &QueryWatchBase::updated);
        QVERIFY(spy.wait(pos::test::kWaitMs));
        // The test rests on the watch reading through a connection other than the writer's; on a
        // shared one the held run would block the statements below.
        QVERIFY(m_db->hasReadConnection());

        // A write starts a re-run, held on its thread.
        hold->holding = true;
        runNow(*m_db, [](Connection& c) { c.execute(QStringLiteral("INSERT INTO held_bills VALUES ('a', 1, 'a', '{}', NULL)")); });
        // Waits until the re-run really stands in the hold, or the next statements might be
        // finished before it starts.
        POS_TRY_VERIFY(hold->entered.available() > 0);

        // A write and a read complete while it holds.
        const qint64 n = transactNow(*m_db, [](Connection& c) {
            c.execute(QStringLiteral("INSERT INTO held_bills VALUES ('b', 1, 'b', '{}', NULL)"));
            return c.scalar(QStringLiteral("SELECT count(*) FROM held_bills"))->toInteger();
        });
        QCOMPARE(n, qint64(2));
        // Still false, so the hold did not run out and the statements did not get through by
        // waiting for it.
        QVERIFY(!hold->passed);

        // The write during the held run brings one more run.
        hold->holding = false;
        hold->released.release();
        // The first run, the held one for 'a' and one more for 'b'. The held run had not read yet,
        // but the write during it still brings its own run.
        POS_TRY_COMPARE(watch->runs(), 3);
        QCOMPARE(*watch->value(), qint64(2));
    }

    // The cashier waits for a save: statements and watches' reads run at
    // the caller's priority. Only the sync's bulk store, seconds of
    // processor, runs below it, and the writer is as it was after it.
    void onlyTheBulkStoreRunsBelowTheCallersPriority()
    {
        const std::optional<int> caller = pos::test::niceOfThisThread();
        if (!caller) {
            QSKIP("threads have no nice value of their own here");
        }
        // Ignores the connection and reports the nice value of whichever thread runs it, so the
        // same lambda probes the writer, the watch's reader and the bulk store.
        const auto nice = [](Connection&) { return pos::test::niceOfThisThread(); };
        QCOMPARE(runNow(*m_db, nice), caller);
        auto watch = m_db->watch<std::optional<int>>({QStringLiteral("held_bills")}, nice);
        QSignalSpy spy(watch.get(), &QueryWatchBase::updated);
        QVERIFY(spy.wait(pos::test::kWaitMs));
        QVERIFY(m_db->hasReadConnection());
        QCOMPARE(*watch->value(), caller);

        const std::optional<int> store = pos::test::await(m_db->bulkTransaction(nice));
        // A higher nice value means a lower priority.
        QVERIFY(pos::test::runsBelow(store, caller));
        // The next ordinary job shows that the lowered priority ended with the bulk store.
        QCOMPARE(runNow(*m_db, nice), caller);
        QCOMPARE(pos::test::niceOfThisThread(), caller);
    }

    void destroyedOrClosedDuringTheOpening_data()
    {
        QTest::addColumn<bool>("inPreparation");
        QTest::addColumn<bool>("destroy");
        QTest::newRow("destroyed while preparing") << true << true;
        QTest::newRow("destroyed while the worker opens") << false << true;
        QTest::newRow("closed while the worker opens") << false << false;
    }
    void destroyedOrClosedDuringTheOpening()
    {
        QFETCH(bool, inPreparation);
        QFETCH(bool, destroy);
        const QString path = m_dir.filePath(QStringLiteral("opening%1.sqlite").arg(QDateTime::currentMSecsSinceEpoch()));
        // Started but not finished, so the future keeps the target coroutine waiting until the
        // test calls finish.
        QPromise<void> ready;
        ready.start();
        auto hold = std::make_shared<Hold>();
        std::unique_ptr<SqlDatabase> db;
        if (inPreparation) {
            const QFuture<void> readyFuture = ready.future();
            db = std::make_unique<SqlDatabase>(
                SqlDatabase::OpenHooks{[readyFuture, path] { return targetWhenReady(readyFuture, path); }, &createAllTables});
        } else {
            db = std::make_unique<HeldSchemaDb>(path, hold);
        }
        const auto count = [](Connection& c) { return c.scalar(QStringLiteral("SELECT count(*) FROM users"))->toInteger(); };
        // The first starts the opening, the second waits for it.
        auto first = db->run(count);
        auto second = db->run(count);
        if (!inPreparation) {
            // Makes sure the worker is inside the schema step, so that the destruction or close
            // falls into the opening and not before it.
            QVERIFY(hold->entered.tryAcquire(1, pos::test::kWaitMs));
        }
        if (destroy) {
            db.reset();
        } else {
            // The permit comes before close, so that close does not meet a worker that stays held
            // until the time limit.
            hold->released.release();
            db->close();
        }
        // In the preparing case this lets the target coroutine go on after its database has been
        // destroyed. In the other cases nothing waits for it.
        ready.finish();
        // The tasks outlive the database, and both must end with the same error: the one that
        // started the opening and the one that queued behind it. Pointers are used because a task
        // can be moved but not copied.
        for (auto* task : {&first, &second}) {
            try {
                pos::test::await(std::move(*task));
                QFAIL("expected the statement to fail");
            } catch (const DatabaseException& e) {
                QCOMPARE(e.message(), QStringLiteral("The database is closed"));
            }
        }
    }
};

// The classes with Q_OBJECT are defined in this source and not in a header, so the generated moc
// code has to be included after them.
POS_TEST_GUILESS_MAIN(SqlLayerTest)
#include "sql_layer_test.moc"
