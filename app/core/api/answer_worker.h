#pragma once

#include "utils/json.h"

#include "core/providers/notifier.h"
#include "utils/background_priority.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Answers of the backend are read off the screen's thread: a large one (a
// wholesale feed, a catalog page, a customers list) takes longer to decode
// and turn into rows than many frames.

namespace pos {

// Runs `job` on a worker of the global pool and resumes the caller on its
// own thread with the result, moved: a future's result would be a copy, and
// a copy of a JSON value is as costly as its decoding. A failure is rethrown
// as thrown. The job, and what it captured, is let go on the worker.
// The worker tells the caller by a posted event once it holds no lock: a
// caller woken inside the pool's finishing step would wait on that step's
// lock while the worker waits for a processor. The worker runs below the
// screen's priority, so the screen is never kept waiting for a processor.
template <class F>
QCoro::Task<std::invoke_result_t<F&>> onWorker(F job)
{
    using R = std::invoke_result_t<F&>;
    static_assert(!std::is_void_v<R>, "onWorker gives back a result");
    struct Slot {
        std::optional<R> value;
        std::exception_ptr error;
        Notifier done; // on the caller's thread
    };
    // Shared with the worker until it has posted the news.
    auto slot = std::make_shared<Slot>();
    Notifier* const done = &slot->done;
    auto work = [slot, job = std::move(job)]() mutable {
        lowerThisThreadPriority();
        {
            F mine = std::move(job);
            try {
                slot->value.emplace(mine());
            } catch (...) {
                slot->error = std::current_exception();
            }
        }
        Notifier* const to = &slot->done;
        // The posted call holds the last share, so the slot goes on the
        // caller's thread with its notifier.
        QMetaObject::invokeMethod(
            to, [kept = std::move(slot)] { emit kept->done.changed(); }, Qt::QueuedConnection);
    };
    auto finished = qCoro(done, &Notifier::changed);
    // The pool takes a copyable function; the job may not be.
    auto held = std::make_shared<decltype(work)>(std::move(work));
    QThreadPool::globalInstance()->start([held] { (*held)(); });
    co_await std::move(finished);
    if (slot->error) {
        std::rethrow_exception(slot->error);
    }
    R result = std::move(*slot->value);
    co_return result;
}

// `read(answer)` on a worker, where the answer is also let go: for the
// readers that turn a decoded answer into records.
template <class Read>
QCoro::Task<std::invoke_result_t<Read&, const Json&>> readOnWorker(Json answer, Read read)
{
    using R = std::invoke_result_t<Read&, const Json&>;
    auto job = [answer = std::move(answer), read = std::move(read)]() mutable {
        const Json mine = std::move(answer);
        return read(mine);
    };
    QCoro::Task<R> reading = onWorker(std::move(job));
    R record = co_await std::move(reading);
    co_return record;
}

// Awaits a request's answer and reads it on a worker: the one shape of every
// list fetched from the backend.
template <class Read>
QCoro::Task<std::invoke_result_t<Read&, const Json&>> readAnswerOnWorker(QCoro::Task<Json> request, Read read)
{
    using R = std::invoke_result_t<Read&, const Json&>;
    Json answer = co_await std::move(request);
    QCoro::Task<R> reading = readOnWorker(std::move(answer), std::move(read));
    R record = co_await std::move(reading);
    co_return record;
}

} // namespace pos
