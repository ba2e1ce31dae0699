#pragma once

#include "core/providers/notifier.h"
#include "utils/clock.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <variant>

namespace pos {

// A blocking device call that gave no answer within its time limit. The call
// itself may still be stuck in the OS: it ends on its own thread, unheard.
class DeviceTimeoutException : public std::runtime_error {
public:
    explicit DeviceTimeoutException(std::chrono::milliseconds limit) :
        std::runtime_error(QStringLiteral("No answer within %1 ms").arg(limit.count()).toStdString())
    {
    }
};

namespace detail {

template <class T>
struct WorkerOutcome {
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
    std::exception_ptr error;
};

// Runs `fn` on a thread of its own, never a shared pool: a call stuck in a
// driver then holds only its own thread, not the workers that PIN checks
// and other calls wait for. The thread owns `fn` and all it captured, so
// nothing it touches is freed under it when the caller stops waiting.
template <class F>
QFuture<WorkerOutcome<std::invoke_result_t<F>>> startOwnThread(F fn)
{
    using T = std::invoke_result_t<F>;
    using Out = WorkerOutcome<T>;
    QPromise<Out> promise;
    QFuture<Out> future = promise.future();
    promise.start();
    std::thread([promise = std::move(promise), fn = std::move(fn)]() mutable {
        Out out;
        try {
            if constexpr (std::is_void_v<T>) {
                fn();
                out.value.emplace();
            } else {
                out.value.emplace(fn());
            }
        } catch (...) {
            out.error = std::current_exception();
        }
        promise.addResult(std::move(out));
        promise.finish();
    }).detach();
    return future;
}

} // namespace detail

// Runs a blocking device call on a fresh thread and gives its result, or
// rethrows its exception as the same value, on the awaiting thread. With a
// clock and a limit, a call that has not answered when the limit passes
// fails with DeviceTimeoutException and is left to end by itself. `fn`
// must own copies of everything it reads.
template <class F>
QCoro::Task<std::invoke_result_t<F>> onWorker(
    F fn, const Clock* clock = nullptr, std::chrono::milliseconds limit = std::chrono::milliseconds::zero())
{
    using T = std::invoke_result_t<F>;
    using Out = detail::WorkerOutcome<T>;
    QFuture<Out> future = detail::startOwnThread(std::move(fn));

    // The end of the call and the end of the limit both reach this frame
    // through the event loop, never from inside the watcher's or the
    // timer's own call: both are gone once it resumes.
    Notifier over;
    Notifier ended;
    QObject::connect(&ended, &Notifier::changed, &over, &Notifier::changed, Qt::QueuedConnection);
    QFutureWatcher<Out> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &ended, &Notifier::changed);
    watcher.setFuture(future);
    std::unique_ptr<ClockTimer> timer;
    if (clock) {
        Notifier* const signal = &ended;
        timer = clock->timer(limit, TimerMode::SingleShot, &ended, [signal] { emit signal->changed(); });
        timer->start();
    }
    if (!future.isFinished()) {
        co_await qCoro(&over, &Notifier::changed);
    }
    timer.reset();
    if (!future.isFinished()) {
        throw DeviceTimeoutException(limit);
    }
    Out out = future.result();
    if (out.error) {
        std::rethrow_exception(out.error);
    }
    if constexpr (!std::is_void_v<T>) {
        T value = std::move(*out.value);
        co_return value;
    }
}

} // namespace pos
