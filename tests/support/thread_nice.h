#pragma once

// The nice value of the calling thread, where threads have their own (Linux):
// to see that bulk work runs below the screen's thread.

#include <QtGlobal>
#include <optional>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace pos::test {

inline std::optional<int> niceOfThisThread()
{
#ifdef Q_OS_LINUX
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(gettid()));
    if (errno == 0) {
        return nice;
    }
#endif
    return std::nullopt;
}

// Whether `worker` runs below `caller`, or as low as a thread can go.
inline bool runsBelow(std::optional<int> worker, std::optional<int> caller)
{
    return worker && caller && (*worker > *caller || *worker == 19);
}

} // namespace pos::test
