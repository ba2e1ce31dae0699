#pragma once

#include "support/test_waits.h"
#include "core/db/app_db.h"
#include "hardware/log/hardware_log.h"
#include "support/await.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <vector>

namespace pos::test {

// The device log's rows, oldest first, once the log has written what it holds.
inline std::vector<HardwareEventRow> loggedRows(HardwareLog& log, AppDb& db)
{
    if (log.isBusy()) {
        QSignalSpy idle(&log, &HardwareLog::idle);
        [&] { QVERIFY(idle.wait(pos::test::kWaitMs)); }();
    }
    auto rows = await(db.hardwareEventsNow());
    std::reverse(rows.begin(), rows.end());
    return rows;
}

} // namespace pos::test
