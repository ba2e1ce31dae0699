#pragma once

// For tests that link fake_backend: the loopback fake backend and a backend
// client wired to it, with the tokens kept in memory.

#include "core/api/device_reporter.h"
#include "core/api/http_backend_api.h"
#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"
#include "core/storage/secure_store.h"
#include "fake_backend/fake_backend.h"
#include "support/fake_clock.h"
#include "support/test_waits.h"

#include <QStringList>
#include <memory>
#include <stdexcept>

namespace pos::test {

// A device report that never changes; counts how often it was asked for.
class FixedDeviceReporter final : public DeviceReporter {
public:
    Json report = {{"app_version", "0.1.0"}, {"app_build", "1"}, {"locale", "en-IN"}};
    int calls = 0;

    QCoro::Task<Json> collect() override
    {
        ++calls;
        Json copy = report;
        co_return copy;
    }
};

class BackendFixture {
public:
    explicit BackendFixture(HttpBackendOptions options = {}) : secrets(std::make_shared<MemorySecretBackend>())
    {
        if (backend.start() <= 0) {
            throw std::runtime_error("the fake backend could not listen on a loopback port");
        }
        store = std::make_unique<SecureStore>(secrets, clock);
        AuthCallbacks callbacks;
        callbacks.onRevoked = [this]() -> QCoro::Task<void> {
            ++revoked;
            co_return;
        };
        callbacks.onSessionExpired = [this]() -> QCoro::Task<void> {
            ++sessionExpired;
            co_return;
        };
        callbacks.onBlocked = [this](QString code) -> QCoro::Task<void> {
            blocked.append(code);
            co_return;
        };
        if (options.baseUrl.isEmpty()) {
            options.baseUrl = QString::fromStdString(backend.baseUrl());
        }
        options.clock = &clock;
        // The client's limits run on this clock, which tests move for their
        // own ends (expiry, retries) while answers may be on their way: out
        // of reach of any such step. A test of the limits sets its own.
        const HttpBackendOptions defaults;
        if (options.receiveTimeout == defaults.receiveTimeout) {
            options.receiveTimeout = std::chrono::hours(24);
        }
        if (options.connectTimeout == defaults.connectTimeout) {
            options.connectTimeout = std::chrono::hours(24);
        }
        api = HttpBackendApi::create(std::move(callbacks), reporter, *store, options);
    }

    // Pairs the backend's terminal with this till and stores the tokens, as
    // a finished pairing would.
    fakebackend::TokenGrant signIn(const QString& installId = QStringLiteral("install-1"))
    {
        const auto grant = backend.issueTokens(fakebackend::FakeBackend::kTerminalId, installId.toStdString());
        secrets->entries.insert(SecureStore::kAccessToken, QString::fromStdString(grant.accessToken));
        secrets->entries.insert(SecureStore::kRefreshToken, QString::fromStdString(grant.refreshToken));
        secrets->entries.insert(SecureStore::kAccessExpiresAt, SecureStore::formatExpiry(clock.now().addSecs(grant.expiresIn)));
        secrets->entries.insert(SecureStore::kInstallId, installId);
        return grant;
    }

    // Seeds the fake backend's demo business; call it before anything else
    // is done to the backend. Seeding hashes three PINs at the backend's full
    // iterations, most of what a screen test's fixture would cost, so a test
    // program seeds once and each fixture's backend takes a copy.
    void seedDemo()
    {
        static const fakebackend::BackendState demo = [] {
            fakebackend::FakeBackend seeded;
            seeded.seedDemo();
            return seeded.snapshot();
        }();
        backend.update([](fakebackend::BackendState& s) { s = demo; });
    }

    QString storedAccessToken() const { return secrets->entries.value(SecureStore::kAccessToken); }

    // The till's database in `folder`, keyed from this fixture's secure
    // store and on its clock.
    std::shared_ptr<AppDb> openDb(const QString& folder) const { return AppDb::encrypted(sharedStore(), folder, clock); }
    // The store and the client for code that shares ownership; the fixture
    // keeps them alive.
    std::shared_ptr<SecureStore> sharedStore() const
    {
        return std::shared_ptr<SecureStore>(store.get(), [](SecureStore*) {});
    }
    std::shared_ptr<BackendApi> sharedApi() const
    {
        return std::shared_ptr<BackendApi>(api.get(), [](BackendApi*) {});
    }

    fakebackend::FakeBackend backend;
    FakeClock clock;
    std::shared_ptr<MemorySecretBackend> secrets;
    std::unique_ptr<SecureStore> store;
    FixedDeviceReporter reporter;
    int revoked = 0;
    int sessionExpired = 0;
    QStringList blocked;
    std::unique_ptr<HttpBackendApi> api;
};

} // namespace pos::test
