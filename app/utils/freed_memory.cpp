#include "utils/freed_memory.h"

#include "utils/background_priority.h"

#include <mutex>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pos {

void giveBackFreedMemory()
{
#ifdef __GLIBC__
    // glibc raises its mmap and trim thresholds to the largest block freed
    // so far (a large catalog's search text is several MB). Past that, large
    // buffers come from the arenas, and a worker's arena keeps that much
    // freed memory at its top, which malloc_trim leaves alone: some 15 MB
    // held at idle and again beside the next sync. Fixed thresholds keep
    // large buffers mapped on their own and arena tops trimmed as they free.
    static std::once_flag fixed;
    std::call_once(fixed, [] {
        constexpr int kLargeBlock = 256 * 1024;
        mallopt(M_MMAP_THRESHOLD, kLargeBlock);
        mallopt(M_TRIM_THRESHOLD, kLargeBlock);
    });
    // Trimming a large heap takes tens of milliseconds; started from the
    // screen's thread it would run at the screen's priority beside it.
    std::thread([] {
        lowerThisThreadPriority();
        malloc_trim(0);
    }).detach();
#endif
}

} // namespace pos
