#include "utils/loop_thread.h"

#include <QThread>

namespace pos {

LoopThread::LoopThread(QString name) : m_context(new QObject), m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(name);
    m_context->moveToThread(m_thread.get());
    // Its priority is set once, there, whatever the maker's was.
    QMetaObject::invokeMethod(
        m_context, [] { detail::setThisThreadPriority(ThreadPriority::Normal); }, Qt::QueuedConnection);
    m_thread->start();
}

LoopThread::~LoopThread() { finish(); }

void LoopThread::finish(const std::function<void()>& last)
{
    QObject* context = nullptr;
    {
        QMutexLocker locked(&m_lock);
        context = std::exchange(m_context, nullptr);
    }
    if (!context) {
        return;
    }
    if (last) {
        QMetaObject::invokeMethod(context, last, Qt::BlockingQueuedConnection);
    }
    // Deleted there as the thread ends.
    context->deleteLater();
    m_thread->quit();
    m_thread->wait();
}

} // namespace pos
