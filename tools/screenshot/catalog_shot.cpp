/*
 * Makes the shots of the products and inventory pages from a demo till that is paired with a fake
 * backend, synced and signed in. renderCatalogShot runs the event loop and starts renderCatalog
 * inside it, which sets the till up step by step, shows the main shell and passes it to
 * saveCatalogShot. The shot's name steers the result: it picks the page and may add a filter or a
 * message bar. The set-up order matters, as the sign-in and the pages work on what the sync has
 * stored.
 */
#include "catalog_shot.h"

#include "core/api/device_reporter.h"
#include "core/api/device_reporter_provider.h"
#include "core/api/http_backend_api.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/provider_container.h"
#include "core/storage/memory_secret_backend.h"
#include "core/storage/secure_store.h"
#include "core/storage/secure_store_provider.h"
#include "fake_backend/fake_backend.h"
#include "features/auth/session_controller_provider.h"
#include "features/catalog/catalog_providers.h"
#include "features/gate/backend_provider.h"
#include "features/navigation/app_route.h"
#include "features/sync/sync_providers.h"
#include "hardware/scanner/scanner_prompted.h"
#include "pages/products/product_table_card.h"
#include "pages/products/products_page.h"
#include "shell/main_shell.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/controls/message_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <chrono>

namespace pos {

namespace {

// The report consists of constants, so nothing about the machine that makes the shot reaches the
// demo backend through it.
class CatalogShotReporter final : public DeviceReporter {
public:
    QCoro::Task<Json> collect() override
    {
        Json report = {{"app_version", "screenshot"}, {"app_build", "0"}, {"locale", "en-IN"}};
        co_return report;
    }
};

// Tokens, secret store and saved terminal all take the id from here, so the backend and the till
// speak of the same installation.
constexpr auto kCatalogInstall = "install-screenshot";

// Returns false when the file could not be written, which the caller turns into the exit code.
bool saveCatalogShot(QWidget& window, QWidget* dialog, const QString& output)
{
    QPixmap canvas = window.grab();
    if (dialog) {
        QPainter p(&canvas);
        p.fillRect(canvas.rect(), QColor(15, 23, 42, 90));
        const QPixmap shown = dialog->grab();
        p.drawPixmap((canvas.width() - shown.width()) / 2, (canvas.height() - shown.height()) / 2, shown);
    }
    return canvas.save(output, "PNG");
}

// The parameters are copies, kept in the coroutine's frame, so they remain valid across each
// co_await whatever the caller does with its own. The result is 0 once the PNG is written and 1 on
// failure.
QCoro::Task<int> renderCatalog(QString name, QSize size, PosBranding branding, QString output)
{
    QTextStream err(stderr);
    fakebackend::FakeBackend backend;
    // Zero or less means that nothing is listening, so there is no address to point the till at.
    if (backend.start() <= 0) {
        err << "The demo backend could not listen on a loopback port.\n";
        co_return 1;
    }
    // Has to come before syncNow, as the till's products come from the backend.
    backend.seedDemo();
    // Declared ahead of the container and the database so that it is destroyed after them; its
    // destructor deletes the directory with the database files.
    const QTemporaryDir dir;
    const Clock& clock = SystemClock::instance();
    // These entries are what makes the till count as paired: both tokens, the expiry and the
    // install id. They are inserted before the store is put on top, so it has them from the start.
    auto secrets = std::make_shared<MemorySecretBackend>();
    const auto grant = backend.issueTokens(fakebackend::FakeBackend::kTerminalId, kCatalogInstall);
    secrets->entries.insert(SecureStore::kAccessToken, QString::fromStdString(grant.accessToken));
    secrets->entries.insert(SecureStore::kRefreshToken, QString::fromStdString(grant.refreshToken));
    // Turns a lifetime in seconds into a moment on the clock the store also uses: 3600 seconds
    // granted at 14:00 gives 15:00.
    secrets->entries.insert(SecureStore::kAccessExpiresAt, SecureStore::formatExpiry(clock.now().addSecs(grant.expiresIn)));
    secrets->entries.insert(SecureStore::kInstallId, QString::fromLatin1(kCatalogInstall));
    auto store = std::make_shared<SecureStore>(secrets, clock);
    CatalogShotReporter reporter;

    ProviderContainer container;
    container.overrideWith(secureStoreProvider, store);
    std::shared_ptr<AppDb> db(AppDb::encrypted(store, dir.path()));
    container.overrideWith(dbProvider, db);
    // Ownership stays with the local variable. The empty deleter keeps the last shared pointer
    // from deleting an object in the coroutine's frame.
    container.overrideWith(deviceReporterProvider, std::shared_ptr<DeviceReporter>(&reporter, [](DeviceReporter*) {}));
    HttpBackendOptions options;
    options.baseUrl = QString::fromStdString(backend.baseUrl());
    std::shared_ptr<BackendApi> api(HttpBackendApi::create(deviceCallbacks(container), reporter, *store, options));
    container.overrideWith(backendProvider, api);

    int code = 0;
    try {
        QCoro::Task<TerminalInfo> asking = api->me();
        const TerminalInfo me = co_await asking;
        QCoro::Task<void> saving = db->saveTerminal(me, QString::fromLatin1(kCatalogInstall), clock.now(), clock.now());
        co_await saving;
        auto sync = std::make_shared<SyncController>(db, api, reporter, clock, options.baseUrl);
        container.overrideWith(syncControllerProvider, sync);
        QCoro::Task<void> syncing = sync->syncNow();
        // Waiting for the whole cycle here means the shell is made only after the sync has ended,
        // not while the catalog is still coming in.
        co_await syncing;

        LoginHooks hooks;
        // Completes immediately without a request, so the demo session has no status check to wait
        // for.
        hooks.checkStatus = []() -> QCoro::Task<void> { co_return; };
        auto session = std::make_shared<SessionController>(*db, clock, hooks);
        container.overrideWith(sessionControllerProvider, session);
        QCoro::Task<CashierSync> listing = api->cashiers();
        const CashierSync cashiers = co_await listing;
        QString manager;
        // The loop has no early exit: with two cashiers of this name the later one is taken, and
        // with none the id stays empty.
        for (const ServerCashier& c : cashiers.cashiers) {
            if (c.name == QLatin1String("Asha Rao")) {
                manager = c.id;
            }
        }
        QCoro::Task<LoginResult> signing = session->login(manager, QStringLiteral("123456"));
        const LoginResult signedIn = co_await signing;
        // LoginResult is a variant, and every alternative except LoginOk ends the shot with code
        // 1.
        if (!std::holds_alternative<LoginOk>(signedIn)) {
            err << "The demo cashier could not sign in.\n";
            co_return 1;
        }
        container.read(scannerPromptedProvider)->mark();
        // Only the beginning of the name is compared, so any name starting with "inventory" opens
        // that page and the others open the products page.
        const bool inventory = name.startsWith(QLatin1String("inventory"));
        if (name == QLatin1String("products-filtered")) {
            // The filter is kept in the container and not in the page, so it can be set before the
            // shell exists and the page starts out filtered.
            container.read(productFilterProvider)->setStatus(StockStatus::lowStock);
        }
        container.read(appRouteProvider)->go(inventory ? AppRoute::inventory : AppRoute::products);

        AppTheme::build(BrandColors::from(branding)).apply(*qApp);
        // Lives inside the try block so that it is gone before container.dispose() below takes
        // away what it works on.
        MainShell shell(container, clock);
        shell.resize(size);
        shell.show();
        QTimer settle;
        // The loop keeps running during this wait, so the page can load its rows and repaint;
        // processEvents then handles what is still queued before the grab.
        settle.start(std::chrono::milliseconds(1500));
        co_await qCoro(settle).waitForTimeout();
        QApplication::processEvents();

        QWidget* dialog = nullptr;
        if (name == QLatin1String("products-added")) {
            // The bar with its action, as after "Add to bill".
            MessageBar::showIn(&shell, QStringLiteral("Added India Gate Basmati Rice 1 kg to the bill"),
                MessageAction{QStringLiteral("Open Billing"), [] {}});
        }
        if (dialog) {
            dialog->show();
            QTimer shown;
            shown.start(std::chrono::milliseconds(300));
            co_await qCoro(shown).waitForTimeout();
            QApplication::processEvents();
        }
        if (!saveCatalogShot(shell, dialog, output)) {
            err << "Could not write " << output << '\n';
            code = 1;
        } else {
            // The path is printed only after a successful save, and errors go to stderr, so a
            // script can read stdout as the list of written files.
            QTextStream(stdout) << output << '\n';
        }
    } catch (const std::exception& e) {
        // Exceptions from awaited tasks are rethrown by co_await and end up here, so the container
        // is still disposed of afterwards.
        err << "The demo till could not be set up: " << e.what() << '\n';
        code = 1;
    }
    container.dispose();
    co_return code;
}

} // namespace

// renderCatalog does not check names against this list. A name added here without a matching test
// there gives the plain products page.
QStringList catalogShotNames()
{
    return {QStringLiteral("products"), QStringLiteral("products-added"), QStringLiteral("products-filtered"),
        QStringLiteral("inventory")};
}

// Needs a QApplication whose event loop is not running yet, because it runs the loop itself and
// returns when the shot is finished.
int renderCatalogShot(const QString& name, QSize size, const PosBranding& branding, const QString& output)
{
    int code = 1;
    bool done = false;
    // quit() comes last, after code and done are set, because the caller reads both as soon as
    // exec() returns.
    const auto run = [&]() -> QCoro::Task<void> {
        QCoro::Task<int> rendering = renderCatalog(name, size, branding, output);
        code = co_await rendering;
        done = true;
        QCoreApplication::quit();
    };
    // Held outside the timer callback, which returns at the coroutine's first suspension, long
    // before the shot is complete.
    QCoro::Task<void> task;
    // Starts the work from inside the loop. Started directly, a render that failed at once would
    // call quit() before exec(), where it has no effect, and the program would hang.
    QTimer::singleShot(0, qApp, [&] { task = run(); });
    QApplication::exec();
    return done ? code : 1;
}

} // namespace pos
