#pragma once

#include "memory_report.h"

#include <QByteArray>
#include <QCoroTask>
#include <QFile>
#include <QTimer>
#include <QStringList>
#include <QEventLoop>
#include <exception>
#include <optional>

namespace pos::bench {

// Runs a task to completion and rethrows its failure. A benchmark may
// block: there is no user to keep responsive.
template <class T>
T wait(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> out;
    std::exception_ptr error;
    auto drive = [](QCoro::Task<T>* t, std::optional<T>* o, std::exception_ptr* e, QEventLoop* l) -> QCoro::Task<void> {
        try {
            o->emplace(co_await *t);
        } catch (...) {
            *e = std::current_exception();
        }
        l->quit();
    };
    auto d = drive(&task, &out, &error, &loop);
    if (!out && !error) {
        loop.exec();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*out);
}

inline void waitVoid(QCoro::Task<void> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    auto drive = [](QCoro::Task<void>* t, bool* d, std::exception_ptr* e, QEventLoop* l) -> QCoro::Task<void> {
        try {
            co_await *t;
        } catch (...) {
            *e = std::current_exception();
        }
        *d = true;
        l->quit();
    };
    auto d = drive(&task, &done, &error, &loop);
    if (!done) {
        loop.exec();
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

// Runs the screen's thread's loop for `ms`, as a till idles between events.
inline void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The number after `name` on the command line, else `fallback`.
inline int intArg(const QStringList& args, const QString& name, int fallback)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

} // namespace pos::bench
