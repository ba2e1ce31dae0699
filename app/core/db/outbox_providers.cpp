/*
 * Offers three live counts, pending, rejected and kept returns, each as a watch opened on the
 * run's one database.
 */
#include "core/db/outbox_providers.h"

#include "core/db/db_provider.h"

namespace pos {

const Provider<QueryWatch<qint64>> pendingCountProvider{
    "pendingCountProvider",
    [](ProviderContainer& c) { return std::shared_ptr<QueryWatch<qint64>>(c.read(dbProvider)->watchPendingCount()); },
};

const Provider<QueryWatch<qint64>> rejectedCountProvider{
    "rejectedCountProvider",
    [](ProviderContainer& c) { return std::shared_ptr<QueryWatch<qint64>>(c.read(dbProvider)->watchRejectedCount()); },
};

// The database gives the watch out as a unique pointer; the shared pointer takes over its
// ownership.
const Provider<QueryWatch<qint64>> keptReturnCountProvider{
    "keptReturnCountProvider",
    [](ProviderContainer& c) { return std::shared_ptr<QueryWatch<qint64>>(c.read(dbProvider)->watchKeptReturnCount()); },
};

} // namespace pos
