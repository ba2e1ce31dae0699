#pragma once

// The processor time this process has used, all its threads together, in
// milliseconds: "answered without doing the work" can be told from the work
// itself on a loaded machine, where the wall clock says nothing.

#include <QtGlobal>
#include <ctime>

namespace pos::test {

inline qint64 processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace pos::test
