#include "utils/freed_memory.h"

#include "utils/work_pool.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pos {

void setAllocatorPolicy()
{
#ifdef __GLIBC__
    // glibc raises its mmap and trim thresholds to the largest block freed
    // so far (a large catalog's search text is several MB). Past that, large
    // buffers come from the arenas, and a worker's arena keeps that much
    // freed memory at its top, which malloc_trim leaves alone. Fixed
    // thresholds keep large buffers mapped on their own and arena tops
    // trimmed as they free.
    constexpr int kLargeBlock = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    mallopt(M_TRIM_THRESHOLD, kLargeBlock);
    // A worker letting go of a large catalog page parks its hundreds of
    // thousands of small blocks in its arena's fast bins. Any thread that
    // then frees a block of that arena into a large free space sorts them
    // all first, and when that is the screen's thread (a reply's buffer, a
    // result handed over) it freezes for a frame or two. Only the smallest
    // blocks, the most reused, are kept fast.
    constexpr int kFastBlock = 48;
    mallopt(M_MXFAST, kFastBlock);
#endif
}

void giveBackFreedMemory()
{
#ifdef __GLIBC__
    // Trimming a large heap takes tens of milliseconds, off the screen's
    // thread. Not at low priority: it holds each arena's lock in turn, and a
    // preempted low-priority holder would stall every thread that allocates
    // there, the screen's among them, for as long as the machine is busy.
    WorkPool::interactive().start([] { malloc_trim(0); });
#endif
}

} // namespace pos
