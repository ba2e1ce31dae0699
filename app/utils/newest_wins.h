#pragma once

#include "utils/work_pool.h"

#include <QObject>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace pos {

// Work made from the newest of a stream of inputs (a catalog's lists, a
// query's keystrokes): one run at a time on the pool, and of those that come
// meanwhile only the newest waits, so a burst of inputs leaves the screen's
// thread its processor. A result is used on the context's thread only when
// no newer input came since, and never once the context is gone.
class NewestWins {
public:
    NewestWins(QObject* context, WorkPool& pool) : m_context(context), m_pool(pool) { }
    ~NewestWins() { m_state->gone = true; }
    NewestWins(const NewestWins&) = delete;
    NewestWins& operator=(const NewestWins&) = delete;

    // On the context's thread.
    template <class Make, class Use>
    void run(Make make, Use use)
    {
        using R = std::invoke_result_t<Make&>;
        const quint64 run = ++m_state->runs;
        std::shared_ptr<State> state = m_state;
        QObject* const context = m_context;
        WorkPool* const pool = &m_pool;
        auto begin = [state, context, pool, run, make = std::move(make), use = std::move(use)]() mutable {
            state->running = true;
            auto done = [state, run, use = std::move(use)](R result) mutable {
                state->running = false;
                if (state->gone || run != state->runs) {
                    // Overtaken: a large index or list would take this
                    // thread many frames to free.
                    WorkPool::bulk().letGo(std::move(result));
                    return finishRun(state);
                }
                use(std::move(result));
                finishRun(state);
            };
            pool->deliver(context, std::move(make), std::move(done));
        };
        if (m_state->running) {
            // std::function copies; the run's work may not.
            auto held = std::make_shared<decltype(begin)>(std::move(begin));
            m_state->next = [held] { (*held)(); };
        } else {
            begin();
        }
    }

    // The same where small work is done at once, on this thread, which
    // overtakes any run under way.
    template <class Make, class Use>
    void run(bool offThread, Make make, Use use)
    {
        if (offThread) {
            run(std::move(make), std::move(use));
            return;
        }
        forget();
        use(make());
    }

    // A run under way is for an input no longer shown: its result is not
    // used, and one waiting is not started.
    void forget()
    {
        ++m_state->runs;
        m_state->next = {};
    }

private:
    struct State {
        quint64 runs = 0;
        bool running = false;
        bool gone = false;
        std::function<void()> next;
    };

    // Starts the run that waited for this one, if any.
    static void finishRun(const std::shared_ptr<State>& state)
    {
        if (!state->gone && !state->running && state->next) {
            std::function<void()> next = std::exchange(state->next, {});
            next();
        }
    }

    QObject* m_context;
    WorkPool& m_pool;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace pos
