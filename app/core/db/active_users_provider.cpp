/*
 * Builds the notifier from the database's watch on active users and hands it the database pointer
 * too.
 */
#include "core/db/active_users_provider.h"

#include "core/db/db_provider.h"

namespace pos {

const Provider<ActiveUsersNotifier> activeUsersProvider{
    "activeUsersProvider",
    [](ProviderContainer& c) {
        const std::shared_ptr<AppDb> db = c.read(dbProvider);
        return std::make_shared<ActiveUsersNotifier>(db->watchActiveUsers(), db);
    },
};

} // namespace pos
