#pragma once

#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

namespace pos {

// The catalog with barcodes and stock, its lookups and its refresh.
// Part of AppDb; every operation runs on the database worker.
class CatalogStore {
public:

protected:
    CatalogStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) {}

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
