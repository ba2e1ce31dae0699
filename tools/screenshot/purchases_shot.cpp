#include "purchases_shot.h"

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
#include "features/gate/backend_provider.h"
#include "features/navigation/app_route.h"
#include "features/sync/sync_providers.h"
#include "hardware/scanner/scanner_prompted.h"
#include "pages/purchases/create_purchase_dialog.h"
#include "shell/main_shell.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/form/product_lines_editor.h"

#include <QApplication>
#include <QCoroTimer>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace pos {

namespace {

class PurchasesShotReporter final : public DeviceReporter {
public:
    QCoro::Task<Json> collect() override
    {
        Json report = {{"app_version", "screenshot"}, {"app_build", "0"}, {"locale", "en-IN"}};
        co_return report;
    }
};

constexpr auto kPurchasesInstall = "install-screenshot";

QCoro::Task<void> purchasesSettle(int ms)
{
    QTimer settle;
    settle.start(std::chrono::milliseconds(ms));
    co_await qCoro(settle).waitForTimeout();
    QApplication::processEvents();
}

void typePurchaseField(QWidget* root, const QString& name, const QString& text)
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto* field = root->findChild<QLineEdit*>(name)) {
        field->setText(text);
    }
}

QCoro::Task<int> renderPurchases(QString name, QSize size, PosBranding branding, QString output)
{
    QTextStream err(stderr);
    fakebackend::FakeBackend backend;
    if (backend.start() <= 0) {
        err << "The demo backend could not listen on a loopback port.\n";
        co_return 1;
    }
    backend.seedDemo();
    // The demo's manager may raise, approve, receive and pay here.
    backend.update([](fakebackend::BackendState& s) {
        for (Json& c : s.cashiers) {
            if (c.value("name", "") == "Asha Rao") {
                for (const char* p : {"procurement:create", "procurement:approve", "procurement:receive", "procurement:pay",
                         "procurement:return"}) {
                    c["permissions"].push_back(p);
                }
            }
        }
    });
    const QTemporaryDir dir;
    const Clock& clock = SystemClock::instance();
    auto secrets = std::make_shared<MemorySecretBackend>();
    const auto grant = backend.issueTokens(fakebackend::FakeBackend::kTerminalId, kPurchasesInstall);
    secrets->entries.insert(SecureStore::kAccessToken, QString::fromStdString(grant.accessToken));
    secrets->entries.insert(SecureStore::kRefreshToken, QString::fromStdString(grant.refreshToken));
    secrets->entries.insert(SecureStore::kAccessExpiresAt, SecureStore::formatExpiry(clock.now().addSecs(grant.expiresIn)));
    secrets->entries.insert(SecureStore::kInstallId, QString::fromLatin1(kPurchasesInstall));
    auto store = std::make_shared<SecureStore>(secrets, clock);
    PurchasesShotReporter reporter;

    ProviderContainer container;
    container.overrideWith(secureStoreProvider, store);
    std::shared_ptr<AppDb> db(AppDb::encrypted(store, dir.path()));
    container.overrideWith(dbProvider, db);
    container.overrideWith(deviceReporterProvider, std::shared_ptr<DeviceReporter>(&reporter, [](DeviceReporter*) {}));
    HttpBackendOptions options;
    options.baseUrl = QString::fromStdString(backend.baseUrl());
    std::shared_ptr<BackendApi> api(HttpBackendApi::create(deviceCallbacks(container), reporter, *store, options));
    container.overrideWith(backendProvider, api);

    int code = 0;
    try {
        QCoro::Task<TerminalInfo> asking = api->me();
        const TerminalInfo me = co_await asking;
        QCoro::Task<void> saving = db->saveTerminal(me, QString::fromLatin1(kPurchasesInstall), clock.now(), clock.now());
        co_await saving;
        auto sync = std::make_shared<SyncController>(db, api, reporter, clock, options.baseUrl);
        container.overrideWith(syncControllerProvider, sync);
        QCoro::Task<void> syncing = sync->syncNow();
        co_await syncing;

        LoginHooks hooks;
        hooks.checkStatus = []() -> QCoro::Task<void> { co_return; };
        auto session = std::make_shared<SessionController>(*db, clock, hooks);
        container.overrideWith(sessionControllerProvider, session);
        QCoro::Task<CashierSync> listing = api->cashiers();
        const CashierSync cashiers = co_await listing;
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

        // Half the salt has come, billed as SB/901.
        BackOfficeRequest receiving;
        receiving.body = Json::parse(
            R"({"lines":[{"po_item_id":"po_demo_1_l1","quantity":10}],"supplier_invoice_number":"SB/901","additional_costs_minor":5000})");
        receiving.idempotencyKey = QStringLiteral("screenshot-receipt");
        QCoro::Task<std::optional<Json>> received
            = api->backOffice("POST", QStringLiteral("/purchases/po_demo_1/receive"), receiving);
        co_await received;

        container.read(scannerPromptedProvider)->mark();
        container.read(appRouteProvider)->go(AppRoute::purchases);
        AppTheme::build(BrandColors::from(branding)).apply(*qApp);
        MainShell shell(container, clock);
        shell.resize(size);
        shell.show();
        co_await purchasesSettle(1500);

        if (name == QLatin1String("purchases-bills")) {
            // The foot of the order shown: its actions and bills.
            for (auto* area : shell.findChildren<QScrollArea*>(QStringLiteral("purchaseDetailScroll"))) {
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            }
            if (auto* body = shell.findChild<QScrollArea*>(QStringLiteral("purchasesBody"))) {
                body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
            }
            co_await purchasesSettle(200);
        }
        QPixmap canvas = shell.grab();
        if (name == QLatin1String("purchases-create")) {
            auto* dialog = new CreatePurchaseDialog(container, &shell);
            dialog->QDialog::open();
            co_await purchasesSettle(800);
            dialog->chooseSupplier(0);
            Product salt;
            salt.variantId = QStringLiteral("var_salt_1kg");
            salt.name = QStringLiteral("Tata Salt 1 kg");
            salt.sku = QStringLiteral("SALT-1");
            Product oil;
            oil.variantId = QStringLiteral("var_oil_1l");
            oil.name = QStringLiteral("Fortune Sunflower Oil 1 L");
            oil.sku = QStringLiteral("OIL-SUN-1");
            oil.taxRateBps = 500;
            dialog->linesEditor()->choose(salt);
            dialog->linesEditor()->choose(oil);
            typePurchaseField(dialog, QStringLiteral("line-qty-0"), QStringLiteral("50"));
            typePurchaseField(dialog, QStringLiteral("line-price-0"), QStringLiteral("24"));
            typePurchaseField(dialog, QStringLiteral("po-freight"), QStringLiteral("250"));
            dialog->setError(QStringLiteral("Fortune Sunflower Oil 1 L: enter a quantity and a cost."));
            co_await purchasesSettle(300);
            QPainter p(&canvas);
            p.fillRect(canvas.rect(), QColor(15, 23, 42, 90));
            const QPixmap shown = dialog->grab();
            p.drawPixmap((canvas.width() - shown.width()) / 2, (canvas.height() - shown.height()) / 2, shown);
            p.end();
        }
        if (!canvas.save(output, "PNG")) {
            err << "Could not write " << output << '\n';
            code = 1;
        } else {
            QTextStream(stdout) << output << '\n';
        }
    } catch (const std::exception& e) {
        err << "The demo till could not be set up: " << e.what() << '\n';
        code = 1;
    }
    container.dispose();
    co_return code;
}

} // namespace

QStringList purchasesShotNames()
{
    return {QStringLiteral("purchases"), QStringLiteral("purchases-bills"), QStringLiteral("purchases-create")};
}

int renderPurchasesShot(const QString& name, QSize size, const PosBranding& branding, const QString& output)
{
    int code = 1;
    bool done = false;
    const auto run = [&]() -> QCoro::Task<void> {
        QCoro::Task<int> rendering = renderPurchases(name, size, branding, output);
        code = co_await rendering;
        done = true;
        QCoreApplication::quit();
    };
    QCoro::Task<void> task;
    QTimer::singleShot(0, qApp, [&] { task = run(); });
    QApplication::exec();
    return done ? code : 1;
}

} // namespace pos
