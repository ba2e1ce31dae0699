#include "features/gate/backend_provider.h"

#include "core/api/device_reporter_provider.h"
#include "core/providers/clock_provider.h"
#include "core/storage/secure_store_provider.h"
#include "features/gate/device_controller.h"
#include "features/gate/gate_providers.h"

namespace pos {

AuthCallbacks deviceCallbacks(ProviderContainer& container)
{
    AuthCallbacks callbacks;
    callbacks.onBlocked = [&container](QString code) -> QCoro::Task<void> {
        container.read(deviceControllerProvider)->block(code);
        co_return;
    };
    callbacks.onRevoked = [&container]() -> QCoro::Task<void> {
        std::shared_ptr<DeviceController> device = container.read(deviceControllerProvider);
        co_await device->lockDevice();
    };
    callbacks.onSessionExpired = [&container]() -> QCoro::Task<void> {
        std::shared_ptr<DeviceController> device = container.read(deviceControllerProvider);
        co_await device->expireSession();
    };
    return callbacks;
}

const Provider<BackendApi> backendProvider{
    "backendProvider",
    [](ProviderContainer& c) -> std::shared_ptr<BackendApi> {
        auto [reporter, store, clock] = c.readAll(deviceReporterProvider, secureStoreProvider, clockProvider);
        // The client keeps references to all three. A request still on its
        // way when the container is disposed may hold the client past them,
        // so the client's owner keeps them alive as long as the client.
        HttpBackendOptions options;
        options.clock = clock.get();
        std::unique_ptr<HttpBackendApi> client = HttpBackendApi::create(deviceCallbacks(c), *reporter, *store, options);
        return std::shared_ptr<BackendApi>(client.release(), [reporter, store, clock](BackendApi* api) { delete api; });
    },
};

} // namespace pos
