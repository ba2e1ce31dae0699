// Not built: the database fence reads it and must refuse it.
#include "core/db/tables/users.h"
#include "core/db/db_provider.h"
