#pragma once

// For tests of the server-read providers: a till over the fake backend
// whose container runs on the fixture's fake clock, with the requests the
// backend received at hand.

#include "support/test_waits.h"
#include "core/api/device_reporter_provider.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/db/last_sync_provider.h"
#include "core/providers/clock_provider.h"
#include "core/storage/secure_store_provider.h"
#include "features/gate/backend_provider.h"
#include "support/await.h"
#include "support/backend_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

namespace pos::test {

class OnlineReads {
public:
    OnlineReads()
    {
        fx.seedDemo();
        fx.signIn();
        store = fx.sharedStore();
        container.overrideWith(clockProvider, std::shared_ptr<Clock>(&fx.clock, [](Clock*) {}));
        container.overrideWith(secureStoreProvider, store);
        container.overrideWith(dbProvider, std::shared_ptr<AppDb>(AppDb::encrypted(store, dir.path())));
        container.overrideWith(deviceReporterProvider, std::shared_ptr<DeviceReporter>(&fx.reporter, [](DeviceReporter*) {}));
        // Timeouts on the system clock, so moving the fake one sets off only
        // the retries.
        HttpBackendOptions options;
        options.baseUrl = QString::fromStdString(fx.backend.baseUrl());
        container.overrideWith(backendProvider,
            std::shared_ptr<BackendApi>(HttpBackendApi::create(deviceCallbacks(container), fx.reporter, *fx.store, options)));
    }
    ~OnlineReads() { container.dispose(); }

    // Records a completed sync at `at`, as the sync loop would, and waits
    // until the till has seen it.
    void recordSync(const QDateTime& at)
    {
        const std::shared_ptr<AppDb> db = container.read(dbProvider);
        const TerminalInfo info = await(fx.api->me());
        await(db->saveTerminal(info, QStringLiteral("install-1"), at, at));
        const auto lastSync = container.read(lastSyncAtProvider);
        POS_TRY_VERIFY(lastSync->state() == std::optional<QDateTime>(at));
    }

    int calls(const std::string& path) const { return fx.backend.callCount("GET", path); }

    // The query of the last GET of `path`, as "key=value" in the order sent.
    QStringList lastQuery(const std::string& path) const
    {
        const auto log = fx.backend.requestsTo("GET", path);
        QStringList out;
        if (!log.empty()) {
            for (const auto& [key, value] : log.back().query) {
                out.append(QString::fromStdString(key + "=" + value));
            }
        }
        return out;
    }

    FakeClock& clock() { return fx.clock; }

    QTemporaryDir dir;
    BackendFixture fx;
    std::shared_ptr<SecureStore> store;
    ProviderContainer container;
};

// Follows a notifier as a screen does, so that failed reads are retried.
template <class N>
void follow(N* notifier, QObject* screen)
{
    QObject::connect(notifier, &Notifier::changed, screen, [] {});
}

// Waits until a read has settled: a value or an error, not refreshing.
template <class N>
bool settled(N* notifier)
{
    return !notifier->state().isLoading() && !notifier->state().refreshing;
}

} // namespace pos::test
