#pragma once

#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

namespace pos {

// The terminal row as a whole: watched, read, written at pairing and after each sync.
// Part of AppDb; every operation runs on the database worker.
class TerminalConfigStore {
public:

protected:
    TerminalConfigStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) {}

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
