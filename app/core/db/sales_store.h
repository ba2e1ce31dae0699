#pragma once

#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

namespace pos {

// Saving sales, looking them up, and invoice numbers.
// Part of AppDb; every operation runs on the database worker.
class SalesStore {
public:

protected:
    SalesStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) {}

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
