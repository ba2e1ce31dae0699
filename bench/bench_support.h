#pragma once

#include "memory_report.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCoroTask>
#include <QFile>
#include <QTimer>
#include <QStringList>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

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

// A set of timings: the middle, the quartiles, the 99th percentile and the
// slowest. Under load a timing falls in two groups, the work alone and the
// work behind one of the load's time slices; a median near the gap between
// them moves from run to run, and the quartiles show where it lies.
struct Spread {
    double median;
    double p99;
    double max;
    double lowerQuartile;
    double upperQuartile;
};

inline Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return {values[n / 2], values[std::min(n - 1, n * 99 / 100)], values.back(), values[n / 4], values[n * 3 / 4]};
}

// How many results the billing search shows within `w`.
inline int visibleCartResults(QWidget* w)
{
    int n = 0;
    for (QPushButton* b : w->findChildren<QPushButton*>(QStringLiteral("cartResult"))) {
        n += b->isVisibleTo(w) ? 1 : 0;
    }
    return n;
}

// Screens drawn offscreen unless the caller chose a platform: a bench draws
// them, but none needs to be shown. Before the application is made.
inline void offscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// A key pressed and released on `target`, as the keyboard sends it.
inline void pressKey(QObject* target, int key, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &up);
}

} // namespace pos::bench
