/*
 * Checks that bindState carries states from a database watch, a provider or a notifier to a
 * widget's callback, and that the callback stops when either side goes away. Each test gets a new
 * SQLite file with one notes table; adding a row makes the watch count again on the worker thread.
 * A shared gate can hold that count or make it throw. The callbacks turn states into short texts,
 * so a test compares the whole sequence a widget saw, such as "loading", "0", "1".
 */
#include "core/db/sql_database.h"
#include "core/db/watch_notifier.h"
#include "widgets/seams/binding.h"

#include <QPointer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <atomic>

#include "support/db_support.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::runNow;

namespace {

// A coroutine only because the hook has to return a task; it never waits. The path is taken by
// value so that the frame owns it.
QCoro::Task<SqlDatabase::OpenTarget> openAt(QString path)
{
    SqlDatabase::OpenTarget target{path, {}};
    co_return target;
}

// A plain database with one table: what a watch reads from.
std::unique_ptr<SqlDatabase> notesDb(const QString& path)
{
    SqlDatabase::OpenHooks hooks;
    hooks.prepare = [path] { return openAt(path); };
    hooks.initialize = [](Connection& c) { c.exec(QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)")); };
    return std::make_unique<SqlDatabase>(std::move(hooks));
}

// Lets a test hold a query run on the worker, or make it fail.
struct Gate {
    // Atomic because the test's thread writes it while the worker reads it.
    std::atomic<bool> hold = false;
    std::atomic<bool> fail = false;
    // Released by the worker when it reaches the gate, so a test knows the query is running and
    // not merely queued.
    QSemaphore entered;
    // One permit lets one held query go on.
    QSemaphore open;
};

// The returned query owns a share of the gate, so it can still reach it after the test has let go.
std::function<qint64(Connection&)> countNotes(std::shared_ptr<Gate> gate)
{
    return [gate](Connection& c) {
        // The hold comes before the read, so a held query has not counted anything yet.
        if (gate->hold) {
            gate->entered.release();
            gate->open.acquire();
        }
        if (gate->fail) {
            throw DatabaseException(QStringLiteral("no such table: notes"));
        }
        qint64 count = 0;
        c.query(QStringLiteral("SELECT COUNT(*) FROM notes"), {}, [&](const ResultRow& r) { count = r.integer(0); });
        return count;
    };
}

// How a test reads the states a widget saw.
QString describe(const AsyncState<qint64>& s)
{
    // Loading hides any value or error the state may carry besides.
    if (s.isLoading()) {
        return QStringLiteral("loading");
    }
    // A count of 1 followed by a failed read comes out as "1 error: no such table: notes"; without
    // a value the text starts with "-".
    QString out = s.value ? QString::number(*s.value) : QStringLiteral("-");
    if (s.error) {
        out += QStringLiteral(" error: ") + *s.error;
    }
    return out;
}

// Lets a test push numbers by hand, so provider lifetime can be checked without a database.
class CountNotifier : public StateNotifier<AsyncState<qint64>> {
public:
    void set(qint64 n) { setState(state().withValue(n)); }
};

const Provider<CountNotifier> countProvider{"count", [](ProviderContainer&) { return std::make_shared<CountNotifier>(); }, true};

} // namespace

class BindingTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after the directory, so it is destroyed first and the database is closed before its
    // files are removed.
    std::unique_ptr<SqlDatabase> m_db;
    std::shared_ptr<Gate> m_gate;

    void addNote()
    {
        const auto insert = [](Connection& c) { c.execute(QStringLiteral("INSERT INTO notes (body) VALUES ('x')")); };
        runNow(*m_db, insert);
    }

private slots:
    void init()
    {
        // Static, so the number goes on rising from test to test and no test finds the rows of an
        // earlier one.
        static int n = 0;
        m_db = notesDb(m_dir.filePath(QStringLiteral("notes%1.sqlite").arg(++n)));
        m_gate = std::make_shared<Gate>();
    }
    void cleanup()
    {
        // The order matters: with the hold lifted first, no further query stops at the gate, and
        // the permits then free one still waiting. A worker left blocked there could not finish
        // when the database is reset.
        m_gate->hold = false;
        m_gate->open.release(10);
        m_db.reset();
    }

    void widgetGoneWhileAReRunIsPending()
    {
        auto widget = std::make_unique<QWidget>();
        QStringList seen;
        auto watch = m_db->watch<qint64>({QStringLiteral("notes")}, countNotes(m_gate));
        // bindState takes the watch over, so only this guarded pointer can tell when it is
        // destroyed.
        QPointer<QueryWatchBase> running = watch.get();
        bindState(widget.get(), std::move(watch), [&seen](const AsyncState<qint64>& s) { seen << describe(s); });
        // The first state arrives inside bindState itself, before any event is processed.
        QCOMPARE(seen, QStringList{"loading"});
        POS_TRY_COMPARE(seen, (QStringList{"loading", "0"}));

        // A write starts a re-run, held on the worker.
        m_gate->hold = true;
        addNote();
        POS_TRY_VERIFY(m_gate->entered.available() > 0);

        widget.reset();
        QVERIFY(running.isNull()); // the watch went with the widget
        m_gate->hold = false;
        m_gate->open.release();
        // A read queued behind the held run ends after it, and so does its
        // result on this thread.
        const auto probe = [](Connection&) { return 0; };
        pos::test::await(m_db->runInBackground(probe));
        // Had the late count been delivered, "1" would stand here as a third entry.
        QCOMPARE(seen, (QStringList{"loading", "0"}));
    }

    void providerQueryFollowedWithItsErrors()
    {
        // Declared before the widget, so the widget and its binding go first.
        ProviderContainer container;
        SqlDatabase* db = m_db.get();
        const std::shared_ptr<Gate> gate = m_gate;
        const Provider<QueryWatch<qint64>> notesProvider{"notes", [db, gate](ProviderContainer&) {
                                                             return std::shared_ptr<QueryWatch<qint64>>(
                                                                 db->watch<qint64>({QStringLiteral("notes")}, countNotes(gate)));
                                                         }};
        QWidget widget;
        QStringList seen;
        bindState(&widget, container, notesProvider, [&seen](const AsyncState<qint64>& s) { seen << describe(s); });
        POS_TRY_COMPARE(seen, (QStringList{"loading", "0"}));
        addNote();
        POS_TRY_COMPARE(seen.size(), 3);
        // A failed read keeps the last count beside the error.
        m_gate->fail = true;
        // The insert itself succeeds and only the count fails. The table then holds two rows,
        // which is why the next good read gives 3 and not 2.
        addNote();
        POS_TRY_COMPARE(seen, (QStringList{"loading", "0", "1", "1 error: no such table: notes"}));
        m_gate->fail = false;
        addNote();
        POS_TRY_COMPARE(seen.last(), QStringLiteral("3"));
    }

    void providerLivesAsLongAsItsWidgets_data()
    {
        QTest::addColumn<bool>("firstGoesFirst");
        QTest::newRow("first widget goes first") << true;
        QTest::newRow("second widget goes first") << false;
    }

    void providerLivesAsLongAsItsWidgets()
    {
        QFETCH(bool, firstGoesFirst);
        ProviderContainer container;
        auto first = std::make_unique<QWidget>();
        auto second = std::make_unique<QWidget>();
        QStringList seenFirst;
        QStringList seenSecond;
        bindState(first.get(), container, countProvider, [&](const AsyncState<qint64>& s) { seenFirst << describe(s); });
        bindState(second.get(), container, countProvider, [&](const AsyncState<qint64>& s) { seenSecond << describe(s); });
        // The shared_ptr from read() ends with this statement. Keeping it would hold the notifier
        // alive and spoil the check at the end.
        QPointer<CountNotifier> notifier = container.read(countProvider).get();
        notifier->set(5);
        QCOMPARE(seenFirst, (QStringList{"loading", "5"}));
        QCOMPARE(seenSecond, seenFirst);

        (firstGoesFirst ? first : second).reset();
        QVERIFY(container.exists(countProvider));
        notifier->set(6);
        // The list of the widget that went stays at "loading" and "5", while the other one
        // receives the 6.
        QCOMPARE((firstGoesFirst ? seenFirst : seenSecond).size(), 2); // no callback after the widget went
        QCOMPARE((firstGoesFirst ? seenSecond : seenFirst).last(), QStringLiteral("6"));

        (firstGoesFirst ? second : first).reset();
        QVERIFY(!container.exists(countProvider));
        QVERIFY(notifier.isNull());
    }

    // The reverse of the usual order: the source is destroyed while its widget lives on, and a
    // later write must bring the widget nothing.
    void notifierThatGoesFirstLeavesTheWidgetAlone()
    {
        QWidget widget;
        QStringList seen;
        auto records
            = std::make_unique<WatchNotifier<qint64>>(m_db->watch<qint64>({QStringLiteral("notes")}, countNotes(m_gate)));
        bindState(&widget, *records, [&seen](const AsyncState<qint64>& s) { seen << describe(s); });
        POS_TRY_COMPARE(seen, (QStringList{"loading", "0"}));
        records.reset();
        addNote();
        QCoreApplication::processEvents();
        QCOMPARE(seen, (QStringList{"loading", "0"}));
    }
};

POS_TEST_MAIN(BindingTest)
#include "binding_test.moc"
