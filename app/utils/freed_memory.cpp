#include "utils/freed_memory.h"

#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pos {

void giveBackFreedMemory()
{
#ifdef __GLIBC__
    std::thread([] { malloc_trim(0); }).detach();
#endif
}

} // namespace pos
