#pragma once

// The till every screen test starts from: the app-wide container of a till
// over a temporary database, an in-memory secure store and the fake backend
// with its demo business; signIn() puts a cashier of the shop at it.

#include "core/api/device_reporter_provider.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/storage/secure_store_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/gate/backend_provider.h"
#include "support/await.h"
#include "support/backend_fixture.h"
#include "support/shop_data.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace pos::test {

// SQLCipher stretches the database key at its full iterations for each
// connection, two per till: most of what opening a till's database costs.
// A screen test's tills keep their files to themselves, so this program's
// keys are stretched less; the encryption is the same.
inline void stretchTestDatabaseKeysLess()
{
    static const bool done = [] {
        sqlite3* db = nullptr;
        if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
            sqlite3_exec(db, "PRAGMA cipher_default_kdf_iter = 1000;", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
        return true;
    }();
    (void)done;
}

class TillFixture {
public:
    TillFixture()
    {
        stretchTestDatabaseKeysLess();
        fx.seedDemo();
        // The sync loop and the release check read these; both stay on
        // this machine.
        qputenv("VANTREL_API_BASE", QByteArray::fromStdString(fx.backend.baseUrl()));
        qputenv("VANTREL_RELEASE_MANIFEST", QByteArray::fromStdString(fx.backend.urlFor("/release/latest.json")));
        store = fx.sharedStore();
        container.overrideWith(secureStoreProvider, store);
        container.overrideWith(dbProvider, std::shared_ptr<AppDb>(AppDb::encrypted(store, dir.path())));
        container.overrideWith(deviceReporterProvider, std::shared_ptr<DeviceReporter>(&fx.reporter, [](DeviceReporter*) {}));
        HttpBackendOptions options;
        options.baseUrl = QString::fromStdString(fx.backend.baseUrl());
        // A request still on its way when a test ends may hold the client
        // past the container; the client then keeps the store, reporter and
        // backend it refers to.
        std::unique_ptr<HttpBackendApi> client = HttpBackendApi::create(deviceCallbacks(container), fx.reporter, *fx.store, options);
        container.overrideWith(
            backendProvider, std::shared_ptr<BackendApi>(client.release(), [kept = fxOwner](BackendApi* api) { delete api; }));
    }
    ~TillFixture() { container.dispose(); }

    // Stores the cashier as the only one and signs them in with the shop's
    // PIN through the container's session controller.
    LoginResult signIn(const ServerCashier& cashier)
    {
        const std::shared_ptr<AppDb> db = container.read(dbProvider);
        await(db->replaceCashiers({cashier}));
        return await(container.read(sessionControllerProvider)->login(cashier.id, shop::kPin));
    }

    QTemporaryDir dir;
    std::shared_ptr<BackendFixture> fxOwner = std::make_shared<BackendFixture>();
    BackendFixture& fx = *fxOwner;
    std::shared_ptr<SecureStore> store;
    ProviderContainer container;
};

// Finds a part of a screen by object name, failing the test when missing.
template <class W = QWidget>
W* part(QWidget* root, const QString& name)
{
    W* found = root->findChild<W*>(name);
    if (!found) {
        qWarning("no part named %s", qPrintable(name));
    }
    return found;
}

} // namespace pos::test
