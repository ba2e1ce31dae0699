#pragma once

#include "utils/work_pool.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QThread;

namespace pos {

// A named thread with an event loop of its own, at normal priority, for
// objects that must live on one thread and hear their signals there (a
// network manager and its replies). Jobs run in the order they are posted.
class LoopThread {
public:
    explicit LoopThread(QString name);
    // Ends the thread; jobs posted after it began to go are dropped.
    ~LoopThread();
    LoopThread(const LoopThread&) = delete;
    LoopThread& operator=(const LoopThread&) = delete;

    // Runs `job` on the thread, from any thread, unless it is going.
    template <class F>
    void post(F job)
    {
        QMutexLocker locked(&m_lock);
        if (m_context) {
            QMetaObject::invokeMethod(m_context, std::move(job), Qt::QueuedConnection);
        }
    }

    // Runs `last` on the thread after what was posted before, waits for it,
    // and ends the thread. Never from the thread itself.
    void finish(const std::function<void()>& last = {});

private:
    QMutex m_lock;
    QObject* m_context = nullptr; // lives on the thread; null once it is going
    std::unique_ptr<QThread> m_thread;
};

} // namespace pos
