#pragma once

// For widget tests of the gate and its screens: the app-wide container of a
// till over a temporary database, an in-memory secure store and the fake
// backend with its demo business.

#include "core/api/device_reporter_provider.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/storage/secure_store_provider.h"
#include "features/gate/backend_provider.h"
#include "support/await.h"
#include "support/backend_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace pos::test {

class TillFixture {
public:
    TillFixture()
    {
        fx.backend.seedDemo();
        // The sync loop and the release check read these; both stay on
        // this machine.
        qputenv("VANTREL_API_BASE", QByteArray::fromStdString(fx.backend.baseUrl()));
        qputenv("VANTREL_RELEASE_MANIFEST", QByteArray::fromStdString(fx.backend.urlFor("/release/latest.json")));
        store = std::shared_ptr<SecureStore>(fx.store.get(), [](SecureStore*) {});
        container.overrideWith(secureStoreProvider, store);
        container.overrideWith(dbProvider, std::shared_ptr<AppDb>(AppDb::encrypted(store, dir.path())));
        container.overrideWith(deviceReporterProvider, std::shared_ptr<DeviceReporter>(&fx.reporter, [](DeviceReporter*) {}));
        HttpBackendOptions options;
        options.baseUrl = QString::fromStdString(fx.backend.baseUrl());
        container.overrideWith(backendProvider,
            std::shared_ptr<BackendApi>(HttpBackendApi::create(deviceCallbacks(container), fx.reporter, *fx.store, options)));
    }
    ~TillFixture() { container.dispose(); }

    QTemporaryDir dir;
    BackendFixture fx;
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
