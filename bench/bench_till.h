#pragma once

// The till as the page benchmarks run it: one provider container over the
// database and a backend, the sync loop made but not started, and the
// screens shown offscreen at 1366x768 one at a time, as the shell swaps
// them.

#include "bench_support.h"
#include "screen_watch.h"
#include "shell_window.h"
#include "core/api/backend_api.h"
#include "core/api/http_backend_api.h"
#include "core/api/device_reporter.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/provider_container.h"
#include "core/storage/secure_store.h"
#include "core/storage/secure_store_provider.h"
#include "features/cart/cart_providers.h"
#include "features/gate/backend_provider.h"
#include "features/sync/sync_controller.h"
#include "features/sync/sync_providers.h"
#include "hardware/scanner/scanner_prompted.h"
#include "pages/billing/billing_page.h"
#include "utils/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>

namespace pos::bench {

// A device report that costs nothing.
class EmptyReporter final : public DeviceReporter {
public:
    QCoro::Task<Json> collect() override
    {
        Json empty = Json::object();
        co_return empty;
    }
};

// Offers the till's own objects to `container`; `sync` is the loop the
// shell would run (made, not started).
inline void offerTill(ProviderContainer& container, std::shared_ptr<SecureStore> store, std::shared_ptr<AppDb> db,
    std::shared_ptr<BackendApi> api, std::shared_ptr<SyncController> sync)
{
    container.overrideWith(secureStoreProvider, std::move(store));
    container.overrideWith(dbProvider, std::move(db));
    container.overrideWith(backendProvider, std::move(api));
    container.overrideWith(syncControllerProvider, std::move(sync));
    // No scanner check pops up over the benchmark.
    container.read(scannerPromptedProvider)->mark();
}

// The till over an office that never answers (nothing listens at the
// address), so the pages show the till's own figures; `reporter` must
// outlive the container.
inline void offerOfflineTill(
    ProviderContainer& container, std::shared_ptr<SecureStore> store, std::shared_ptr<AppDb> db, DeviceReporter& reporter)
{
    const QString unreachable = QStringLiteral("http://127.0.0.1:9");
    HttpBackendOptions options;
    options.baseUrl = unreachable + QStringLiteral("/api/v1");
    std::shared_ptr<BackendApi> api = HttpBackendApi::create({}, reporter, *store, options);
    auto sync = std::make_shared<SyncController>(db, api, reporter, SystemClock::instance(), unreachable);
    offerTill(container, std::move(store), std::move(db), std::move(api), std::move(sync));
}

// Runs the event loop until `done` holds or `limitMs` passes; whether it held.
inline bool runUntil(const std::function<bool()>& done, qint64 limitMs = 300000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        // What a running loop does and processEvents outside one does not:
        // objects let go of with deleteLater() go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Runs the event loop for `ms` milliseconds.
inline void runFor(qint64 ms)
{
    QElapsedTimer t;
    t.start();
    runUntil([&] { return t.elapsed() >= ms; }, ms + 1000);
}

// A page made as the shell makes it, offscreen at 1366x768.
inline std::unique_ptr<QWidget> showPage(QWidget* page)
{
    std::unique_ptr<QWidget> owned(page);
    owned->resize(1366, 768);
    owned->show();
    return owned;
}

// The billing page shown until its cart card holds the whole catalog.
inline std::unique_ptr<QWidget> showBilling(ProviderContainer& container, qsizetype items)
{
    std::unique_ptr<QWidget> page = showPage(new BillingPage(container));
    const auto loaded = [&] {
        const auto& entries = container.read(catalogEntriesProvider)->state().value;
        return entries && entries->size() == items;
    };
    if (!runUntil(loaded)) {
        return nullptr;
    }
    return page;
}

} // namespace pos::bench
