/*
 * Builds the run's SessionController from the database, the clock and two hooks into the
 * terminal's state.
 */
#include "features/auth/session_controller_provider.h"

#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "features/gate/gate_providers.h"
#include "features/gate/terminal_status.h"
#include "utils/clock.h"

namespace pos {

const Provider<SessionController> sessionControllerProvider{
    "sessionControllerProvider",
    [](ProviderContainer& c) {
        std::shared_ptr<AppDb> db = c.read(dbProvider);
        LoginHooks hooks;
        // Both hooks keep the container by reference, so it must outlive the controller;
        // revocation is looked up anew at each call.
        hooks.checkStatus = [&c]() -> QCoro::Task<void> { co_await checkTerminalStatus(c, kLoginStatusWait); };
        hooks.revoked = [&c] { return c.read(deviceControllerProvider)->isRevoked(); };
        return std::make_shared<SessionController>(*db, *c.read(clockProvider), hooks);
    },
};

} // namespace pos
