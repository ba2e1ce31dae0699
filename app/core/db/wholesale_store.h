#pragma once

#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

namespace pos {

// Business accounts and price lists, their refresh and lookups.
// Part of AppDb; every operation runs on the database worker.
class WholesaleStore {
public:

protected:
    WholesaleStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) {}

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
