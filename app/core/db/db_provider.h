#pragma once

#include "core/db/app_db.h"
#include "core/providers/provider_container.h"

namespace pos {

// The one AppDb of the run; closed when the container is disposed.
extern const Provider<AppDb> dbProvider;

} // namespace pos
