#include "features/gate/gate_providers.h"

#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "core/storage/secure_store_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/gate/backend_provider.h"
#include "utils/clock.h"

#include <QTimer>

namespace pos {

const Provider<HandoverController> handoverProvider{
    "handoverProvider",
    [](ProviderContainer& c) {
        auto [db, store, api, clock] = c.readAll(dbProvider, secureStoreProvider, backendProvider, clockProvider);
        // The container disposes this before what it was built from.
        return std::make_shared<HandoverController>(*db, *store, *api, *clock);
    },
};

const Provider<DeviceController> deviceControllerProvider{
    "deviceControllerProvider",
    [](ProviderContainer& c) {
        auto [db, store, handover] = c.readAll(dbProvider, secureStoreProvider, handoverProvider);
        // The session controller asks this one whether the till is revoked,
        // so it is looked up only when a cashier must be signed out.
        const auto logout = [&c] { c.read(sessionControllerProvider)->logout(); };
        auto device = std::make_shared<DeviceController>(*store, *db, *handover, logout);
        DeviceController* raw = device.get();
        QTimer::singleShot(0, raw, [raw] { raw->restore(); });
        return device;
    },
};

} // namespace pos
