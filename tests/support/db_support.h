#pragma once

#include "core/db/sql_database.h"
#include "support/await.h"

namespace pos::test {

// Runs a worker job to completion from a test; the job is a named
// parameter here, as the layer requires.
template <class F>
auto runNow(SqlDatabase& db, F fn)
{
    return await(db.run(fn));
}

template <class F>
auto transactNow(SqlDatabase& db, F fn)
{
    return await(db.transaction(fn));
}

} // namespace pos::test
