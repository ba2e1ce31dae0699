#pragma once

#include "core/db/sql_database.h"
#include "core/providers/provider_container.h"

namespace pos {

// Live counts of pending and rejected uploads for the sync badge, the
// dashboard and the day close. They live for the run. A watch without a
// value yet is still loading; screens show 0 for it.
extern const Provider<QueryWatch<qint64>> pendingCountProvider;
extern const Provider<QueryWatch<qint64>> rejectedCountProvider;
// Returns and exchanges kept until the office answers them.
extern const Provider<QueryWatch<qint64>> keptReturnCountProvider;

} // namespace pos
