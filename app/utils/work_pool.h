#pragma once

#include "utils/clock.h"

#include <QCoroTask>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace pos {

// How a pool's threads stand beside the screen's thread. Normal is for what
// someone waits for (a PIN check, a page's read, a search); Low is for bulk
// work (decoding large answers, packing the catalog, building indexes,
// trimming the heap), which then takes a processor only when the screen and
// the cashier's work leave one.
enum class ThreadPriority { Normal, Low };

// A call that gave no answer within its time limit. The call itself may
// still be stuck in the OS: it ends on its thread, unheard.
class TimeLimitException : public std::runtime_error {
public:
    explicit TimeLimitException(std::chrono::milliseconds limit);
};

namespace detail {

class ReadyCall;

// Guards a ReadyCall that other threads post: they post only while it is
// set, under the lock, and the call clears it as it goes.
struct CallGate {
    QMutex lock;
    ReadyCall* call = nullptr;
};

// A call made ready on the thread that runs it and posted there by another
// thread, which then allocates nothing: a block a worker allocates and the
// receiving thread frees takes that worker's arena lock, which a worker at
// low priority, or a heap trim, can hold for as long as the machine is busy.
// It runs once, on this object's thread; one never posted goes with it.
class ReadyCall final : public QObject {
    Q_OBJECT
public:
    explicit ReadyCall(std::function<void()> call, QObject* parent = nullptr, std::shared_ptr<CallGate> gate = {});
    ~ReadyCall() override;
    ReadyCall(const ReadyCall&) = delete;
    ReadyCall& operator=(const ReadyCall&) = delete;

    // Any thread, once, while this object lives: its gate's lock held, or
    // however else the poster knows that.
    void post();

protected:
    bool event(QEvent* e) override;

private:
    class Posted;
    std::unique_ptr<Posted> m_posted; // until post()
    std::shared_ptr<CallGate> m_gate;
};

// Wakes a coroutine on the thread it waits on, once, through that thread's
// event loop: a waker never resumes it inside its own call (a worker's job,
// a timer's callback), and never once the waiting frame is gone.
class Waking : public std::enable_shared_from_this<Waking> {
public:
    void wait(std::coroutine_handle<> waiter);
    // Any thread; only the first call counts.
    void wake();
    // On the waiting thread, when the frame goes, or when it is left where
    // it waits for good: a wake already posted then resumes nothing.
    void leave();
    // On the waiting thread, where the wake is delivered.
    void resume();

private:
    QMutex m_lock;
    ReadyCall* m_home = nullptr; // on the waiting thread
    std::coroutine_handle<> m_waiter; // the waiting thread only
    bool m_woken = false;
    bool m_posting = false; // a waker is posting to m_home
};

// Awaited once, through `wait()`: `begin` gets what wakes the frame, and
// starts the work. It lives in the waiting frame, so a frame destroyed
// while it waits is never woken.
class Handoff {
public:
    explicit Handoff(std::function<void(std::shared_ptr<Waking>)> begin) : m_begin(std::move(begin)) { }
    ~Handoff() { m_waking->leave(); }
    Handoff(const Handoff&) = delete;
    Handoff& operator=(const Handoff&) = delete;

    // What co_await takes (and may copy).
    struct Awaiter {
        Handoff* handoff;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter)
        {
            handoff->m_waking->wait(waiter);
            handoff->m_begin(handoff->m_waking);
        }
        void await_resume() const noexcept { }
    };
    Awaiter wait() { return Awaiter{this}; }

private:
    std::function<void(std::shared_ptr<Waking>)> m_begin;
    std::shared_ptr<Waking> m_waking = std::make_shared<Waking>();
};

// Sets the calling thread's priority against the process's own.
void setThisThreadPriority(ThreadPriority priority);

template <class R>
using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

// A job's result, value or exception, handed from a worker to its caller.
template <class R>
struct WorkOutcome {
    std::optional<Stored<R>> value;
    std::exception_ptr error;
    std::atomic<bool> done = false;

    template <class F>
    void fill(F& job)
    {
        try {
            if constexpr (std::is_void_v<R>) {
                job();
                value.emplace();
            } else {
                value.emplace(job());
            }
        } catch (...) {
            error = std::current_exception();
        }
        done.store(true, std::memory_order_release);
    }
    R take()
    {
        if (error) {
            std::rethrow_exception(error);
        }
        if constexpr (!std::is_void_v<R>) {
            return std::move(*value);
        }
    }
};

} // namespace detail

// A named pool of worker threads of one priority: the one way work leaves
// the screen's thread. Each thread's name and priority are set once, when
// the pool makes it; a thread serves its own pool only, so its priority
// never depends on what it ran before. Jobs own what they capture and are
// let go on the worker.
class WorkPool {
public:
    // `maxThreads` 0 means one per processor (at least two).
    WorkPool(QString name, ThreadPriority priority, int maxThreads = 0);
    // Waits for the jobs under way and those queued.
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // What someone waits for: PIN checks, a page's reads and searches, PDFs;
    // and heap trims, which hold locks everyone waits for.
    static WorkPool& interactive();
    // Bulk work: decoding answers, packing, indexes, letting go.
    static WorkPool& bulk();
    // Blocking device calls, each on a thread of its own (a call stuck in a
    // driver holds only its own), at normal priority.
    static WorkPool& device();

    const QString& name() const { return m_name; }
    ThreadPriority priority() const { return m_priority; }
    int maxThreadCount() const { return m_threads.maxThreadCount(); }
    // Threads that never expire, for a pool that keeps state on them (a
    // database connection).
    void keepThreads() { m_threads.setExpiryTimeout(-1); }
    // Waits for every job; for shutting down, never on the screen's thread.
    bool waitForDone(int ms = -1) { return m_threads.waitForDone(ms); }

    // Runs `job` on this pool; queued jobs of a higher `order` start first.
    template <class F>
    void start(F job, int order = 0)
    {
        auto held = std::make_shared<F>(std::move(job));
        auto run = [this, held] {
            settleThisThread();
            F mine = std::move(*held);
            mine();
        };
        startRunnable(std::function<void()>(std::move(run)), order);
    }

    // Runs `job` here and resumes the caller on its own thread with the
    // result, moved (a JSON value's copy costs as much as its decoding), or
    // its exception rethrown. The job is let go on the worker first. Queued
    // jobs of a higher `order` start first.
    template <class F>
    QCoro::Task<std::invoke_result_t<F&>> run(F job, int order = 0)
    {
        using R = std::invoke_result_t<F&>;
        auto outcome = std::make_shared<detail::WorkOutcome<R>>();
        // Shared until the worker takes it: the job may not be copyable.
        auto held = std::make_shared<F>(std::move(job));
        auto begin = [this, outcome, order, held = std::move(held)](std::shared_ptr<detail::Waking> waking) mutable {
            start(
                [outcome, waking = std::move(waking), held = std::move(held)]() mutable {
                    {
                        const std::shared_ptr<F> mine = std::move(held);
                        outcome->fill(*mine);
                    }
                    waking->wake();
                },
                order);
        };
        detail::Handoff handoff(std::move(begin));
        co_await handoff.wait();
        co_return outcome->take();
    }

    // The same with a time limit on `clock`: a job that has not ended when
    // it passes fails with TimeLimitException and is left to end by itself,
    // so `job` must own copies of everything it touches.
    template <class F>
    QCoro::Task<std::invoke_result_t<F&>> runWithin(F job, const Clock& clock, std::chrono::milliseconds limit)
    {
        using R = std::invoke_result_t<F&>;
        auto outcome = std::make_shared<detail::WorkOutcome<R>>();
        std::unique_ptr<ClockTimer> timer;
        auto held = std::make_shared<F>(std::move(job));
        auto begin = [this, outcome, &timer, &clock, limit, held = std::move(held)](
                         std::shared_ptr<detail::Waking> waking) mutable {
            timer = clock.timer(limit, TimerMode::SingleShot, nullptr, [waking] { waking->wake(); });
            timer->start();
            start([outcome, waking = std::move(waking), held = std::move(held)]() mutable {
                {
                    const std::shared_ptr<F> mine = std::move(held);
                    outcome->fill(*mine);
                }
                waking->wake();
            });
        };
        detail::Handoff handoff(std::move(begin));
        co_await handoff.wait();
        timer.reset();
        if (!outcome->done.load(std::memory_order_acquire)) {
            throw TimeLimitException(limit);
        }
        co_return outcome->take();
    }

    // Runs `job` here and gives its result to `then` on `context`'s thread,
    // never once `context` is gone. `job` must not throw. `then` is kept,
    // and let go, on `context`'s thread.
    template <class F, class Then>
    void deliver(QObject* context, F job, Then then)
    {
        using R = std::invoke_result_t<F&>;
        auto result = std::make_shared<std::optional<R>>();
        auto gate = std::make_shared<detail::CallGate>();
        // A child of the context, so it goes with it, and what was posted
        // to it with it.
        new detail::ReadyCall(
            [result, gate, use = std::make_shared<Then>(std::move(then))] {
                // Running, so still there: the gate is read on its thread.
                gate->call->deleteLater();
                (*use)(std::move(**result));
            },
            context, gate);
        start([gate, result, job = std::move(job)]() mutable {
            {
                F mine = std::move(job);
                result->emplace(mine());
            }
            QMutexLocker locked(&gate->lock);
            if (gate->call) {
                gate->call->post();
            }
        });
    }

    // Lets `value` go here: freeing a large list string by string would
    // hold the screen's thread for many frames.
    template <class T>
    void letGo(T value)
    {
        start([value = std::move(value)]() mutable {
            [[maybe_unused]] const T gone = std::move(value);
        });
    }

    // Runs `job` here and waits for it: for a worker that hands one pass of
    // its work to a pool of another priority. Never from the screen's thread
    // or this pool's own.
    template <class F>
    std::invoke_result_t<F&> call(F& job)
    {
        using R = std::invoke_result_t<F&>;
        detail::WorkOutcome<R> outcome;
        QSemaphore ended;
        start([&outcome, &ended, &job] {
            outcome.fill(job);
            ended.release();
        });
        ended.acquire();
        return outcome.take();
    }

private:
    void startRunnable(std::function<void()> run, int order);
    void settleThisThread();

    QString m_name;
    ThreadPriority m_priority;
    QThreadPool m_threads;
};

} // namespace pos
