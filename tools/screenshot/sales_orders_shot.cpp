/*
 * Draws the sales orders page of a demo till, with or without the order form over it, and saves it
 * as a PNG. The entry point starts a coroutine from inside the Qt event loop and hands its result
 * back as an exit code. The coroutine builds the till from the bottom up: a fake backend on a
 * loopback port, tokens in an in-memory store, provider overrides, a stored cashier who signs in,
 * and then the widgets. That order matters, because the page takes what it needs from the
 * container. Timed pauses leave room for replies and repaints before the window is grabbed.
 */
#include "sales_orders_shot.h"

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
#include "features/sales_orders/sales_order_providers.h"
#include "models/transfer/cashier_sync.h"
#include "pages/sales_orders/sales_order_form_dialog.h"
#include "pages/sales_orders/sales_orders_page.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/form/product_lines_editor.h"

#include <QApplication>
#include <QCoroTimer>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

namespace pos {

namespace {

// Answers with fixed values, so the report does not depend on the machine that takes the shot.
class SalesOrdersShotReporter final : public DeviceReporter {
public:
    QCoro::Task<Json> collect() override
    {
        Json report = {{"app_version", "screenshot"}, {"app_build", "0"}, {"locale", "en-IN"}};
        co_return report;
    }
};

// A manager who may make, confirm, cancel and hand over orders, with the PIN
// "123456" hashed cheaply.
ServerCashier salesOrdersShotCashier()
{
    ServerCashier c;
    c.id = QStringLiteral("u_shot");
    c.name = QStringLiteral("Asha Rao");
    c.roles = {QStringLiteral("store_manager")};
    c.permissions = {QStringLiteral("wholesale:create"), QStringLiteral("wholesale:approve"), QStringLiteral("wholesale:cancel"),
        QStringLiteral("wholesale:dispatch"), QStringLiteral("wholesale_till:credit")};
    // The digest holds for this salt, this round count and the PIN together. Changing one of them,
    // or the PIN passed to login in renderSalesOrders, needs a newly computed digest.
    c.pin = PinVerifier{QStringLiteral("pbkdf2_sha256"), 1000, QStringLiteral("a1b2c3d4e5f60718"),
        QStringLiteral("c2a9b9b001274dd56ab92e66ca15a7e890551f19754cdf1cfe77b103cb5f5653")};
    c.pinVersion = 1;
    c.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
    return c;
}

// Suspends the coroutine without blocking the event loop, so network replies, timers and painting
// carry on meanwhile. The timer is a repeating one, but it goes out of scope after the first tick.
QCoro::Task<void> salesOrdersShotPause(int ms)
{
    QTimer settle;
    settle.start(std::chrono::milliseconds(ms));
    co_await qCoro(settle).waitForTimeout();
}

Product salesOrdersShotProduct(const char* variant, const char* name, const char* sku)
{
    Product p;
    p.variantId = QString::fromLatin1(variant);
    p.name = QString::fromUtf8(name);
    p.sku = QString::fromLatin1(sku);
    // Basis points: 500 is 5 percent.
    p.taxRateBps = 500;
    return p;
}

// The window, dimmed under a dialog when there is one.
bool saveSalesOrdersShot(QWidget& window, QWidget* dialog, const QString& output)
{
    // Grabbing a widget takes in its child widgets but not a dialog, which is a window of its own.
    // That is why the dialog is grabbed separately and painted on top.
    QPixmap canvas = window.grab();
    if (dialog) {
        QPainter p(&canvas);
        p.fillRect(canvas.rect(), QColor(15, 23, 42, 90));
        const QPixmap shown = dialog->grab();
        // Centres the dialog: one 600 wide on a canvas 1280 wide starts at x = 340. A dialog
        // larger than the canvas gets a negative offset and is cropped evenly on both sides.
        p.drawPixmap((canvas.width() - shown.width()) / 2, (canvas.height() - shown.height()) / 2, shown);
    }
    return canvas.save(output, "PNG");
}

// The parameters are taken by value so that they live in the coroutine frame and stay valid across
// each suspension. The result is 0 once the picture is written and 1 when the backend, the setup
// or the save fails.
QCoro::Task<int> renderSalesOrders(QString name, QSize size, PosBranding branding, QString output)
{
    QTextStream err(stderr);
    fakebackend::FakeBackend backend;
    if (backend.start() <= 0) {
        err << "The demo backend could not listen on a loopback port.\n";
        co_return 1;
    }
    backend.seedDemo();
    // Declared before the container, so it is destroyed after it, and the database folder is not
    // removed while the container still exists.
    const QTemporaryDir dir;
    const Clock& clock = SystemClock::instance();
    auto secrets = std::make_shared<MemorySecretBackend>();
    // The fake backend issues the tokens itself and they go straight into the secret store, so the
    // till starts out already paired. The install id given here is the one stored below.
    const auto grant = backend.issueTokens(fakebackend::FakeBackend::kTerminalId, "install-screenshot");
    secrets->entries.insert(SecureStore::kAccessToken, QString::fromStdString(grant.accessToken));
    secrets->entries.insert(SecureStore::kRefreshToken, QString::fromStdString(grant.refreshToken));
    // The grant carries a lifetime in seconds while the store keeps a point in time: 900 would be
    // stored as fifteen minutes from now.
    secrets->entries.insert(SecureStore::kAccessExpiresAt, SecureStore::formatExpiry(clock.now().addSecs(grant.expiresIn)));
    secrets->entries.insert(SecureStore::kInstallId, QStringLiteral("install-screenshot"));
    auto store = std::make_shared<SecureStore>(secrets, clock);
    SalesOrdersShotReporter reporter;

    int code = 0;
    // Lives outside the try block so that it can be disposed after a failure as well.
    ProviderContainer container;
    try {
        container.overrideWith(secureStoreProvider, store);
        std::shared_ptr<AppDb> db(AppDb::encrypted(store, dir.path()));
        container.overrideWith(dbProvider, db);
        // The reporter is a local object, so the shared pointer gets a deleter that does nothing.
        // The reporter is declared before the container and therefore outlives it.
        container.overrideWith(deviceReporterProvider, std::shared_ptr<DeviceReporter>(&reporter, [](DeviceReporter*) {}));
        HttpBackendOptions options;
        options.baseUrl = QString::fromStdString(backend.baseUrl());
        std::shared_ptr<BackendApi> api(HttpBackendApi::create(deviceCallbacks(container), reporter, *store, options));
        container.overrideWith(backendProvider, api);
        LoginHooks hooks;
        // Completes at once, so this hook adds no wait to signing in.
        hooks.checkStatus = []() -> QCoro::Task<void> { co_return; };
        auto session = std::make_shared<SessionController>(*db, clock, hooks);
        container.overrideWith(sessionControllerProvider, session);
        // The cashier has to be in the database before login is called with the same id.
        QCoro::Task<void> storing = db->replaceCashiers({salesOrdersShotCashier()});
        co_await storing;
        QCoro::Task<LoginResult> signing = session->login(QStringLiteral("u_shot"), QStringLiteral("123456"));
        co_await signing;

        AppTheme::build(BrandColors::from(branding)).apply(*qApp);
        QWidget window;
        window.setProperty("role", "page");
        window.setAttribute(Qt::WA_StyledBackground);
        window.resize(size);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* page = new SalesOrdersPage(container, &window);
        column->addWidget(page);
        window.show();
        // Selected before the pause, so the order's details can load during it.
        container.read(selectedSalesOrderProvider)->select(QStringLiteral("so_002"));
        co_await salesOrdersShotPause(800);
        QWidget* shown = nullptr;
        if (name == QLatin1String("sales-order-form")) {
            auto* form = new SalesOrderFormDialog(container, &window);
            // Names the base class to call QDialog's own open, which shows the dialog as modal and
            // returns at once. A blocking exec would hold up the steps that fill in the form.
            form->QDialog::open();
            BusinessAccountRow lakshmi;
            lakshmi.id = QStringLiteral("acc_lakshmi");
            lakshmi.accountCode = QStringLiteral("BA-0001");
            lakshmi.legalName = QStringLiteral("Lakshmi Hotel & Caterers");
            lakshmi.gstin = QStringLiteral("29AAFFL1234K1Z2");
            // Minor units: 5000000 is 50,000.00 rupees.
            lakshmi.creditLimitMinor = 5000000;
            lakshmi.creditDays = 15;
            lakshmi.status = QStringLiteral("active");
            form->chooseAccount(lakshmi);
            form->linesEditor()->choose(salesOrdersShotProduct("var_atta_5kg", "Aashirvaad Atta 5 kg", "ATTA-5"));
            form->linesEditor()->choose(salesOrdersShotProduct("var_oil_1l", "Fortune Sunflower Oil 1 L", "OIL-1L"));
            // The newest rows: the replaced ones wait for their deletion.
            const auto quantities = form->findChildren<QLineEdit*>(QStringLiteral("line-qty-0"));
            if (!quantities.isEmpty()) {
                quantities.last()->setText(QStringLiteral("12"));
                // setText does not emit textEdited, which Qt keeps for typing by the user, so the
                // signal is sent by hand for the form to notice the new quantity.
                Q_EMIT quantities.last()->textEdited(quantities.last()->text());
            }
            if (auto* po = form->findChild<QLineEdit*>(QStringLiteral("soPoRef"))) {
                po->setText(QStringLiteral("LH/PO/121"));
            }
            // Longer than the other pauses, since the server's quote for the lines has to come
            // back and be drawn.
            co_await salesOrdersShotPause(1200);
            shown = form;
        }
        co_await salesOrdersShotPause(300);
        if (!saveSalesOrdersShot(window, shown, output)) {
            err << "Could not write " << output << '\n';
            code = 1;
        } else {
            QTextStream(stdout) << output << '\n';
        }
        // Deletes the dialog ahead of its parent window. Without a dialog the pointer is null and
        // this does nothing.
        delete shown;
    } catch (const std::exception& e) {
        err << "The demo till could not be set up: " << e.what() << '\n';
        code = 1;
    }
    // By now the try block has ended and the window and its page are gone, so no widget is left
    // using the container.
    container.dispose();
    co_return code;
}

} // namespace

QStringList salesOrdersShotNames() { return {QStringLiteral("sales-orders"), QStringLiteral("sales-order-form")}; }

int renderSalesOrdersShot(const QString& name, QSize size, const PosBranding& branding, const QString& output)
{
    int code = 1;
    bool done = false;
    // The lambda is a named local because its coroutine reaches the captures through it after each
    // suspension. A temporary would be gone by then.
    const auto run = [&]() -> QCoro::Task<void> {
        QCoro::Task<int> rendering = renderSalesOrders(name, size, branding, output);
        code = co_await rendering;
        done = true;
        QCoreApplication::quit();
    };
    QCoro::Task<void> task;
    // The zero timer starts the work once exec is running. The coroutine can finish without
    // suspending, for instance when the backend does not start, and a quit sent before exec would
    // be lost and leave the loop running.
    QTimer::singleShot(0, qApp, [&] { task = run(); });
    QApplication::exec();
    // If something else ends the loop before the coroutine is through, the result is 1.
    return done ? code : 1;
}

} // namespace pos
