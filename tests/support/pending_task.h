#pragma once

#include "support/test_waits.h"
#include <QCoroTask>
#include <QTest>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace pos::test {

// Runs a coroutine from a test and keeps what it gave or threw. Unlike
// QCoro::waitFor, a coroutine that throws does not leave the test hanging.
template <typename T>
class PendingTask {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    struct State {
        bool finished = false;
        std::optional<Value> value;
        std::exception_ptr error;
    };

public:
    explicit PendingTask(QCoro::Task<T> task) : m_state(std::make_shared<State>()) { m_runner = run(m_state, std::move(task)); }

    bool finished() const { return m_state->finished; }
    // Spins the event loop until the coroutine is done; false on time-out.
    bool wait(int timeoutMs = kWaitMs) const
    {
        return QTest::qWaitFor([this] { return finished(); }, timeoutMs);
    }
    bool failed() const { return m_state->error != nullptr; }
    std::exception_ptr error() const { return m_state->error; }
    // The value; rethrows what the coroutine threw.
    Value& value()
    {
        if (m_state->error) {
            std::rethrow_exception(m_state->error);
        }
        return *m_state->value;
    }
    // The failure as E, or nullopt when it succeeded or threw something else.
    template <typename E>
    std::optional<E> failure() const
    {
        if (!m_state->error) {
            return std::nullopt;
        }
        try {
            std::rethrow_exception(m_state->error);
        } catch (const E& e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }

private:
    static QCoro::Task<void> run(std::shared_ptr<State> state, QCoro::Task<T> task)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                state->value.emplace();
            } else {
                state->value.emplace(co_await std::move(task));
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->finished = true;
    }

    std::shared_ptr<State> m_state;
    QCoro::Task<void> m_runner;
};

// Waits for the task and gives it back settled.
template <typename T>
PendingTask<T> settle(QCoro::Task<T> task, int timeoutMs = kWaitMs)
{
    PendingTask<T> pending(std::move(task));
    if (!pending.wait(timeoutMs)) {
        qFatal("A coroutine did not finish within %d ms", timeoutMs);
    }
    return pending;
}

} // namespace pos::test
