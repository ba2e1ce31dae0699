#pragma once

#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

namespace pos {

// The device log, kept for 30 days.
// Part of AppDb; every operation runs on the database worker.
class DeviceLogStore {
public:

protected:
    DeviceLogStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) {}

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
