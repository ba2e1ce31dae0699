#include "utils/background_priority.h"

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
constexpr int kBackgroundNiceSteps = 10;

} // namespace

void lowerThisThreadPriority()
{
    thread_local bool lowered = false;
    if (lowered) {
        return;
    }
    lowered = true;
#ifdef Q_OS_LINUX
    // Qt's thread priorities do nothing under Linux's normal scheduling; a
    // thread's own nice value does.
    const pid_t self = gettid();
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, id_t(self));
    if (errno == 0) {
        setpriority(PRIO_PROCESS, id_t(self), std::min(current + kBackgroundNiceSteps, 19));
    }
#else
    QThread::currentThread()->setPriority(QThread::LowPriority);
#endif
}

} // namespace pos
