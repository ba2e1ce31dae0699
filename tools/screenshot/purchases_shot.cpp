/*
 * Renders the purchases and suppliers pages of the full shell to a PNG, against a demo backend
 * running in the same process. One coroutine starts the backend, fills an in-memory secret store
 * with issued tokens, opens a database in a temporary folder, syncs, signs in a manager and books
 * a part receipt. It then shows the shell on the route the picture's name selects, grabs it, and
 * paints a dialog on top where the picture has one. A plain function runs that coroutine inside
 * the Qt event loop and turns its result into an exit code.
 */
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
#include "pages/purchases/pay_bills_dialog.h"
#include "pages/purchases/supplier_form_dialog.h"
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

// Reports fixed values, so nothing about the machine that takes the picture reaches the backend
// through it.
class PurchasesShotReporter final : public DeviceReporter {
public:
    QCoro::Task<Json> collect() override
    {
        Json report = {{"app_version", "screenshot"}, {"app_build", "0"}, {"locale", "en-IN"}};
        co_return report;
    }
};

// The tokens are issued for this id, and the secure store and the saved terminal carry it too, so
// the three places must use the same constant.
constexpr auto kPurchasesInstall = "install-screenshot";

// Waits without blocking: the coroutine is suspended while the event loop goes on serving replies,
// timers and repaints. The last call handles whatever is still queued when the time is up.
QCoro::Task<void> purchasesSettle(int ms)
{
    QTimer settle;
    settle.start(std::chrono::milliseconds(ms));
    co_await qCoro(settle).waitForTimeout();
    QApplication::processEvents();
}

void typePurchaseField(QWidget* root, const QString& name, const QString& text)
{
    // Widgets given to deleteLater() can still be found by name. Clearing them out first keeps
    // findChild from returning a discarded row's field instead of its replacement. A name that is
    // not found is passed over silently.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto* field = root->findChild<QLineEdit*>(name)) {
        field->setText(text);
    }
}

// The demo suppliers with their contact details, balances and purchases.
void seedShotSuppliers(fakebackend::FakeBackend& backend)
{
    backend.update([](fakebackend::BackendState& s) {
        const char* phones[] = {"+919845012345", "+918023456789", "+919900112233"};
        // One balance above zero, one at zero and one below, so the list shows the three cases.
        // The index wraps, so a fourth supplier would get the first one's values again.
        long long outstanding[] = {1254050, 0, -25000};
        int i = 0;
        for (Json& sup : s.suppliers) {
            sup["phone"] = phones[i % 3];
            sup["outstanding_minor"] = outstanding[i % 3];
            sup["email"] = "accounts@supplier" + std::to_string(i + 1) + ".in";
            sup["address"] = "12, Market Road, Bengaluru";
            sup["gstin"] = "29AAPFU0939F1ZV";
            sup["payment_terms_days"] = i == 1 ? 0 : 30;
            sup["last_supply_at"] = "2025-03-04T10:00:00Z";
            // 5400000 less 4145950 leaves 1254050, which is the first supplier's balance and also
            // the total of its latest purchase.
            sup["total_purchases_minor"] = 5400000;
            sup["total_payments_minor"] = 4145950;
            sup["recent_purchases"] = Json::array({{{"received_at", "2025-03-04T10:00:00Z"}, {"number", "GRN-0001"},
                {"total_minor", 1254050}}, {{"received_at", "2025-02-20T10:00:00Z"}, {"number", "GRN-0000"},
                {"total_minor", 90000}}});
            ++i;
        }
    });
}

// Takes its arguments by value because a coroutine outlives the expression that starts it, and the
// copies live in its frame. Gives 0 once the picture is written and 1 on failure, with the reason
// on stderr.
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
            // The same name is looked up again for the sign-in below. The permissions are added
            // before the sync and the login, so both see the extended cashier.
            if (c.value("name", "") == "Asha Rao") {
                for (const char* p : {"procurement:create", "procurement:approve", "procurement:receive", "procurement:pay",
                         "procurement:return", "suppliers:create", "suppliers:update"}) {
                    c["permissions"].push_back(p);
                }
            }
        }
    });
    // The folder is removed when this object is destroyed. It is declared before the database and
    // the container, so those are destroyed first.
    const QTemporaryDir dir;
    const Clock& clock = SystemClock::instance();
    auto secrets = std::make_shared<MemorySecretBackend>();
    // Putting issued tokens straight into the store stands in for registering the terminal. The
    // expiry is stored as a moment, the current time plus the grant's lifetime in seconds.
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
    // The reporter is a local of this coroutine, so the shared pointer gets a deleter that does
    // nothing. It is declared before the container and therefore outlives it.
    container.overrideWith(deviceReporterProvider, std::shared_ptr<DeviceReporter>(&reporter, [](DeviceReporter*) {}));
    HttpBackendOptions options;
    options.baseUrl = QString::fromStdString(backend.baseUrl());
    std::shared_ptr<BackendApi> api(HttpBackendApi::create(deviceCallbacks(container), reporter, *store, options));
    container.overrideWith(backendProvider, api);

    int code = 0;
    // An exception from any awaited step lands in the catch below, which sets the code and still
    // goes on to dispose of the container.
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
        // Completes at once, so a status check made through this hook costs no request.
        hooks.checkStatus = []() -> QCoro::Task<void> { co_return; };
        auto session = std::make_shared<SessionController>(*db, clock, hooks);
        container.overrideWith(sessionControllerProvider, session);
        QCoro::Task<CashierSync> listing = api->cashiers();
        const CashierSync cashiers = co_await listing;
        // login() takes the server's id for the cashier, not the name, so the id is first looked
        // up in the backend's own list.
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
        // Awaited so that the request has finished before the shell is built. The answer itself is
        // not looked at.
        co_await received;

        container.read(scannerPromptedProvider)->mark();
        // "supplier-bills" does not match "suppliers", since a hyphen follows "supplier" there, so
        // the two prefixes never overlap. A name with neither prefix goes to the purchases page.
        const bool suppliers = name.startsWith(QLatin1String("suppliers"));
        const bool bills = name.startsWith(QLatin1String("supplier-bills"));
        if (suppliers) {
            seedShotSuppliers(backend);
        }
        container.read(appRouteProvider)
            ->go(suppliers ? AppRoute::suppliers : bills ? AppRoute::supplierBills : AppRoute::purchases);
        // The route and the theme are set before the shell is constructed, so it starts on the
        // right page and in the right colours.
        AppTheme::build(BrandColors::from(branding)).apply(*qApp);
        MainShell shell(container, clock);
        shell.resize(size);
        shell.show();
        co_await purchasesSettle(1500);

        if (name == QLatin1String("purchases-bills")) {
            // The foot of the order shown: its actions and bills.
            for (auto* area : shell.findChildren<QScrollArea*>(QStringLiteral("purchaseDetailScroll"))) {
                // A scroll bar's maximum is known only once the content is laid out, so this comes
                // after the long wait. The inner and the outer area scroll separately, so both are
                // moved.
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            }
            if (auto* body = shell.findChild<QScrollArea*>(QStringLiteral("purchasesBody"))) {
                body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
            }
            co_await purchasesSettle(200);
        }
        // grab() paints the shell and its child widgets but not other windows, so an open dialog
        // is missing from it and has to be drawn on afterwards.
        QPixmap canvas = shell.grab();
        if (name == QLatin1String("purchases-create")) {
            auto* dialog = new CreatePurchaseDialog(container, &shell);
            // open() returns at once, unlike exec(), so the coroutine can go on to fill the dialog
            // in. The shell is the parent and deletes it.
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
            // Dims the page at an alpha of 90 out of 255, then centres the dialog: on a 1200 wide
            // canvas a 500 wide dialog starts at 350. A dialog larger than the canvas gets a
            // negative offset and is cut at both sides.
            p.fillRect(canvas.rect(), QColor(15, 23, 42, 90));
            const QPixmap shown = dialog->grab();
            p.drawPixmap((canvas.width() - shown.width()) / 2, (canvas.height() - shown.height()) / 2, shown);
            p.end();
        }
        // Stays null for the pictures without a form of this kind, and the canvas is then saved as
        // it is.
        QDialog* over = nullptr;
        if (name == QLatin1String("suppliers-form")) {
            auto* form = new SupplierFormDialog(container, std::nullopt, &shell);
            form->QDialog::open();
            co_await purchasesSettle(300);
            typePurchaseField(form, QStringLiteral("supplier-name"), QStringLiteral("Annapurna Traders"));
            typePurchaseField(form, QStringLiteral("supplier-phone"), QStringLiteral("98450 12345"));
            typePurchaseField(form, QStringLiteral("supplier-gstin"), QStringLiteral("29AAPFU0939F1ZV"));
            form->setError(QStringLiteral("Payment terms: 0 to 365 days."));
            over = form;
        } else if (name == QLatin1String("supplier-bills-pay")) {
            Json bill;
            // Each receipt overwrites the one before, so the last in the backend's list is the
            // bill being paid. Taking it from the snapshot keeps its id and amount in step with
            // the receipt booked above.
            for (const Json& grn : backend.snapshot().goodsReceipts) {
                bill = {{"id", grn["id"]}, {"grn_number", grn["grn_number"]},
                    {"supplier_invoice_number", grn["supplier_invoice_number"]}, {"owed_minor", grn["owed_minor"]},
                    {"due_date", grn["due_date"]}, {"payment_state", "unpaid"}};
            }
            over = new PayBillsDialog(container, QStringLiteral("po_demo_1"), QStringLiteral("PO-0001"), {bill}, &shell);
            over->QDialog::open();
        }
        if (over) {
            co_await purchasesSettle(500);
            QPainter p(&canvas);
            p.fillRect(canvas.rect(), QColor(15, 23, 42, 90));
            const QPixmap shown = over->grab();
            p.drawPixmap((canvas.width() - shown.width()) / 2, (canvas.height() - shown.height()) / 2, shown);
            p.end();
        }
        if (!canvas.save(output, "PNG")) {
            err << "Could not write " << output << '\n';
            code = 1;
        } else {
            // The path goes to stdout and errors go to stderr, so a calling script can read the
            // two apart.
            QTextStream(stdout) << output << '\n';
        }
    } catch (const std::exception& e) {
        err << "The demo till could not be set up: " << e.what() << '\n';
        code = 1;
    }
    // The shell and its dialogs were scoped to the try block, so no widget is left using the
    // container at this point.
    container.dispose();
    co_return code;
}

} // namespace

QStringList purchasesShotNames()
{
    // These strings are compared literally in renderPurchases, so a renamed picture must change in
    // both places.
    return {QStringLiteral("purchases"), QStringLiteral("purchases-bills"), QStringLiteral("purchases-create"),
        QStringLiteral("suppliers"), QStringLiteral("suppliers-form"), QStringLiteral("supplier-bills"),
        QStringLiteral("supplier-bills-pay")};
}

int renderPurchasesShot(const QString& name, QSize size, const PosBranding& branding, const QString& output)
{
    int code = 1;
    bool done = false;
    // The lambda's coroutine reads its captures through the closure, so this object has to stay
    // alive until the task ends. It does, because exec() below blocks this function.
    const auto run = [&]() -> QCoro::Task<void> {
        QCoro::Task<int> rendering = renderPurchases(name, size, branding, output);
        code = co_await rendering;
        done = true;
        QCoreApplication::quit();
    };
    QCoro::Task<void> task;
    // Starts from inside the running loop. A backend that cannot listen ends the coroutine without
    // suspending, and a quit() issued before exec() would have no effect and leave the loop
    // running.
    QTimer::singleShot(0, qApp, [&] { task = run(); });
    QApplication::exec();
    // If something else ends the loop before the coroutine is through, the result is a failure.
    return done ? code : 1;
}

} // namespace pos
