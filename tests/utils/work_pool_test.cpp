#include "utils/loop_thread.h"
#include "utils/newest_wins.h"
#include "utils/work_pool.h"

#include "support/await.h"
#include "support/fake_clock.h"
#include "support/held_pool.h"
#include "support/pending_task.h"
#include "support/test_main.h"
#include "support/thread_nice.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

using namespace pos;

namespace {

// Records the thread it is destroyed on, once it owns something.
struct FreedOn {
    QThread** where;
    explicit FreedOn(QThread** w) : where(w) { }
    FreedOn(FreedOn&& other) noexcept : where(std::exchange(other.where, nullptr)) { }
    ~FreedOn()
    {
        if (where) {
            *where = QThread::currentThread();
        }
    }
};

} // namespace

class WorkPoolTest : public QObject {
    Q_OBJECT

private slots:
    // Each pool's threads keep their own priority whatever ran before: a
    // PIN check never runs at the bulk pool's priority, bulk work never at
    // the screen's, and the screen's thread is left as it was.
    void poolsKeepTheirPriority()
    {
        const std::optional<int> screen = test::niceOfThisThread();
        if (!screen) {
            QSKIP("threads have no nice value of their own here");
        }
        const auto nice = [] { return test::niceOfThisThread(); };
        for (int round = 0; round < 2 * WorkPool::bulk().maxThreadCount(); ++round) {
            QVERIFY2(test::runsBelow(test::await(WorkPool::bulk().run(nice)), screen), "bulk work ran at the screen's priority");
            QCOMPARE(test::await(WorkPool::interactive().run(nice)), screen);
        }
        // An interactive job asked for by bulk work still runs at normal
        // priority, though a thread starts at its maker's.
        const auto asked = [] {
            auto seen = std::make_shared<std::optional<int>>();
            auto done = std::make_shared<QSemaphore>();
            WorkPool::interactive().start([seen, done] {
                *seen = test::niceOfThisThread();
                done->release();
            });
            return std::make_pair(seen, done);
        };
        const auto [seen, done] = test::await(WorkPool::bulk().run(asked));
        QVERIFY(done->tryAcquire(1, test::kWaitMs));
        QCOMPARE(*seen, screen);
        QCOMPARE(test::niceOfThisThread(), screen);
    }

    void threadsAreNamedAfterTheirPool()
    {
        const auto name = [] { return QThread::currentThread()->objectName(); };
        QCOMPARE(test::await(WorkPool::interactive().run(name)), QStringLiteral("interactive"));
        QCOMPARE(test::await(WorkPool::bulk().run(name)), QStringLiteral("bulk"));
    }

    // The result comes back moved, a failure as thrown, and what the job
    // captured is freed on the worker before the caller goes on.
    void resultsComeBackMoved()
    {
        const auto make = [] { return std::make_unique<int>(42); };
        const std::unique_ptr<int> value = test::await(WorkPool::bulk().run(make));
        QVERIFY(value);
        QCOMPARE(*value, 42);

        const auto fails = []() -> int { throw std::invalid_argument("unreadable"); };
        try {
            test::await(WorkPool::interactive().run(fails));
            QFAIL("the job's failure was lost");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("unreadable"));
        }

        QThread* freedOn = nullptr;
        auto job = [held = FreedOn(&freedOn), kept = std::make_unique<int>(7)] { return *kept; };
        QCOMPARE(test::await(WorkPool::bulk().run(std::move(job))), 7);
        QVERIFY(freedOn != nullptr);
        QVERIFY(freedOn != QThread::currentThread());
    }

    // A held bulk pool keeps its own work waiting, and nothing else.
    void aHeldBulkPoolHoldsOnlyItsOwnWork()
    {
        test::HeldPool held;
        QVERIFY(held.held());
        test::PendingTask<int> bulk(WorkPool::bulk().run([] { return 1; }));
        QCOMPARE(test::await(WorkPool::interactive().run([] { return 2; })), 2);
        QVERIFY(!bulk.finished());
        held.release();
        QVERIFY(bulk.wait());
        QCOMPARE(bulk.value(), 1);
    }

    // A result reaches the context's thread while the context lives, and is
    // dropped once it is gone; what receives it is let go on that thread.
    void deliveryFollowsTheContext()
    {
        struct LetGo {
            QThread** on;
            ~LetGo() { *on = QThread::currentThread(); }
        };
        QObject alive;
        QThread* usedOn = nullptr;
        int used = 0;
        WorkPool::bulk().deliver(&alive, [] { return 5; }, [&](int v) {
            used = v;
            usedOn = QThread::currentThread();
        });
        POS_TRY_COMPARE(used, 5);
        QCOMPARE(usedOn, QThread::currentThread());

        auto gate = std::make_shared<QSemaphore>();
        bool late = false;
        QThread* letGoOn = nullptr;
        {
            QObject gone;
            auto mark = std::make_shared<LetGo>(&letGoOn);
            WorkPool::bulk().deliver(&gone, [gate] {
                gate->acquire();
                return 1;
            }, [&late, mark](int) { late = true; });
        }
        QCOMPARE(letGoOn, QThread::currentThread());
        gate->release();
        QVERIFY(WorkPool::bulk().waitForDone(test::kWaitMs));
        QCoreApplication::sendPostedEvents();
        QVERIFY(!late);
    }

    // One run at a time: inputs that come meanwhile leave only the newest
    // waiting, and a result overtaken by a newer input is never used.
    void theNewestInputWins()
    {
        QObject owner;
        NewestWins newest(&owner, WorkPool::interactive());
        QList<int> used;
        QList<int> made;
        auto gate = std::make_shared<QSemaphore>();
        const auto use = [&used](int v) { used << v; };
        newest.run([gate] {
            gate->acquire();
            return 1;
        }, use);
        newest.run([&made] {
            made << 2;
            return 2;
        }, use);
        newest.run([] { return 3; }, use);
        gate->release();
        POS_TRY_COMPARE(used, QList<int>{3});
        QVERIFY(made.isEmpty());

        // Work done at once on the screen's thread overtakes a run under way.
        newest.run([gate] {
            gate->acquire();
            return 4;
        }, use);
        newest.forget();
        used << 5;
        gate->release();
        QVERIFY(WorkPool::interactive().waitForDone(test::kWaitMs));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(used, (QList<int>{3, 5}));
    }

    // A result no longer wanted is freed on a worker: a large index or list
    // would hold the screen's thread for many frames.
    void anOvertakenResultIsFreedOffThisThread()
    {
        struct Freed {
            std::shared_ptr<std::atomic<QThread*>> on;
            ~Freed()
            {
                if (on) {
                    on->store(QThread::currentThread());
                }
            }
        };
        QObject owner;
        NewestWins newest(&owner, WorkPool::interactive());
        auto freedOn = std::make_shared<std::atomic<QThread*>>(nullptr);
        auto gate = std::make_shared<QSemaphore>();
        QList<int> used;
        newest.run(
            [gate, freedOn] {
                gate->acquire();
                auto made = std::make_shared<Freed>();
                made->on = freedOn;
                return made;
            },
            [&used](const std::shared_ptr<Freed>&) { used << 1; });
        newest.run([] { return std::shared_ptr<Freed>(); }, [&used](const std::shared_ptr<Freed>&) { used << 2; });
        gate->release();
        POS_TRY_COMPARE(used, QList<int>{2});
        POS_TRY_VERIFY(freedOn->load() != nullptr);
        QVERIFY(freedOn->load() != QThread::currentThread());
    }

    void nothingAfterTheOwnerGoes()
    {
        bool usedAny = false;
        auto gate = std::make_shared<QSemaphore>();
        {
            QObject owner;
            NewestWins newest(&owner, WorkPool::interactive());
            newest.run([gate] {
                gate->acquire();
                return 1;
            }, [&](int) { usedAny = true; });
        }
        gate->release();
        QVERIFY(WorkPool::interactive().waitForDone(test::kWaitMs));
        QCoreApplication::sendPostedEvents();
        QVERIFY(!usedAny);
    }

    // A call that outlasts its limit on the clock fails as timed out and
    // ends by itself; one within it answers.
    void aTimeLimitEndsTheWait()
    {
        test::FakeClock clock;
        const std::chrono::milliseconds limit(3000);
        QCOMPARE(test::await(WorkPool::device().runWithin([] { return 9; }, clock, limit)), 9);

        auto gate = std::make_shared<QSemaphore>();
        auto ended = std::make_shared<QSemaphore>();
        const auto stuck = [gate, ended] {
            gate->tryAcquire(1, test::kWaitMs);
            ended->release();
        };
        test::PendingTask<void> waiting(WorkPool::device().runWithin(stuck, clock, limit));
        QCoreApplication::processEvents();
        clock.advanceMs(2999);
        QCoreApplication::processEvents();
        QVERIFY(!waiting.finished());
        clock.advanceMs(1);
        QVERIFY(waiting.wait());
        QVERIFY(waiting.failure<TimeLimitException>());
        gate->release();
        QVERIFY(ended->tryAcquire(1, test::kWaitMs));
    }

    // A worker hands one pass to another pool and waits for it: the pass
    // runs at that pool's priority, the worker's own left as it was.
    void aPassRunsAtItsPoolsPriority()
    {
        const std::optional<int> screen = test::niceOfThisThread();
        if (!screen) {
            QSKIP("threads have no nice value of their own here");
        }
        const auto pass = [] {
            const auto nice = [] { return test::niceOfThisThread(); };
            const std::optional<int> inPass = WorkPool::bulk().call(nice);
            return std::make_pair(inPass, test::niceOfThisThread());
        };
        const auto [inPass, after] = test::await(WorkPool::interactive().run(pass));
        QVERIFY(test::runsBelow(inPass, screen));
        QCOMPARE(after, screen);
    }

    // A loop thread runs its jobs in order on a thread of its own at normal
    // priority; finishing runs the last job after them, and nothing posted
    // once it is going runs at all.
    void aLoopThreadRunsItsJobsInOrder()
    {
        LoopThread loop(QStringLiteral("loop"));
        QMutex lock;
        QStringList ran;
        QList<QThread*> threads;
        QList<std::optional<int>> nices;
        const auto job = [&](QString name) {
            return [&, name] {
                const QMutexLocker locked(&lock);
                ran << name;
                threads << QThread::currentThread();
                nices << test::niceOfThisThread();
            };
        };
        loop.post(job(QStringLiteral("first")));
        loop.post(job(QStringLiteral("second")));
        loop.finish(job(QStringLiteral("last")));
        loop.post(job(QStringLiteral("too late")));
        QCoreApplication::processEvents();

        const QMutexLocker locked(&lock);
        QCOMPARE(ran, QStringList({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("last")}));
        QVERIFY(threads[0] != QThread::currentThread());
        QCOMPARE(threads[0]->objectName(), QStringLiteral("loop"));
        QCOMPARE(threads[2], threads[0]);
        QCOMPARE(nices[0], test::niceOfThisThread());
    }
};

POS_TEST_GUILESS_MAIN(WorkPoolTest)
#include "work_pool_test.moc"
