#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <optional>

namespace pos::bench {

// Runs a task to completion. A benchmark may block: there is no user to
// keep responsive.
template <class T>
T wait(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> out;
    auto drive = [](QCoro::Task<T>* t, std::optional<T>* o, QEventLoop* l) -> QCoro::Task<void> {
        o->emplace(co_await *t);
        l->quit();
    };
    auto d = drive(&task, &out, &loop);
    if (!out) {
        loop.exec();
    }
    return std::move(*out);
}

inline void waitVoid(QCoro::Task<void> task)
{
    QEventLoop loop;
    bool done = false;
    auto drive = [](QCoro::Task<void>* t, bool* d, QEventLoop* l) -> QCoro::Task<void> {
        co_await *t;
        *d = true;
        l->quit();
    };
    auto d = drive(&task, &done, &loop);
    if (!done) {
        loop.exec();
    }
}

} // namespace pos::bench
