#pragma once

#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

namespace pos {

// The upload queue: what is pending, what the backend answered, and the sync log.
// Part of AppDb; every operation runs on the database worker.
class OutboxStore {
public:

protected:
    OutboxStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) {}

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
