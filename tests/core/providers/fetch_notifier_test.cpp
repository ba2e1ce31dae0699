/*
 * Drives FetchNotifier<int> with scripted reads on a fake clock and checks when it retries, what
 * it keeps between reads and which of two overlapping answers counts. makeNotifier() ties a
 * notifier to a Server, whose serve() coroutine either answers at once from the script or waits on
 * a FetchNotifierCall that the test settles later. Tests move the clock by hand, so read times can
 * be compared to the millisecond. The last test covers ProviderFamily, which shares one object per
 * key and releases it with its last holder.
 */
#include "core/providers/fetch_notifier.h"
#include "core/providers/provider_family.h"
#include "support/fake_clock.h"
#include "support/std_metatypes.h"
#include "support/test_main.h"
#include "utils/json.h"
#include "utils/record_format_exception.h"
#include "utils/user_facing_exception.h"

#include <QCoroSignal>
#include <QTest>
#include <deque>

using namespace pos;
using namespace std::chrono_literals;

namespace {

// One read on its way, answered when the test says so.
class FetchNotifierCall : public QObject {
    Q_OBJECT
public:
    // Set by answer(), while fail() sets the failure instead. serve() looks at the failure first,
    // so the value is read only after an answer.
    std::optional<int> value;
    std::exception_ptr failure;

    void answer(int v)
    {
        // Stored before the signal goes out, because the resumed read takes its result from here.
        value = v;
        deliver();
    }
    void fail(std::exception_ptr f)
    {
        failure = std::move(f);
        deliver();
    }

signals:
    void settled();

private:
    // The awaiting read resumes from the event loop.
    void deliver()
    {
        emit settled();
        // Lets the read finish before answer() or fail() returns, so a test can check the
        // notifier's state on its next line.
        QCoreApplication::processEvents();
    }
};

// The server the notifier reads: answers from the script at once, else
// holds the read until the test answers it.
struct Server {
    // Not owned. The clock has to outlive the reads, so tests declare it before the server and the
    // notifier.
    test::FakeClock* clock = nullptr;
    std::deque<std::exception_ptr> script; // a null entry answers 7
    // Only the reads that were held. Those answered from the script or by alwaysFail appear in
    // calledAtMs alone, so the two sizes can differ.
    std::vector<std::shared_ptr<FetchNotifierCall>> calls;
    std::vector<qint64> calledAtMs;
    // Takes precedence over the script when set.
    std::exception_ptr alwaysFail;
    QDateTime start;
};

// Takes the pointer by value, so the coroutine's own copy keeps the server alive while a read is
// suspended.
QCoro::Task<int> serve(std::shared_ptr<Server> s)
{
    // Logged before any outcome is chosen, so failed reads count too.
    s->calledAtMs.push_back(s->start.msecsTo(s->clock->now()));
    if (s->alwaysFail) {
        std::rethrow_exception(s->alwaysFail);
    }
    if (!s->script.empty()) {
        const std::exception_ptr next = s->script.front();
        // Removed before the throw, so that the next read gets the next entry.
        s->script.pop_front();
        if (next) {
            std::rethrow_exception(next);
        }
        co_return 7;
    }
    auto call = std::make_shared<FetchNotifierCall>();
    s->calls.push_back(call);
    // The signal must come after this wait begins, or it would be missed. The call is already in
    // the list, but the test gets control back only once the coroutine is suspended here.
    co_await qCoro(call.get(), &FetchNotifierCall::settled);
    if (call->failure) {
        std::rethrow_exception(call->failure);
    }
    const int v = *call->value;
    co_return v;
}

std::exception_ptr offline() { return std::make_exception_ptr(std::runtime_error("Connection refused")); }

// Reads a string as an int to obtain the very exception that Json throws, instead of building one
// that might differ from it.
std::exception_ptr wrongType()
{
    try {
        (void)Json("seven").get<int>();
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

std::unique_ptr<FetchNotifier<int>> makeNotifier(test::FakeClock& clock, std::shared_ptr<Server> s)
{
    s->clock = &clock;
    // Clock and start must be set before the notifier is built, because building it already starts
    // the first read, which uses both.
    s->start = clock.now();
    return std::make_unique<FetchNotifier<int>>(clock, [s] { return serve(s); });
}

struct Thing {
    QString key;
};

// Counts how often the factory runs, which tells a shared object from a new one.
int g_made = 0;
const ProviderFamily<QString, Thing> thingFamily{"thing", [](ProviderContainer&, const QString& key) {
                                                     ++g_made;
                                                     return std::make_shared<Thing>(Thing{key});
                                                 }};

// A filter the test sets by hand.
class IntFilter : public StateNotifier<int> {
    Q_OBJECT
public:
    void set(int v) { setState(v); }
};

} // namespace

class FetchNotifierTest : public QObject {
    Q_OBJECT

private slots:
    // The delay is 200 ms doubled once per earlier retry: retry 4 gives 200 * 16 = 3200 and retry
    // 5 gives 6400, where it stays. Numbers outside 0 to 9 give no delay at all.
    void retryDelays_data()
    {
        QTest::addColumn<int>("retry");
        QTest::addColumn<qint64>("ms"); // -1: no retry
        QTest::newRow("first") << 0 << qint64(200);
        QTest::newRow("second doubles") << 1 << qint64(400);
        QTest::newRow("fifth") << 4 << qint64(3200);
        QTest::newRow("reaches 6.4 s") << 5 << qint64(6400);
        QTest::newRow("stays at 6.4 s") << 6 << qint64(6400);
        QTest::newRow("tenth at 6.4 s") << 9 << qint64(6400);
        QTest::newRow("then none") << 10 << qint64(-1);
        QTest::newRow("negative") << -1 << qint64(-1);
    }
    void retryDelays()
    {
        QFETCH(int, retry);
        QFETCH(qint64, ms);
        const auto delay = fetchRetryDelay(retry);
        QCOMPARE(delay ? qint64(delay->count()) : qint64(-1), ms);
    }

    // When a failing read is asked again, measured on the clock.
    void retrySchedule_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<bool>("watched");
        // The expected times are running sums of the delays: 200 + 400 + 800 + 1600 + 3200 = 6200,
        // then five steps of 6400 up to 38200.
        QTest::addColumn<QList<qint64>>("readsAtMs");
        // Ten retries in all after the first read.
        const QList<qint64> all{0, 200, 600, 1400, 3000, 6200, 12600, 19000, 25400, 31800, 38200};
        QTest::newRow("offline: doubling to 6.4 s, ten retries") << offline() << true << all;
        QTest::newRow("server error") << std::make_exception_ptr(UserFacingException("Server busy")) << true << all;
        // An answer of the wrong shape or type is not retried, unlike a lost connection or a
        // server error.
        QTest::newRow("wrong shape: never again")
            << std::make_exception_ptr(RecordFormatException("customer: \"id\" is missing")) << true << QList<qint64>{0};
        QTest::newRow("wrong type read from the answer: never again") << wrongType() << true << QList<qint64>{0};
        QTest::newRow("nobody watching: no retry") << offline() << false << QList<qint64>{0};
    }
    void retrySchedule()
    {
        QFETCH(std::exception_ptr, failure);
        QFETCH(bool, watched);
        QFETCH(QList<qint64>, readsAtMs);
        test::FakeClock clock;
        auto server = std::make_shared<Server>();
        server->alwaysFail = failure;
        auto n = makeNotifier(clock, server);
        QObject screen;
        if (watched) {
            // A connection to changed is what counts as being watched. An empty slot is enough.
            QObject::connect(n.get(), &Notifier::changed, &screen, [] {});
        }
        // Far beyond the last retry at 38.2 s, so an eleventh one would show up in the list.
        clock.advanceSecs(600);
        QCOMPARE(QList<qint64>(server->calledAtMs.begin(), server->calledAtMs.end()), readsAtMs);
        QVERIFY(n->state().hasError());
        QVERIFY(!n->state().refreshing);
        // Compares the exception pointers, so the state must hold the very failure that the read
        // threw and not a copy of its text.
        QCOMPARE(n->state().failure, failure);
    }

    void retryingSwitchedOff()
    {
        test::FakeClock clock;
        auto server = std::make_shared<Server>();
        server->script = {offline(), nullptr};
        auto n = makeNotifier(clock, server);
        // The first read has failed by now, so this must also hold back the retry for a failure
        // that is already there.
        n->setRetrying(false);
        QObject screen;
        QObject::connect(n.get(), &Notifier::changed, &screen, [] {});
        clock.advanceSecs(600);
        QCOMPARE(server->calledAtMs.size(), std::size_t(1));
        QVERIFY(n->state().hasError()); // the failure stands
        // Switching retries off does not block a read asked for by hand. The script answers it at
        // once with 7.
        n->refresh();
        QCOMPARE(*n->state().value, 7);
    }

    void retryWaitsForAWatcher()
    {
        test::FakeClock clock;
        auto server = std::make_shared<Server>();
        server->script = {offline(), offline(), nullptr};
        auto n = makeNotifier(clock, server);
        // The first retry would be due after 200 ms, but without a watcher it stays on hold for
        // the whole minute.
        clock.advanceSecs(60);
        QCOMPARE(server->calledAtMs.size(), std::size_t(1));
        QObject screen;
        QObject::connect(n.get(), &Notifier::changed, &screen, [] {});
        QCOMPARE(server->calledAtMs.size(), std::size_t(1)); // not from inside connect()
        // The retry is long overdue, so the smallest step of the clock sets it off, with no new
        // wait of 200 ms.
        clock.advanceMs(1);
        QCOMPARE(server->calledAtMs.size(), std::size_t(2));
        // That retry failed too; the schedule goes on from there.
        clock.advanceMs(398);
        QCOMPARE(server->calledAtMs.size(), std::size_t(2));
        // The second delay is 400 ms, counted from the moment the watcher came: 1 + 398 = 399 ms
        // was too early, and this step makes it 400.
        clock.advanceMs(1);
        QCOMPARE(server->calledAtMs.size(), std::size_t(3));
        QCOMPARE(*n->state().value, 7);
        QVERIFY(!n->state().hasError());
    }

    void keepsValueAndErrorWhileReadingAgain()
    {
        test::FakeClock clock;
        auto server = std::make_shared<Server>();
        auto n = makeNotifier(clock, server);
        QVERIFY(n->state().isLoading());
        // The first read counts as loading. Refreshing is kept for reads that start when there is
        // already a value or an error.
        QVERIFY(!n->state().refreshing);
        server->calls.at(0)->answer(1);
        QCOMPARE(*n->state().value, 1);

        n->refresh();
        QVERIFY(n->state().refreshing);
        QCOMPARE(*n->state().value, 1);
        const std::exception_ptr failure = offline();
        server->calls.at(1)->fail(failure);
        // A failed read puts its error beside the old value and does not remove it, so both can be
        // shown.
        QCOMPARE(*n->state().value, 1);
        QCOMPARE(*n->state().error, QStringLiteral("Connection refused"));
        QCOMPARE(n->state().failure, failure);
        QVERIFY(!n->state().refreshing);

        n->refresh();
        QVERIFY(n->state().refreshing);
        QCOMPARE(*n->state().value, 1);
        // Starting a new read does not clear the error. Only the good answer below does.
        QCOMPARE(*n->state().error, QStringLiteral("Connection refused"));
        server->calls.at(2)->answer(2);
        QCOMPARE(*n->state().value, 2);
        QVERIFY(!n->state().hasError());
        QVERIFY(!n->state().failure);
        QVERIFY(!n->state().refreshing);
    }

    // Two reads overlap; only the newer one's answer counts, whatever the
    // order the answers come in.
    void olderAnswerDropped_data()
    {
        QTest::addColumn<bool>("olderFails");
        QTest::addColumn<bool>("olderFirst");
        QTest::newRow("older value arrives last") << false << false;
        QTest::newRow("older failure arrives last") << true << false;
        QTest::newRow("older value arrives first") << false << true;
        QTest::newRow("older failure arrives first") << true << true;
    }
    void olderAnswerDropped()
    {
        QFETCH(bool, olderFails);
        QFETCH(bool, olderFirst);
        test::FakeClock clock;
        auto server = std::make_shared<Server>();
        auto n = makeNotifier(clock, server);
        QObject screen;
        QObject::connect(n.get(), &Notifier::changed, &screen, [] {});
        // Starts the second read while the first is still held, which makes the first one the
        // older.
        n->refresh();
        QCOMPARE(server->calls.size(), std::size_t(2));
        const auto older = [&] {
            if (olderFails) {
                server->calls[0]->fail(offline());
            } else {
                server->calls[0]->answer(1);
            }
        };
        if (olderFirst) {
            older();
            // The older answer is dropped even when it comes first, so the notifier goes on
            // waiting for the newer one.
            QVERIFY(n->state().isLoading());
        }
        server->calls[1]->answer(2);
        if (!olderFirst) {
            older();
        }
        QCOMPARE(*n->state().value, 2);
        QVERIFY(!n->state().hasError());
        clock.advanceSecs(60); // no retry was set off by the dropped failure
        QCOMPARE(server->calledAtMs.size(), std::size_t(2));
    }

    void readsAgainWhenADependencyChanges()
    {
        IntFilter filter;
        test::FakeClock clock;
        auto server = std::make_shared<Server>();
        server->script = {offline()};
        auto n = makeNotifier(clock, server);
        QObject screen;
        QObject::connect(n.get(), &Notifier::changed, &screen, [] {});
        n->dependOn(&filter);
        QVERIFY(n->state().hasError());
        filter.set(1);
        // A fresh read at once, and the pending retry is off.
        QCOMPARE(server->calledAtMs.size(), std::size_t(2));
        // The first read failed from the script, so the only held read is the one that the filter
        // started.
        QCOMPARE(server->calls.size(), std::size_t(1));
        QVERIFY(n->state().refreshing);
        // The retry for the first failure was due after 200 ms and would have made a third read by
        // now.
        clock.advanceSecs(60);
        QCOMPARE(server->calledAtMs.size(), std::size_t(2));
        server->calls[0]->answer(3);
        QCOMPARE(*n->state().value, 3);
    }

    void goneWhileReading()
    {
        test::FakeClock clock;
        auto server = std::make_shared<Server>();
        auto n = makeNotifier(clock, server);
        // Destroys the notifier while its read is suspended. The answer that follows resumes the
        // read, which must then neither touch the notifier nor start another one.
        n.reset();
        server->calls.at(0)->answer(1); // reaches no one
        clock.advanceSecs(60);
        QCOMPARE(server->calledAtMs.size(), std::size_t(1));
    }

    void familyReleasesPerKey()
    {
        // The counter is global, so it starts from zero here whatever ran before.
        g_made = 0;
        ProviderContainer c;
        // Compares addresses: the same key must give the same provider, or the container could not
        // recognise the two as one.
        QCOMPARE(&thingFamily(QStringLiteral("a")), &thingFamily(QStringLiteral("a")));
        auto a = c.watch(thingFamily(QStringLiteral("a")));
        auto b = c.watch(thingFamily(QStringLiteral("b")));
        auto a2 = c.watch(thingFamily(QStringLiteral("a")));
        QCOMPARE(a->key, QStringLiteral("a"));
        QCOMPARE(b->key, QStringLiteral("b"));
        QCOMPARE(a.get(), a2.get());
        // Three watches but two keys, so the factory ran twice.
        QCOMPARE(g_made, 2);

        a.reset();
        // One holder of "a" is left, which keeps the object in the container.
        QVERIFY(c.exists(thingFamily(QStringLiteral("a"))));
        a2.reset();
        // The last holder is gone, and the object goes at once without affecting "b".
        QVERIFY(!c.exists(thingFamily(QStringLiteral("a"))));
        QVERIFY(c.exists(thingFamily(QStringLiteral("b"))));
        auto again = c.watch(thingFamily(QStringLiteral("a")));
        // Nothing of the released object is reused: watching "a" again runs the factory a third
        // time.
        QCOMPARE(g_made, 3);
    }
};

POS_TEST_GUILESS_MAIN(FetchNotifierTest)
#include "fetch_notifier_test.moc"
