#pragma once

#include "core/providers/provider_container.h"
#include "core/storage/secure_store.h"

namespace pos {

// The one secure store of the run, on the OS credential store.
extern const Provider<SecureStore> secureStoreProvider;

} // namespace pos
