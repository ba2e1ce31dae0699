/*
 * Builds the run's database in encrypted form from the secure store and the clock, both read from
 * the container.
 */
#include "core/db/db_provider.h"

#include "core/providers/clock_provider.h"
#include "core/storage/secure_store_provider.h"

namespace pos {

const Provider<AppDb> dbProvider{
    "dbProvider",
    [](ProviderContainer& c) {
        return std::shared_ptr<AppDb>(AppDb::encrypted(c.read(secureStoreProvider), {}, *c.read(clockProvider)));
    },
};

} // namespace pos
