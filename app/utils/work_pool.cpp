#include "utils/work_pool.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <algorithm>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace pos {

namespace {

// Ten steps below: about a tenth of the processor's share against a thread
// of normal priority, and all of it when that thread is idle.
constexpr int kLowNiceSteps = 10;

// VANTREL_BULK_NICE (0 to 19) replaces the ten steps: the tests run bulk
// work at their own priority, so what else the machine runs can slow a
// test's wait but never starve it.
int lowNiceSteps()
{
    static const int steps = [] {
        bool ok = false;
        const int asked = qEnvironmentVariableIntValue("VANTREL_BULK_NICE", &ok);
        return ok && asked >= 0 && asked <= 19 ? asked : kLowNiceSteps;
    }();
    return steps;
}

// The pool whose thread this is; a pool's threads serve it alone.
thread_local const WorkPool* tl_pool = nullptr;

int idealThreads() { return std::max(2, QThread::idealThreadCount()); }

} // namespace

TimeLimitException::TimeLimitException(std::chrono::milliseconds limit) :
    std::runtime_error(QStringLiteral("No answer within %1 ms").arg(limit.count()).toStdString())
{
}

namespace detail {

class ReadyCall::Posted final : public QEvent {
public:
    explicit Posted(std::function<void()> call) : QEvent(type()), call(std::move(call)) { }

    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }

    std::function<void()> call;
};

ReadyCall::ReadyCall(std::function<void()> call, QObject* parent, std::shared_ptr<CallGate> gate) :
    QObject(parent), m_posted(std::make_unique<Posted>(std::move(call))), m_gate(std::move(gate))
{
    if (m_gate) {
        m_gate->call = this;
    }
}

ReadyCall::~ReadyCall()
{
    if (m_gate) {
        QMutexLocker locked(&m_gate->lock);
        m_gate->call = nullptr;
    }
}

void ReadyCall::post()
{
    if (m_posted) {
        QCoreApplication::postEvent(this, m_posted.release());
    }
}

bool ReadyCall::event(QEvent* e)
{
    if (e->type() != Posted::type()) {
        return QObject::event(e);
    }
    // Whatever it resumes may let this object go: nothing of it is touched
    // after.
    static_cast<Posted*>(e)->call();
    return true;
}

void Waking::wait(std::coroutine_handle<> waiter)
{
    auto* home = new ReadyCall([self = shared_from_this()] { self->resume(); });
    QMutexLocker locked(&m_lock);
    m_waiter = waiter;
    m_home = home;
}

// The lock is never held while posting: a low-priority waker preempted
// inside it would hold up the waiting thread, which takes it in leave().
void Waking::wake()
{
    ReadyCall* home = nullptr;
    {
        QMutexLocker locked(&m_lock);
        if (m_woken || !m_home) {
            return;
        }
        m_woken = true;
        m_posting = true;
        home = m_home;
    }
    home->post();
    bool left = false;
    {
        QMutexLocker locked(&m_lock);
        m_posting = false;
        left = m_home == nullptr;
    }
    // The frame went while this posted and left the home to go here.
    if (left) {
        home->deleteLater();
    }
}

// On the waiting thread, from the wake's delivery: m_waiter is that
// thread's alone.
void Waking::resume()
{
    if (auto waiter = std::exchange(m_waiter, {})) {
        waiter.resume();
    }
}

void Waking::leave()
{
    ReadyCall* home = nullptr;
    {
        QMutexLocker locked(&m_lock);
        m_waiter = {};
        home = std::exchange(m_home, nullptr);
        if (m_posting) {
            return;
        }
    }
    // It may be delivering the wake that brought the frame here.
    if (home) {
        home->deleteLater();
    }
}

void setThisThreadPriority(ThreadPriority priority)
{
#ifdef Q_OS_LINUX
    // Qt's thread priorities do nothing under Linux's normal scheduling; a
    // thread's own nice value does. Normal is the process's own (its main
    // thread's).
    errno = 0;
    const int base = getpriority(PRIO_PROCESS, id_t(getpid()));
    if (errno != 0) {
        return;
    }
    const int wanted = priority == ThreadPriority::Low ? std::min(base + lowNiceSteps(), 19) : base;
    setpriority(PRIO_PROCESS, id_t(gettid()), wanted);
#else
    QThread::currentThread()->setPriority(priority == ThreadPriority::Low ? QThread::LowPriority : QThread::NormalPriority);
#endif
}

} // namespace detail

WorkPool::WorkPool(QString name, ThreadPriority priority, int maxThreads) : m_name(std::move(name)), m_priority(priority)
{
    m_threads.setMaxThreadCount(maxThreads > 0 ? maxThreads : idealThreads());
}

WorkPool::~WorkPool() { m_threads.waitForDone(); }

WorkPool& WorkPool::interactive()
{
    static WorkPool pool(QStringLiteral("interactive"), ThreadPriority::Normal);
    return pool;
}

WorkPool& WorkPool::bulk()
{
    static WorkPool pool(QStringLiteral("bulk"), ThreadPriority::Low);
    return pool;
}

WorkPool& WorkPool::device()
{
    // As many as calls stuck at once: each holds its thread until the OS
    // lets it go.
    static WorkPool pool(QStringLiteral("device"), ThreadPriority::Normal, 256);
    return pool;
}

void WorkPool::startRunnable(std::function<void()> run, int order)
{
    // A new thread starts at its maker's priority, and a lowered thread can
    // never raise another: a normal pool's threads are made from the screen's
    // thread when a low one asks.
    if (m_priority == ThreadPriority::Normal && tl_pool && tl_pool->priority() == ThreadPriority::Low
        && QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this, run = std::move(run), order] { m_threads.start(run, order); },
            Qt::QueuedConnection);
        return;
    }
    m_threads.start(std::move(run), order);
}

void WorkPool::settleThisThread()
{
    if (tl_pool == this) {
        return;
    }
    tl_pool = this;
    QThread::currentThread()->setObjectName(m_name);
    detail::setThisThreadPriority(m_priority);
}

} // namespace pos
