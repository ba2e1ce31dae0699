/*
 * Builds the pairing controller from the container's services and gives it two hooks to run after
 * a successful pairing.
 */
#include "features/pairing/pairing_providers.h"

#include "core/api/device_reporter_provider.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "core/storage/secure_store_provider.h"
#include "features/branding/branding_providers.h"
#include "features/gate/backend_provider.h"
#include "features/gate/gate_providers.h"
#include "utils/clock.h"

namespace pos {

const Provider<PairingController> pairingControllerProvider{
    "pairingControllerProvider",
    [](ProviderContainer& c) {
        auto [db, store, api, reporter] = c.readAll(dbProvider, secureStoreProvider, backendProvider, deviceReporterProvider);
        // Looked up when a pairing finishes, so neither is made before.
        PairingController::Hooks hooks;
        // The hooks hold the container by reference, so it has to outlive the controller.
        hooks.refreshLogo = [&c]() -> QCoro::Task<void> {
            // The local pointer keeps the cache alive until its refresh has finished.
            std::shared_ptr<BrandLogoCache> cache = c.read(brandLogoCacheProvider);
            co_await cache->refresh();
        };
        hooks.acknowledge = [&c] { c.read(deviceControllerProvider)->acknowledge(); };
        // The controller stores plain references, so these services must live on after the local
        // pointers are gone.
        return std::make_shared<PairingController>(*db, *store, *api, *reporter, *c.read(clockProvider), hooks);
    },
};

} // namespace pos
