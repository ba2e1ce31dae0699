#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <optional>
#include <type_traits>

namespace pos {

// Runs a blocking device call on a worker and gives its result, or rethrows
// its exception as the same value, on the awaiting thread. `fn` must own
// copies of everything it reads.
template <class F>
QCoro::Task<std::invoke_result_t<F>> onWorker(F fn)
{
    using T = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<T>) {
        const auto job = [fn = std::move(fn)]() -> std::exception_ptr {
            try {
                fn();
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        };
        QFuture<std::exception_ptr> future = QtConcurrent::run(job);
        const std::exception_ptr error = co_await future;
        if (error) {
            std::rethrow_exception(error);
        }
    } else {
        struct Out {
            std::optional<T> value;
            std::exception_ptr error;
        };
        const auto job = [fn = std::move(fn)]() -> Out {
            Out out;
            try {
                out.value.emplace(fn());
            } catch (...) {
                out.error = std::current_exception();
            }
            return out;
        };
        QFuture<Out> future = QtConcurrent::run(job);
        Out out = co_await future;
        if (out.error) {
            std::rethrow_exception(out.error);
        }
        T value = std::move(*out.value);
        co_return value;
    }
}

} // namespace pos
