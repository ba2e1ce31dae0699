/*
 * Checks the real and the fake clock's timers through the same ClockTimer calls. With SystemClock
 * the tests wait for real milliseconds, so they bound the number of calls; with FakeClock time
 * moves when a test advances it, so firings are compared exactly, to the millisecond. FiringLog
 * turns callbacks into strings that can be held against a list. Qt Test runs the private slots in
 * turn and feeds a slot the rows of its partner ending in _data. The last case adds a second
 * thread and uses semaphores to fix the order of events.
 */
#include "utils/clock.h"
#include "utils/loop_thread.h"

#include "support/fake_clock.h"
#include "support/test_main.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using namespace pos;
using namespace std::chrono_literals;
using pos::test::FakeClock;

namespace {

// One row's timer as plain data, so that it can travel through a QTest column. The timer itself is
// made later, in fakeTimers().
struct TimerSpec {
    QString name;
    qint64 intervalMs;
    TimerMode mode;
};

// Each firing as "name@ms", the fake clock's time since the test began.
class FiringLog {
public:
    // The start time is read here, so make the log before advancing the clock, or the offsets will
    // not count from the test's beginning.
    explicit FiringLog(const FakeClock& clock) : m_clock(clock), m_start(clock.now()) { }

    // The returned callback keeps a pointer to this log and reads the clock when it runs. The log
    // must therefore stay in place for as long as a timer may still call it. A timer named "a"
    // that fires ten seconds in adds "a@10000".
    std::function<void()> note(const QString& name)
    {
        return [this, name] { m_lines << QStringLiteral("%1@%2").arg(name).arg(m_start.msecsTo(m_clock.now())); };
    }
    // Empties the log as it reads it, so a later check sees just the firings since the previous
    // one.
    QStringList take() { return std::exchange(m_lines, {}); }

private:
    const FakeClock& m_clock;
    QDateTime m_start;
    QStringList m_lines;
};

} // namespace

// QTest columns hold their values as QVariant, which needs these types declared. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(pos::TimerMode)
Q_DECLARE_METATYPE(QList<TimerSpec>)

class ClockTest : public QObject {
    Q_OBJECT

private slots:
    // The real clock, on a short interval: single shots once, repeating
    // until stopped, a destroyed context never called.
    void systemTimer_data()
    {
        QTest::addColumn<TimerMode>("mode");
        QTest::addColumn<int>("minCalls");
        QTest::addColumn<int>("maxCalls");
        QTest::addColumn<bool>("keepContext");
        QTest::newRow("single shot") << TimerMode::SingleShot << 1 << 1 << true;
        // At 10 ms there is room for about six calls before the 60 ms marker, but a loaded machine
        // may give fewer or more. The upper bound is loose on purpose: this row is about
        // repeating, not about precision.
        QTest::newRow("repeating") << TimerMode::Repeating << 3 << 1000 << true;
        QTest::newRow("context destroyed") << TimerMode::Repeating << 0 << 0 << false;
    }
    void systemTimer()
    {
        QFETCH(TimerMode, mode);
        QFETCH(int, minCalls);
        QFETCH(int, maxCalls);
        QFETCH(bool, keepContext);
        auto context = std::make_unique<QObject>();
        int calls = 0;
        auto timer = SystemClock::instance().timer(10ms, mode, context.get(), [&] { ++calls; });
        QVERIFY(!timer->isActive());
        timer->start();
        QVERIFY(timer->isActive());
        if (!keepContext) {
            context.reset();
            QVERIFY(!timer->isActive());
            // Starting again after the context has gone must have no effect, since the callback
            // could otherwise run for an object that no longer exists.
            timer->start();
            QVERIFY(!timer->isActive());
        }
        // A later timer marks when the first has had its chances.
        bool passed = false;
        auto later = SystemClock::instance().timer(60ms, TimerMode::SingleShot, nullptr, [&] { passed = true; });
        later->start();
        // Both halves matter. With minCalls at 0 the count is satisfied at once, so only the
        // marker makes the test wait long enough to catch a wrong call. With minCalls at 3 a slow
        // machine may pass the marker early, and the wait goes on until the calls arrive.
        POS_TRY_VERIFY(passed && calls >= minCalls);
        QVERIFY2(calls <= maxCalls, qPrintable(QString::number(calls)));
        // A single shot must have gone inactive by itself after firing, while a repeating timer
        // with a living context is still running.
        QCOMPARE(timer->isActive(), mode == TimerMode::Repeating && keepContext);
        QCOMPARE(later->isActive(), false);
    }

    void systemTimerDestroyedInItsCallback()
    {
        int calls = 0;
        std::unique_ptr<ClockTimer> timer;
        // The variable is declared first and assigned here because the callback captures it by
        // reference in order to destroy the timer that is calling it. Nothing in the callback may
        // follow the reset, as its own captures may be gone by then.
        timer = SystemClock::instance().timer(5ms, TimerMode::Repeating, nullptr, [&] {
            ++calls;
            timer.reset();
        });
        timer->start();
        POS_TRY_VERIFY(!timer);
        QCOMPARE(calls, 1);
    }

    void systemTimerRestartAndInterval()
    {
        // An hour is far longer than the test runs, so the callback never comes and only the
        // timer's state is examined.
        auto timer = SystemClock::instance().timer(1h, TimerMode::SingleShot, nullptr, [] {});
        QCOMPARE(timer->interval(), 1h);
        timer->start();
        timer->start();
        QVERIFY(timer->isActive());
        // Changing the interval of a running timer must leave it running. Whether the count begins
        // afresh is checked on the fake clock, in fakeStopAndRestart().
        timer->setInterval(2s);
        QCOMPARE(timer->interval(), 2s);
        QVERIFY(timer->isActive());
        timer->stop();
        QVERIFY(!timer->isActive());
    }

    // Timers started together, then the clock advanced in steps: what fires
    // and when.
    void fakeTimers_data()
    {
        QTest::addColumn<QList<TimerSpec>>("timers");
        QTest::addColumn<QList<qint64>>("advances");
        QTest::addColumn<QStringList>("firings");
        const auto single = [](const char* name, qint64 ms) { return TimerSpec{QLatin1String(name), ms, TimerMode::SingleShot}; };
        const auto every = [](const char* name, qint64 ms) { return TimerSpec{QLatin1String(name), ms, TimerMode::Repeating}; };

        // One millisecond short of the interval nothing fires, the next millisecond brings the
        // call, and another minute adds none.
        QTest::newRow("single shot waits for its time, fires once")
            << QList{single("a", 10'000)} << QList<qint64>{9'999, 1, 60'000} << QStringList{"a@10000"};
        // The first advance ends at 35,000, halfway to the fourth firing. The 5,000 ms left over
        // must carry into the second advance, which gives "a@40000" and not a firing at 45,000.
        QTest::newRow("repeating fires for every interval in one advance") << QList{
            every("a", 10'000)} << QList<qint64>{35'000, 5'000} << QStringList{"a@10000", "a@20000", "a@30000", "a@40000"};
        // The slow timer is started first yet fires third, between 50,000 and 75,000, so due time
        // comes before starting order. The log also shows that the clock reads the due time during
        // a callback, not the end of the advance.
        QTest::newRow("two timers in time order")
            << QList{single("slow", 60'000), every("fast", 25'000)} << QList<qint64>{100'000}
            << QStringList{"fast@25000", "fast@50000", "slow@60000", "fast@75000", "fast@100000"};
        // The names run against the alphabet, so sorting by name could not pass for starting
        // order.
        QTest::newRow("same instant: started first fires first")
            << QList{single("b", 900'000), single("a", 900'000)} << QList<qint64>{900'000} << QStringList{"b@900000", "a@900000"};
        // Starting does not call back directly: it takes an advance, though one of 0 ms is enough.
        // The second advance of 0 shows that the single shot is spent.
        QTest::newRow("zero interval fires on the next advance")
            << QList{single("a", 0)} << QList<qint64>{0, 0} << QStringList{"a@0"};
        QTest::newRow("nothing without an advance") << QList{every("a", 1)} << QList<qint64>{} << QStringList{};
    }
    void fakeTimers()
    {
        QFETCH(QList<TimerSpec>, timers);
        QFETCH(QList<qint64>, advances);
        QFETCH(QStringList, firings);
        FakeClock clock;
        FiringLog log(clock);
        // Declared after the clock and the log, so the timers are destroyed before the two objects
        // their callbacks use.
        std::vector<std::unique_ptr<ClockTimer>> made;
        for (const TimerSpec& spec : timers) {
            made.push_back(clock.timer(std::chrono::milliseconds(spec.intervalMs), spec.mode, nullptr, log.note(spec.name)));
            made.back()->start();
        }
        for (qint64 ms : advances) {
            clock.advanceMs(ms);
        }
        QCOMPARE(log.take(), firings);
    }

    // Stopping, restarting and changing the interval, from outside and from
    // inside a callback.
    void fakeStopAndRestart()
    {
        FakeClock clock;
        FiringLog log(clock);
        auto idle = clock.timer(60s, TimerMode::SingleShot, nullptr, log.note("idle"));
        idle->start();
        clock.advanceSecs(50);
        // The first start would have been due at 60 s. Restarting at 50 s moves that to 110 s, so
        // the clock can stand at 100 s with nothing logged.
        idle->start(); // a key press: a full minute again from here
        clock.advanceSecs(50);
        QCOMPARE(log.take(), QStringList{});
        QVERIFY(idle->isActive());
        clock.advanceSecs(10);
        QCOMPARE(log.take(), QStringList{"idle@110000"});
        QVERIFY(!idle->isActive());

        idle->start();
        idle->stop();
        clock.advanceSecs(600);
        QCOMPARE(log.take(), QStringList{});

        // On a stopped timer a new interval is only stored; it must not start the timer.
        idle->setInterval(10s);
        QVERIFY(!idle->isActive());
        idle->start();
        clock.advanceSecs(5);
        // The clock stands at 715 s here: 110, then 600 while stopped, then 5. Counting 20 s
        // afresh gives 735 s, whereas counting from the start at 710 s would give 730 s and fail
        // the check at 734 s.
        idle->setInterval(20s); // running: counts again from now
        clock.advanceSecs(19);
        QCOMPARE(log.take(), QStringList{});
        clock.advanceSecs(1);
        QCOMPARE(log.take(), QStringList{"idle@735000"});
    }

    void fakeCallbacksChangeTimers()
    {
        FakeClock clock;
        FiringLog log(clock);
        std::unique_ptr<ClockTimer> retry;
        std::unique_ptr<ClockTimer> victim = clock.timer(30s, TimerMode::SingleShot, nullptr, log.note("victim"));
        std::unique_ptr<ClockTimer> self;
        const auto noteRetry = log.note("retry");
        const auto noteSelf = log.note("self");
        // Starts a retry due within this same advance and destroys a timer
        // not yet due.
        auto first = clock.timer(10s, TimerMode::SingleShot, nullptr, [&, noteFirst = log.note("first")] {
            noteFirst();
            // Made at 10 s with 10 s to run, the retry is due at 20 s, inside the 60 s advance
            // already under way. The advance must therefore look for due timers again after each
            // callback rather than work from a list drawn up at its start.
            retry = clock.timer(10s, TimerMode::SingleShot, nullptr, noteRetry);
            retry->start();
            victim.reset();
        });
        self = clock.timer(15s, TimerMode::Repeating, nullptr, [&] {
            noteSelf();
            // Without this reset the timer would fire again at 30, 45 and 60 s. The note is taken
            // first, while the callback's captures still exist.
            self.reset();
        });
        first->start();
        victim->start();
        self->start();
        clock.advanceSecs(60);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(log.take(), (QStringList{"first@10000", "self@15000", "retry@20000"}));
        QVERIFY(!self);

        // A repeating timer that stops itself on its third call.
        int calls = 0;
        std::unique_ptr<ClockTimer> countdown;
        countdown = clock.timer(1s, TimerMode::Repeating, nullptr, [&] {
            // Ten intervals fit into the single advance below, so a count of 3 shows that stopping
            // takes effect between two firings of the same advance.
            if (++calls == 3) {
                countdown->stop();
            }
        });
        countdown->start();
        clock.advanceSecs(10);
        QCOMPARE(calls, 3);
        QVERIFY(!countdown->isActive());
    }

    void fakeContextAndLifetime()
    {
        auto clock = std::make_unique<FakeClock>();
        auto context = std::make_unique<QObject>();
        int tied = 0;
        auto timer = clock->timer(10s, TimerMode::Repeating, context.get(), [&] { ++tied; });
        timer->start();
        clock->advanceSecs(10);
        QCOMPARE(tied, 1);
        context.reset();
        QVERIFY(!timer->isActive());
        clock->advanceSecs(60);
        // As with the real clock, a start after the context's end does nothing: the count stays at
        // 1 through both later advances.
        timer->start();
        clock->advanceSecs(60);
        QCOMPARE(tied, 1);

        // Setting the wall time is not time passing.
        int calls = 0;
        auto plain = clock->timer(10s, TimerMode::SingleShot, nullptr, [&] { ++calls; });
        plain->start();
        // The jump of a day goes far past the 10 s interval, yet the timer stays pending and still
        // needs its full 10 s of advancing.
        clock->set(clock->now().addDays(1));
        QCOMPARE(calls, 0);
        QVERIFY(plain->isActive());
        clock->advanceSecs(10);
        QCOMPARE(calls, 1);

        // A timer may outlive its clock.
        plain->start();
        // The plain timer is running at this moment, so stop() and both timers' destruction have
        // to work without a clock behind them.
        clock.reset();
        plain->stop();
        plain.reset();
        timer.reset();
    }

    // A timer made on another thread (a network thread's) is called there
    // after the advance, unless that thread stops it or lets its context go
    // before the call comes.
    void fakeTimerOnAnotherThread_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("calls");
        QTest::newRow("called on its thread") << "nothing" << 1;
        QTest::newRow("stopped first") << "stop" << 0;
        QTest::newRow("context gone first") << "drop context" << 0;
    }
    void fakeTimerOnAnotherThread()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, calls);
        FakeClock clock;
        LoopThread loop(QStringLiteral("clockTest"));
        QObject* context = nullptr;
        std::unique_ptr<ClockTimer> timer;
        std::atomic<int> called = 0;
        // Starts true and can only turn false inside a call, so the rows that expect no call pass
        // the final check too.
        std::atomic<bool> onItsThread = true;
        QSemaphore made;
        QSemaphore holding;
        QSemaphore go;
        loop.post([&] {
            // Created on the loop's thread so that the context belongs to it; the callback
            // compares against that thread.
            context = new QObject;
            timer = clock.timer(10s, TimerMode::SingleShot, context, [&] {
                ++called;
                onItsThread = onItsThread && QThread::currentThread() == context->thread();
            });
            timer->start();
            made.release();
        });
        // Waiting here also makes it proper for this thread to go on, since the timer and its
        // context are fully set up once the semaphore is released.
        QVERIFY(made.tryAcquire(1, pos::test::kWaitMs));
        // The thread is held, so what it does next comes before the call.
        loop.post([&] {
            // Tells the test that the thread is now busy in this function. Until go is released
            // its event loop cannot deliver a call, so the advance always comes before the stop or
            // the delete.
            holding.release();
            (void)go.tryAcquire(1, pos::test::kWaitMs);
            if (meanwhile == "stop") {
                timer->stop();
            } else if (meanwhile == "drop context") {
                // Exchanging the pointer for null lets the closing step delete it again without
                // harm.
                delete std::exchange(context, nullptr);
            }
        });
        QVERIFY(holding.tryAcquire(1, pos::test::kWaitMs));
        clock.advanceSecs(10);
        // The timer is already due, but its thread is still held, so a call counted here would
        // have run on the advancing thread.
        QCOMPARE(called.load(), 0);
        go.release();
        // The timer and the context are destroyed on the thread they were made on. The count is
        // read after this, when the loop has had its chance to deliver the call.
        loop.finish([&] {
            timer.reset();
            delete context;
        });
        QCOMPARE(called.load(), calls);
        QVERIFY(onItsThread);
    }
};

POS_TEST_GUILESS_MAIN(ClockTest)
#include "clock_test.moc"
