/*
 * Wires SecureStore to the keychain backend and to the container's clock, which the store keeps
 * only by reference.
 */
#include "core/storage/secure_store_provider.h"

#include "core/providers/clock_provider.h"
#include "core/storage/keychain_secret_backend.h"

namespace pos {

const Provider<SecureStore> secureStoreProvider{
    "secureStoreProvider",
    [](ProviderContainer& c) {
        return std::make_shared<SecureStore>(std::make_shared<KeychainSecretBackend>(), *c.read(clockProvider));
    },
};

} // namespace pos
