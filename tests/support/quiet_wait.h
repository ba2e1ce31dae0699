#pragma once

// Waits, within the one limit, for what another thread makes true, and runs
// no events meanwhile: for a test that proves something ends off this
// thread, where running events would let this thread do it.

#include "support/test_waits.h"

#include <QDeadlineTimer>
#include <QThread>

namespace pos::test {

template <class Condition>
bool waitWithoutEvents(Condition done)
{
    const QDeadlineTimer limit(kWaitMs);
    while (!done() && !limit.hasExpired()) {
        QThread::yieldCurrentThread();
    }
    return done();
}

} // namespace pos::test
