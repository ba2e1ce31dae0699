/*
 * Wires the sync loop to the rest of the till and gives the sync log its pages. The loop's factory
 * reads its direct dependencies, fills the hooks with lambdas that look up their targets in the
 * container when called, then builds and starts the controller. Because the hooks hold the
 * container by reference, it must outlive the controller.
 */
#include "features/sync/sync_providers.h"

#include "core/api/base_address.h"
#include "core/api/device_reporter_provider.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/backoffice/kept_bo_writes.h"
#include "features/branding/branding_providers.h"
#include "features/gate/backend_provider.h"
#include "features/gate/gate_providers.h"
#include "features/gate/terminal_status.h"
#include "features/release/release_providers.h"
#include "features/returns/return_taker.h"
#include "utils/clock.h"

namespace pos {

const Provider<Connectivity> connectivityProvider{
    "connectivityProvider",
    [](ProviderContainer&) { return std::shared_ptr<Connectivity>(Connectivity::platform()); },
};

const Provider<SyncController> syncControllerProvider{
    "syncControllerProvider",
    [](ProviderContainer& c) {
        auto [db, api, reporter, connectivity]
            = c.readAll(dbProvider, backendProvider, deviceReporterProvider, connectivityProvider);
        // The others live for the run and are looked up when a cycle needs
        // them, so none of them is made before the sync loop first runs.
        SyncHooks hooks;
        hooks.refreshLogo = [&c]() -> QCoro::Task<void> {
            // The local shared pointer lives in the coroutine's frame, so the cache stays alive
            // until refresh() has finished, even if the container lets go of it meanwhile. The
            // release, returns and office hooks hold their objects the same way.
            std::shared_ptr<BrandLogoCache> cache = c.read(brandLogoCacheProvider);
            co_await cache->refresh();
        };
        hooks.checkRelease = [&c]() -> QCoro::Task<void> {
            std::shared_ptr<ReleaseController> release = c.read(releaseProvider);
            co_await release->check(false);
        };
        hooks.signedInCashier = [&c]() -> std::optional<QString> {
            const auto& session = c.read(sessionControllerProvider)->state().session;
            return session ? std::optional(session->cashierId) : std::nullopt;
        };
        hooks.logout = [&c] { c.read(sessionControllerProvider)->logout(); };
        hooks.clearBlock = [&c] { c.read(deviceControllerProvider)->clearBlock(); };
        hooks.checkStatus = [&c]() -> QCoro::Task<void> { co_await checkTerminalStatus(c, kTimerStatusWait); };
        hooks.settleReturns = [&c]() -> QCoro::Task<void> {
            std::shared_ptr<ReturnTaker> taker = c.read(returnTakerProvider);
            co_await taker->settleKept();
        };
        hooks.settleOfficeWrites = [&c]() -> QCoro::Task<void> {
            std::shared_ptr<KeptBoWrites> kept = c.read(keptBoWritesProvider);
            co_await kept->sendKept(c);
        };
        // Read now, before anyone can sign in and open a form: a write an
        // earlier run left unknown then opens its form locked.
        c.read(keptBoWritesProvider);
        // The reporter and the clock go in as plain references, so the controller takes no share
        // in owning them; the database, the backend and the connectivity go in as shared pointers.
        auto controller = std::make_shared<SyncController>(
            db, api, *reporter, *c.read(clockProvider), backendBaseAddress(), hooks, connectivity);
        // Started before it is handed out, so whoever watches the provider gets a loop whose
        // timers already run.
        controller->start();
        return controller;
    },
    true,
};

const ProviderFamily<SyncLogKey, SyncLogNotifier> syncLogProvider{
    "syncLogProvider",
    [](ProviderContainer& c, const SyncLogKey& key) {
        const std::shared_ptr<AppDb> db = c.read(dbProvider);
        // The filter becomes a status and the page number passes through unchanged: the key
        // (waiting, 0) watches page 0 of the pending rows, and (all, 2) watches page 2 with no
        // status given.
        return std::make_shared<SyncLogNotifier>(db->watchSyncLogPage(syncLogStatus(key.first), key.second), db);
    },
};

} // namespace pos
