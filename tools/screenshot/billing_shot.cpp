/*
 * Sets up a whole demo till around a fake backend on a loopback port and grabs its main shell into
 * a PNG. renderBillingShot runs the event loop and starts the render coroutine inside it. render
 * then works in a fixed order: tokens, database, sync, sign-in, cart, shell, picture, since the
 * later stages use what the earlier ones left in the provider container or the database. The
 * caller's hooks cut in at four points: seed before the first sync, prepare before the shell
 * exists, act once it has settled, and dialog while the picture is put together.
 */
#include "billing_shot.h"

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
#include "features/cart/cart_providers.h"
#include "features/gate/backend_provider.h"
#include "features/navigation/app_route.h"
#include "features/sync/sync_providers.h"
#include "hardware/scanner/scanner_prompted.h"
#include "shell/main_shell.h"
#include "theme/app_theme.h"
#include "utils/clock.h"

#include <QApplication>
#include <QCoroTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <chrono>

namespace pos {

namespace {

// The demo's device report: nothing of this machine is sent.
class DemoReporter final : public DeviceReporter {
public:
    QCoro::Task<Json> collect() override
    {
        Json report = {{"app_version", "screenshot"}, {"app_build", "0"}, {"locale", "en-IN"}};
        co_return report;
    }
};

// The same id is used to issue the tokens, as the stored install id and for the saved terminal, so
// change it here and not at one of the uses.
constexpr auto kInstall = "install-screenshot";
// The demo's items, as a cashier might scan them.
const QStringList kLines{QStringLiteral("var_atta_5kg"), QStringLiteral("var_basmati_1kg"), QStringLiteral("var_toor_1kg")};

// The arguments are taken by value because the coroutine suspends many times: copies live in its
// frame, while references to a caller's temporaries could dangle after the first co_await. The
// result is the exit code, 0 once the file is written and 1 otherwise.
QCoro::Task<int> render(QSize size, PosBranding branding, QString output, AppRoute route, BillingShotHooks shotHooks)
{
    QTextStream err(stderr);
    fakebackend::FakeBackend backend;
    if (backend.start() <= 0) {
        err << "The demo backend could not listen on a loopback port.\n";
        co_return 1;
    }
    backend.seedDemo();
    // Extra data has to be in the backend before syncNow below, which is what carries it into the
    // till's database.
    if (shotHooks.seed) {
        shotHooks.seed(backend);
    }
    // Locals are destroyed in reverse order, so the directory is deleted only after the container
    // and the database pointer declared further down are gone.
    const QTemporaryDir dir;
    const Clock& clock = SystemClock::instance();

    // A paired till: the backend's tokens in an in-memory store.
    auto secrets = std::make_shared<MemorySecretBackend>();
    const auto grant = backend.issueTokens(fakebackend::FakeBackend::kTerminalId, kInstall);
    secrets->entries.insert(SecureStore::kAccessToken, QString::fromStdString(grant.accessToken));
    secrets->entries.insert(SecureStore::kRefreshToken, QString::fromStdString(grant.refreshToken));
    // expiresIn is a lifetime in seconds and the store wants a moment, so it is added to the
    // clock's present time: 900 seconds granted at 10:00 gives 10:15.
    secrets->entries.insert(SecureStore::kAccessExpiresAt, SecureStore::formatExpiry(clock.now().addSecs(grant.expiresIn)));
    secrets->entries.insert(SecureStore::kInstallId, QString::fromLatin1(kInstall));
    auto store = std::make_shared<SecureStore>(secrets, clock);
    DemoReporter reporter;

    ProviderContainer container;
    container.overrideWith(secureStoreProvider, store);
    std::shared_ptr<AppDb> db(AppDb::encrypted(store, dir.path()));
    container.overrideWith(dbProvider, db);
    // The reporter lives in this coroutine's frame, so the shared pointer gets a deleter that does
    // nothing. The default one would call delete on an object that never came from new.
    container.overrideWith(deviceReporterProvider, std::shared_ptr<DeviceReporter>(&reporter, [](DeviceReporter*) {}));
    HttpBackendOptions options;
    options.baseUrl = QString::fromStdString(backend.baseUrl());
    std::shared_ptr<BackendApi> api(HttpBackendApi::create(deviceCallbacks(container), reporter, *store, options));
    container.overrideWith(backendProvider, api);

    int code = 0;
    try {
        // One sync cycle fills the database as on a real till.
        QCoro::Task<TerminalInfo> asking = api->me();
        const TerminalInfo me = co_await asking;
        QCoro::Task<void> saving = db->saveTerminal(me, QString::fromLatin1(kInstall), clock.now(), clock.now());
        co_await saving;
        auto sync = std::make_shared<SyncController>(db, api, reporter, clock, options.baseUrl);
        container.overrideWith(syncControllerProvider, sync);
        QCoro::Task<void> syncing = sync->syncNow();
        co_await syncing;

        LoginHooks hooks;
        // This stub finishes at once and contacts nothing.
        hooks.checkStatus = []() -> QCoro::Task<void> { co_return; };
        auto session = std::make_shared<SessionController>(*db, clock, hooks);
        container.overrideWith(sessionControllerProvider, session);
        QCoro::Task<CashierSync> listing = api->cashiers();
        const CashierSync cashiers = co_await listing;
        // The id is looked up by display name in the backend's list. It stays empty if nobody
        // matches, and the last match wins if the name occurs twice.
        QString manager;
        for (const ServerCashier& c : cashiers.cashiers) {
            if (c.name == QLatin1String("Asha Rao")) {
                manager = c.id;
            }
        }
        QCoro::Task<LoginResult> signing = session->login(manager, QStringLiteral("123456"));
        const LoginResult signedIn = co_await signing;
        if (!std::holds_alternative<LoginOk>(signedIn)) {
            err << "The demo cashier could not sign in.\n";
            co_return 1;
        }

        // The till has been asked about its scanner already.
        container.read(scannerPromptedProvider)->mark();
        const std::shared_ptr<CartController> cart = container.read(cartControllerProvider);
        // Each add is awaited before the next one starts, so the items go in in the order of
        // kLines.
        for (const QString& id : kLines) {
            QCoro::Task<std::optional<CatalogEntry>> adding = cart->addById(id);
            co_await adding;
        }
        container.read(appRouteProvider)->go(route);
        // The cart is filled and the route set by now, so the hook can still change either before
        // the shell reads them.
        if (shotHooks.prepare) {
            shotHooks.prepare(container);
        }

        AppTheme::build(BrandColors::from(branding)).apply(*qApp);
        // The shell works on the container, so it is local to the try block: it is destroyed
        // before container.dispose() below, also when an exception ends the block early.
        MainShell shell(container, clock);
        shell.resize(size);
        shell.show();
        // The page's watched queries answer within moments.
        QTimer settle;
        // Awaiting a timer keeps the event loop turning, which lets queries answer and widgets
        // repaint. A blocking sleep would hold both up.
        settle.start(std::chrono::milliseconds(1200));
        co_await qCoro(settle).waitForTimeout();
        QApplication::processEvents();
        QPixmap canvas = shell.grab();
        if (shotHooks.act) {
            shotHooks.act(shell);
            QTimer acted;
            acted.start(std::chrono::milliseconds(1200));
            co_await qCoro(acted).waitForTimeout();
            QApplication::processEvents();
            // The first grab was made before the act, so it is replaced.
            canvas = shell.grab();
        }
        // A missing hook and a hook that returns null both leave the canvas as it was grabbed.
        if (QWidget* dialog = shotHooks.dialog ? shotHooks.dialog(shell) : nullptr) {
            // The window dimmed under its dialog, as the cashier sees it.
            QPainter p(&canvas);
            // Alpha 90 of 255 lays the dark colour on at about 35 percent, so the window stays
            // visible beneath.
            p.fillRect(canvas.rect(), QColor(15, 23, 42, 90));
            // Where the dialog really stands over the window, so one that
            // leaves the window shows cut off.
            const QPixmap shown = dialog->grab();
            // The difference of the two global origins is the dialog's place inside the window: a
            // dialog at (500, 300) over a shell at (100, 50) is drawn at (400, 250).
            p.drawPixmap(dialog->mapToGlobal(QPoint(0, 0)) - shell.mapToGlobal(QPoint(0, 0)), shown);
        }
        if (!canvas.save(output, "PNG")) {
            err << "Could not write " << output << '\n';
            code = 1;
        } else {
            QTextStream(stdout) << output << '\n';
        }
    } catch (const std::exception& e) {
        // co_await rethrows what an awaited task threw, so a failure in the sync or the sign-in
        // ends here as well as one from a hook.
        err << "The demo till could not be set up: " << e.what() << '\n';
        code = 1;
    }
    container.dispose();
    co_return code;
}

} // namespace

// Blocks until the picture is done and runs the event loop itself, so it needs an existing
// QApplication whose loop is not yet running.
int renderBillingShot(QSize size, const PosBranding& branding, const QString& output, AppRoute route, BillingShotHooks shotHooks)
{
    int code = 1;
    bool done = false;
    // The captures belong to the lambda object and not to the coroutine's frame, so run and the
    // locals it refers to must stay alive until exec() returns.
    const auto run = [&]() -> QCoro::Task<void> {
        QCoro::Task<int> rendering = render(size, branding, output, route, shotHooks);
        code = co_await rendering;
        done = true;
        QCoreApplication::quit();
    };
    QCoro::Task<void> task;
    // The zero timer delays the start until exec() is running. quit() has no effect before that,
    // so a render that failed straight away would leave the loop waiting for good.
    QTimer::singleShot(0, qApp, [&] { task = run(); });
    QApplication::exec();
    // If something else ends the loop before the render has finished, done is still false and the
    // call reports failure.
    return done ? code : 1;
}

} // namespace pos
