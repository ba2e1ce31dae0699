/*
 * Renders the handover dialog, its done view or the stale alert into a PNG, using real till
 * services against an in-process fake backend. renderHandoverShot starts the renderHandover
 * coroutine inside the application's event loop and turns its result into an exit code. The
 * coroutine fills the provider container from the bottom up: secrets, database, API client, then a
 * signed-in session. It then builds the window, types into the dialog by object name and paints
 * both into one picture. The pauses between these steps matter, because the dialog reacts while
 * the event loop runs.
 */
#include "handover_shot.h"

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
#include "features/auth/session_controller.h"
#include "features/auth/session_controller_provider.h"
#include "features/gate/backend_provider.h"
#include "models/transfer/cashier_sync.h"
#include "pages/sales_orders/handover_dialog.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/controls/busy_button.h"
#include "widgets/form/method_dropdown.h"

#include <QApplication>
#include <QCoroTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

namespace pos {

namespace {

// Answers with fixed values, so the picture does not depend on the machine that runs the tool.
class HandoverShotReporter final : public DeviceReporter {
public:
    QCoro::Task<Json> collect() override
    {
        Json report = {{"app_version", "screenshot"}, {"app_build", "0"}, {"locale", "en-IN"}};
        co_return report;
    }
};

// A cashier who may hand over and leave amounts on account, with the PIN
// "123456" hashed cheaply.
ServerCashier handoverShotCashier()
{
    ServerCashier c;
    c.id = QStringLiteral("u_shot");
    c.name = QStringLiteral("Asha Rao");
    c.roles = {QStringLiteral("store_manager")};
    c.permissions = {QStringLiteral("wholesale:dispatch"), QStringLiteral("wholesale_till:credit")};
    // A PBKDF2 result depends on the PIN, the salt and the round count, so the hash has to be
    // computed again when one of them changes.
    c.pin = PinVerifier{QStringLiteral("pbkdf2_sha256"), 1000, QStringLiteral("a1b2c3d4e5f60718"),
        QStringLiteral("c2a9b9b001274dd56ab92e66ca15a7e890551f19754cdf1cfe77b103cb5f5653")};
    c.pinVersion = 1;
    c.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
    return c;
}

// Suspends the calling coroutine instead of blocking the thread, so events, timers and repaints go
// on during the wait.
QCoro::Task<void> handoverShotPause(int ms)
{
    QTimer settle;
    settle.start(std::chrono::milliseconds(ms));
    co_await qCoro(settle).waitForTimeout();
}

// Looks through all descendants for a line edit with this object name and skips a missing one
// without a word. setText() emits textChanged but not textEdited.
void typeHandover(QWidget* dialog, const char* name, const QString& text)
{
    if (auto* field = dialog->findChild<QLineEdit*>(QString::fromLatin1(name))) {
        field->setText(text);
    }
}

// The window dimmed under its dialog, as the cashier sees it.
bool saveHandoverShot(QWidget& window, QWidget* dialog, const QString& output)
{
    QPixmap canvas = window.grab();
    QPainter p(&canvas);
    p.fillRect(canvas.rect(), QColor(15, 23, 42, 90));
    const QPixmap shown = dialog->grab();
    // Centres the dialog: one 480 wide on a canvas 1280 wide starts at x = 400. One larger than
    // the canvas gets a negative offset and is cut on both sides.
    p.drawPixmap((canvas.width() - shown.width()) / 2, (canvas.height() - shown.height()) / 2, shown);
    p.end();
    return canvas.save(output, "PNG");
}

// The parameters are taken by value because a coroutine may still need them after its caller has
// moved on.
QCoro::Task<int> renderHandover(QString name, QSize size, PosBranding branding, QString output)
{
    QTextStream err(stderr);
    fakebackend::FakeBackend backend;
    if (backend.start() <= 0) {
        err << "The demo backend could not listen on a loopback port.\n";
        co_return 1;
    }
    backend.seedDemo();
    const QTemporaryDir dir;
    const Clock& clock = SystemClock::instance();
    auto secrets = std::make_shared<MemorySecretBackend>();
    // The tokens come from the same fake backend that will check them, and go straight into the
    // secret store, so the till starts out registered.
    const auto grant = backend.issueTokens(fakebackend::FakeBackend::kTerminalId, "install-screenshot");
    secrets->entries.insert(SecureStore::kAccessToken, QString::fromStdString(grant.accessToken));
    secrets->entries.insert(SecureStore::kRefreshToken, QString::fromStdString(grant.refreshToken));
    secrets->entries.insert(SecureStore::kAccessExpiresAt, SecureStore::formatExpiry(clock.now().addSecs(grant.expiresIn)));
    secrets->entries.insert(SecureStore::kInstallId, QStringLiteral("install-screenshot"));
    auto store = std::make_shared<SecureStore>(secrets, clock);
    HandoverShotReporter reporter;

    int code = 0;
    ProviderContainer container;
    try {
        container.overrideWith(secureStoreProvider, store);
        std::shared_ptr<AppDb> db(AppDb::encrypted(store, dir.path()));
        container.overrideWith(dbProvider, db);
        // The reporter lives in this coroutine's frame, so the shared pointer gets a deleter that
        // does nothing. It is declared before the container and therefore outlives it.
        container.overrideWith(deviceReporterProvider, std::shared_ptr<DeviceReporter>(&reporter, [](DeviceReporter*) {}));
        HttpBackendOptions options;
        options.baseUrl = QString::fromStdString(backend.baseUrl());
        std::shared_ptr<BackendApi> api(HttpBackendApi::create(deviceCallbacks(container), reporter, *store, options));
        container.overrideWith(backendProvider, api);
        LoginHooks hooks;
        hooks.checkStatus = []() -> QCoro::Task<void> { co_return; };
        auto session = std::make_shared<SessionController>(*db, clock, hooks);
        container.overrideWith(sessionControllerProvider, session);
        // The cashier is stored before the login below, which names the same id and the PIN behind
        // the stored hash.
        QCoro::Task<void> storing = db->replaceCashiers({handoverShotCashier()});
        co_await storing;
        QCoro::Task<LoginResult> signing = session->login(QStringLiteral("u_shot"), QStringLiteral("123456"));
        co_await signing;

        QCoro::Task<Json> reading = api->salesOrderDetail(QStringLiteral("so_001"));
        const SalesOrderDetail order = SalesOrderDetail::fromJson(co_await reading);

        AppTheme::build(BrandColors::from(branding)).apply(*qApp);
        QWidget window;
        window.setProperty("role", "page");
        window.setAttribute(Qt::WA_StyledBackground);
        window.resize(size);
        window.show();
        QWidget* shown = nullptr;
        if (name == QLatin1String("handover-stale")) {
            auto* alert = new AppDialog(QString(), HandoverForm::staleMessage(), QStringLiteral("OK"), &window);
            alert->cancelButton()->hide();
            alert->open();
            shown = alert;
        } else {
            auto* dialog = new HandoverDialog(container, order, &window);
            dialog->open();
            typeHandover(dialog, "qty-soi_001", QStringLiteral("12"));
            typeHandover(dialog, "qty-soi_002", QStringLiteral("10"));
            // The menu is opened first so that its entries can be reached, then the second one
            // (index 1) is triggered.
            if (auto* method = dialog->findChild<MethodDropdown*>()) {
                method->picker()->openMenu();
                if (method->picker()->menu()) {
                    method->picker()->menu()->actions().at(1)->trigger();
                }
            }
            // Gives the dialog time to react to the chosen method. Fields that are not there yet
            // would be skipped by typeHandover.
            co_await handoverShotPause(100);
            typeHandover(dialog, "paid-now", QStringLiteral("2000"));
            typeHandover(dialog, "handoverReference", QStringLiteral("HDFC-448812"));
            typeHandover(dialog, "handoverVehicle", QStringLiteral("KA01 AB 1234"));
            if (name == QLatin1String("handover-done")) {
                dialog->primaryButton()->click();
                // The handover goes to the fake backend over HTTP, so the done view needs longer
                // to appear than a plain repaint.
                co_await handoverShotPause(800);
            }
            shown = dialog;
        }
        co_await handoverShotPause(300);
        if (!saveHandoverShot(window, shown, output)) {
            err << "Could not write " << output << '\n';
            code = 1;
        } else {
            QTextStream(stdout) << output << '\n';
        }
        // Deleted while the window, order and services are still alive. Deleting a child also
        // takes it off its parent, so the window does not delete it again.
        delete shown;
    } catch (const std::exception& e) {
        err << "The demo till could not be set up: " << e.what() << '\n';
        code = 1;
    }
    // Runs after success and after an exception alike, when the window and the local handles of
    // the try block are already gone.
    container.dispose();
    co_return code;
}

} // namespace

QStringList handoverShotNames()
{
    return {QStringLiteral("handover"), QStringLiteral("handover-done"), QStringLiteral("handover-stale")};
}

int renderHandoverShot(const QString& name, QSize size, const PosBranding& branding, const QString& output)
{
    int code = 1;
    bool done = false;
    const auto run = [&]() -> QCoro::Task<void> {
        QCoro::Task<int> rendering = renderHandover(name, size, branding, output);
        code = co_await rendering;
        done = true;
        QCoreApplication::quit();
    };
    // Declared outside the timer's lambda so that the coroutine is kept until exec() returns; the
    // locals it captures by reference live as long.
    QCoro::Task<void> task;
    // Starts the work once the loop is running, since a quit() called before exec() would have no
    // effect.
    QTimer::singleShot(0, qApp, [&] { task = run(); });
    QApplication::exec();
    // A loop that ended before the rendering finished counts as a failure.
    return done ? code : 1;
}

} // namespace pos
