#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <type_traits>
#include <utility>

namespace pos {

// Work a screen prepares from its newest input: small work is done at
// once, large work on a worker, and its result is used on the screen's
// thread only when no newer input came meanwhile. Results stop with the
// owner.
class LatestOnWorker {
public:
    explicit LatestOnWorker(QObject* owner) : m_owner(owner) { }

    template <class Make, class Use>
    void run(bool onWorker, Make make, Use use)
    {
        using Result = std::invoke_result_t<Make&>;
        const quint64 run = ++m_runs;
        if (!onWorker) {
            use(make());
            return;
        }
        auto* watcher = new QFutureWatcher<Result>(m_owner);
        QObject::connect(watcher, &QFutureWatcherBase::finished, m_owner, [this, watcher, run, use = std::move(use)]() mutable {
            watcher->deleteLater();
            if (run == m_runs) {
                use(watcher->result());
            }
        });
        QFuture<Result> future = QtConcurrent::run(std::move(make));
        watcher->setFuture(future);
    }

private:
    QObject* m_owner;
    quint64 m_runs = 0;
};

} // namespace pos
