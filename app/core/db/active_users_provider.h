#pragma once

#include "core/db/tables/users.h"
#include "core/db/watch_notifier.h"
#include "core/providers/provider_container.h"

#include <vector>

namespace pos {

// The active cashiers as the login screen and the settings pages follow
// them: loading, a storage error, or the list in name order.
using ActiveUsersNotifier = WatchNotifier<std::vector<AppUser>>;

// Lives for the whole run, watched or not.
extern const Provider<ActiveUsersNotifier> activeUsersProvider;

} // namespace pos
