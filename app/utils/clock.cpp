#include "utils/clock.h"

namespace pos {

Clock& SystemClock::instance()
{
    static SystemClock clock;
    return clock;
}

} // namespace pos
