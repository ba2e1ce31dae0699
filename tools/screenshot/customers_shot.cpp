/*
 * Renders the customers page against a fake backend it starts itself, saves the picture as a PNG
 * and returns 0 on success or 1 on failure. The entry function starts a coroutine inside the
 * application's event loop. The coroutine seeds the backend, puts freshly issued tokens in an
 * in-memory secret store, so the page opens as a signed-in till, and then shows and grabs the
 * page. The wait before the grab is an awaited timer, because the loop has to keep running while
 * the page loads.
 */
#include "customers_shot.h"

#include "core/api/device_reporter.h"
#include "core/api/http_backend_api.h"
#include "core/providers/provider_container.h"
#include "core/storage/memory_secret_backend.h"
#include "core/storage/secure_store.h"
#include "fake_backend/fake_backend.h"
#include "features/gate/backend_provider.h"
#include "pages/customers/customers_page.h"
#include "theme/app_theme.h"
#include "utils/clock.h"

#include <QApplication>
#include <QCoroTimer>
#include <QTextStream>
#include <QTimer>

namespace pos {

namespace {

class CustomersShotReporter final : public DeviceReporter {
public:
    QCoro::Task<Json> collect() override
    {
        Json report = {{"app_version", "screenshot"}, {"app_build", "0"}, {"locale", "en-IN"}};
        co_return report;
    }
};

// Takes its arguments by value, so the coroutine owns copies that last across its suspensions.
QCoro::Task<int> renderCustomers(QSize size, PosBranding branding, QString output)
{
    QTextStream err(stderr);
    fakebackend::FakeBackend backend;
    if (backend.start() <= 0) {
        err << "The demo backend could not listen on a loopback port.\n";
        co_return 1;
    }
    backend.seedDemo();
    const Clock& clock = SystemClock::instance();
    auto secrets = std::make_shared<MemorySecretBackend>();
    const auto grant = backend.issueTokens(fakebackend::FakeBackend::kTerminalId, "install-screenshot");
    secrets->entries.insert(SecureStore::kAccessToken, QString::fromStdString(grant.accessToken));
    secrets->entries.insert(SecureStore::kRefreshToken, QString::fromStdString(grant.refreshToken));
    // Turns the lifetime in seconds into a moment on the same clock that the store is given.
    secrets->entries.insert(SecureStore::kAccessExpiresAt, SecureStore::formatExpiry(clock.now().addSecs(grant.expiresIn)));
    secrets->entries.insert(SecureStore::kInstallId, QStringLiteral("install-screenshot"));
    SecureStore store(secrets, clock);
    CustomersShotReporter reporter;
    HttpBackendOptions options;
    options.baseUrl = QString::fromStdString(backend.baseUrl());

    int code = 0;
    {
        ProviderContainer container;
        std::shared_ptr<BackendApi> api(HttpBackendApi::create({}, reporter, store, options));
        container.overrideWith(backendProvider, api);
        AppTheme::build(BrandColors::from(branding)).apply(*qApp);
        {
            // The page is built on the container, so this scope destroys it before the container
            // is disposed.
            CustomersPage page(container);
            page.resize(size);
            page.show();
            QTimer settle;
            settle.start(std::chrono::milliseconds(1200));
            co_await qCoro(settle).waitForTimeout();
            if (!page.grab().save(output, "PNG")) {
                err << "Could not write " << output << '\n';
                code = 1;
            } else {
                QTextStream(stdout) << output << '\n';
            }
        }
        container.dispose();
    }
    co_return code;
}

} // namespace

int renderCustomersShot(QSize size, const PosBranding& branding, const QString& output)
{
    int code = 1;
    bool done = false;
    // The captures live in the lambda object and not in the coroutine, so run must stay alive
    // until exec() returns.
    const auto run = [&]() -> QCoro::Task<void> {
        QCoro::Task<int> rendering = renderCustomers(size, branding, output);
        code = co_await rendering;
        done = true;
        QCoreApplication::quit();
    };
    QCoro::Task<void> task;
    // Started from within the loop, because a quit() issued before exec() would have no effect.
    QTimer::singleShot(0, qApp, [&] { task = run(); });
    QApplication::exec();
    return done ? code : 1;
}

} // namespace pos
