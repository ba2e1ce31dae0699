/*
 * Draws the wholesale pages of a demo till and the dialogs over its customers page, and saves the
 * picture as a PNG. The entry point runs a coroutine inside the Qt event loop and returns its exit
 * code. The coroutine seeds a fake backend, connects a till to it through provider overrides,
 * signs a cashier in and copies the wholesale data into the till's database before it makes the
 * page. The shot's name picks the page and then the dialog, if there is one. Timed pauses let
 * replies and repaints arrive before the grab.
 */
#include "wholesale_shot.h"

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
#include "features/backoffice/back_office_kit.h"
#include "features/gate/backend_provider.h"
#include "models/transfer/cashier_sync.h"
#include "models/transfer/wholesale_feed.h"
#include "pages/wholesale/account_form_dialog.h"
#include "pages/wholesale/business_customers_page.h"
#include "pages/wholesale/price_lists_page.h"
#include "pages/wholesale/record_payment_dialog.h"
#include "pages/wholesale/server_list_page.h"
#include "theme/app_theme.h"
#include "utils/clock.h"

#include <QAbstractButton>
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

// Gives a constant report, so nothing in it varies with the machine that runs the tool.
class WholesaleShotReporter final : public DeviceReporter {
public:
    QCoro::Task<Json> collect() override
    {
        Json report = {{"app_version", "screenshot"}, {"app_build", "0"}, {"locale", "en-IN"}};
        co_return report;
    }
};

// A manager who may make, confirm, cancel and hand over orders, with the PIN
// "123456" hashed cheaply.
ServerCashier wholesaleShotCashier()
{
    ServerCashier c;
    c.id = QStringLiteral("u_shot");
    c.name = QStringLiteral("Asha Rao");
    c.roles = {QStringLiteral("store_manager")};
    // These cover making and changing customer accounts and receiving payments, which is what the
    // dialogs drawn here do.
    c.permissions = {QStringLiteral("customer_accounts:create"), QStringLiteral("customer_accounts:update"),
        QStringLiteral("wholesale:receive_payment")};
    // Salt, round count and digest belong to the PIN that renderWholesale signs in with. If one of
    // them changes, the digest has to be computed again.
    c.pin = PinVerifier{QStringLiteral("pbkdf2_sha256"), 1000, QStringLiteral("a1b2c3d4e5f60718"),
        QStringLiteral("c2a9b9b001274dd56ab92e66ca15a7e890551f19754cdf1cfe77b103cb5f5653")};
    c.pinVersion = 1;
    c.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
    return c;
}

// Waits on a timer while the event loop keeps running, so requests and repaints go on during the
// pause. Sleeping the thread would stop them.
QCoro::Task<void> wholesaleShotPause(int ms)
{
    QTimer settle;
    settle.start(std::chrono::milliseconds(ms));
    co_await qCoro(settle).waitForTimeout();
}

// Invoices, a payment and a statement for the demo's business customer,
// and a second customer on hold.
void seedWholesaleShot(fakebackend::FakeBackend& backend)
{
    backend.update([](fakebackend::BackendState& s) {
        using fakebackend::Json;
        Json& accounts = s.wholesale["accounts"];
        // Expects the demo's own customer to be the first account, so seedDemo has to run before
        // this function.
        accounts[0]["billing_state"] = "Karnataka";
        // The limit is in minor units: 2500050 is 25,000.50 rupees. A nullptr becomes a JSON null,
        // here for a customer without a GSTIN or a price list.
        accounts.push_back({{"id", "acc_ravi"}, {"customer_id", "cus_ravi"}, {"account_code", "BA-0002"},
            {"legal_name", "Ravi Provision Stores"}, {"gstin", nullptr}, {"price_list_id", nullptr},
            {"credit_limit_minor", 2500050}, {"credit_days", 30}, {"status", "on_hold"},
            {"hold_reason", "Cheque returned unpaid"}, {"customer_name", "Ravi Kumar"}, {"phone", "+919876543210"}});
        // Works out the paid amount as total less balance: 1125000 less 625000 is 500000. The
        // state is passed in separately, so it has to be kept in line with the balance by hand.
        const auto invoice = [](const char* id, const char* number, const char* so, const char* state, long long total,
                                 long long balance) {
            // An invoice without a sales order passes a null pointer for it. That has to become a
            // JSON null, since a string cannot be built from a null pointer.
            return Json{{"id", id}, {"invoice_number", number}, {"order_number", "ORD-0042"},
                {"legal_name", "Lakshmi Hotel & Caterers"}, {"account_code", "BA-0001"}, {"gstin", "29AAFFL1234K1Z2"},
                {"so_number", so ? Json(so) : Json()}, {"customer_po_ref", "LH/PO/118"}, {"placed_at", "2026-12-05T06:10:00Z"},
                {"due_date", "2026-12-20"}, {"total_minor", total}, {"credited_minor", 0}, {"paid_minor", total - balance},
                {"balance_minor", balance}, {"payment_state", state}};
        };
        s.wholesaleInvoices = {invoice("wi_1", "WINV-2026-0012", "SO-2026-0002", "part_paid", 1125000, 625000),
            invoice("wi_2", "WINV-2026-0011", nullptr, "overdue", 980000, 980000),
            invoice("wi_3", "WINV-2026-0010", "SO-2026-0001", "paid", 450000, 0)};
        // The 500000 received here is the amount that the first invoice above shows as paid.
        s.accountReceipts = {{{"id", "rcp_1"}, {"receipt_number", "RCP-0001"}, {"customer_account_id", "acc_lakshmi"},
            {"legal_name", "Lakshmi Hotel & Caterers"}, {"account_code", "BA-0001"}, {"received_on", "2026-12-10"},
            {"method", "bank_transfer"}, {"reference", "UTR 4471 2290 11"}, {"amount_minor", 500000}, {"advance_minor", 0}}};
        // The balance runs from entry to entry, and payments count as negative: 1125000 less
        // 500000 leaves 625000, the balance still open on the first invoice. Change the amounts in
        // all three places together.
        s.accountStatements["acc_lakshmi"] = {{{"at", "2026-12-05T06:10:00Z"}, {"kind", "invoice"}, {"number", "WINV-2026-0012"},
                                                  {"amount_minor", 1125000}, {"balance_minor", 1125000}},
            {{"at", "2026-12-10T08:00:00Z"}, {"kind", "payment"}, {"number", "RCP-0001"}, {"amount_minor", -500000},
                {"balance_minor", 625000}}};
    });
}

// The window, dimmed under a dialog when there is one.
bool saveWholesaleShot(QWidget& window, QWidget* dialog, const QString& output)
{
    // The dialog is a separate window and is missing from this grab, so it is grabbed on its own
    // and painted over the dimmed page.
    QPixmap canvas = window.grab();
    if (dialog) {
        QPainter p(&canvas);
        p.fillRect(canvas.rect(), QColor(15, 23, 42, 90));
        const QPixmap shown = dialog->grab();
        // Half of the spare room goes on each side: a dialog 500 high on a canvas 800 high starts
        // at y = 150.
        p.drawPixmap((canvas.width() - shown.width()) / 2, (canvas.height() - shown.height()) / 2, shown);
    }
    return canvas.save(output, "PNG");
}

// Holds copies of its arguments, because a coroutine may resume after the caller's references have
// ended. Returns 0 when the file is written and 1 when a step reports failure or throws a standard
// exception.
QCoro::Task<int> renderWholesale(QString name, QSize size, PosBranding branding, QString output)
{
    QTextStream err(stderr);
    fakebackend::FakeBackend backend;
    if (backend.start() <= 0) {
        err << "The demo backend could not listen on a loopback port.\n";
        co_return 1;
    }
    backend.seedDemo();
    // Builds on the accounts that seedDemo puts in, so it comes second.
    seedWholesaleShot(backend);
    // Outlives the container declared further down, so the database folder stays in place until
    // the container is destroyed.
    const QTemporaryDir dir;
    const Clock& clock = SystemClock::instance();
    auto secrets = std::make_shared<MemorySecretBackend>();
    // Issued directly by the fake backend and stored below with the same install id, which spares
    // the till the pairing step.
    const auto grant = backend.issueTokens(fakebackend::FakeBackend::kTerminalId, "install-screenshot");
    secrets->entries.insert(SecureStore::kAccessToken, QString::fromStdString(grant.accessToken));
    secrets->entries.insert(SecureStore::kRefreshToken, QString::fromStdString(grant.refreshToken));
    // Turns the grant's lifetime in seconds into the moment it ends, counted from the same clock
    // that the store is given.
    secrets->entries.insert(SecureStore::kAccessExpiresAt, SecureStore::formatExpiry(clock.now().addSecs(grant.expiresIn)));
    secrets->entries.insert(SecureStore::kInstallId, QStringLiteral("install-screenshot"));
    auto store = std::make_shared<SecureStore>(secrets, clock);
    WholesaleShotReporter reporter;

    int code = 0;
    ProviderContainer container;
    try {
        container.overrideWith(secureStoreProvider, store);
        std::shared_ptr<AppDb> db(AppDb::encrypted(store, dir.path()));
        container.overrideWith(dbProvider, db);
        // The empty deleter leaves the reporter alone, since it is a local object and not on the
        // heap. It is declared ahead of the container and so outlives it.
        container.overrideWith(deviceReporterProvider, std::shared_ptr<DeviceReporter>(&reporter, [](DeviceReporter*) {}));
        HttpBackendOptions options;
        options.baseUrl = QString::fromStdString(backend.baseUrl());
        std::shared_ptr<BackendApi> api(HttpBackendApi::create(deviceCallbacks(container), reporter, *store, options));
        container.overrideWith(backendProvider, api);
        LoginHooks hooks;
        // Has nothing to check and finishes at once.
        hooks.checkStatus = []() -> QCoro::Task<void> { co_return; };
        auto session = std::make_shared<SessionController>(*db, clock, hooks);
        container.overrideWith(sessionControllerProvider, session);
        // Awaited before login, which is called with the id of the cashier stored here.
        QCoro::Task<void> storing = db->replaceCashiers({wholesaleShotCashier()});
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
        // Copies the backend's wholesale state into the till's own database before a page exists,
        // so the rows are already there when a page reads them.
        QCoro::Task<void> feeding = db->applyWholesale(WholesaleFeed::fromJson(backend.snapshot().wholesale));
        co_await feeding;
        QWidget* page = nullptr;
        if (name == QLatin1String("wholesale-invoices")) {
            page = new WholesaleInvoicesPage(container, &window);
        } else if (name == QLatin1String("payments-received")) {
            page = new PaymentsReceivedPage(container, &window);
        } else if (name == QLatin1String("price-lists")) {
            page = new PriceListsPage(container, &window);
        } else {
            // Also the page beneath the dialogs: the account form shots, account-add and
            // record-payment all end up here.
            page = new BusinessCustomersPage(container, &window);
        }
        column->addWidget(page);
        window.show();
        co_await wholesaleShotPause(900);
        QWidget* shown = nullptr;
        // Needs the same form as "account-form", and then a save whose answer is lost.
        const bool lostSave = name == QLatin1String("account-form-lost");
        if (name == QLatin1String("account-form") || lostSave || name == QLatin1String("account-add")
            || name == QLatin1String("record-payment")) {
            // Fetches the account from the backend through the signed-in till, so the dialog gets
            // it as the server sends it.
            QCoro::Task<Json> reading = boGet(container, QStringLiteral("/customer-accounts/acc_lakshmi"));
            const Json account = co_await reading;
            QDialog* dialog = nullptr;
            if (name == QLatin1String("record-payment")) {
                dialog = new RecordPaymentDialog(container, account, &window);
            } else {
                // Without an account the form is for a new customer; otherwise it gets the account
                // just fetched.
                dialog = new AccountFormDialog(
                    container, name == QLatin1String("account-add") ? std::nullopt : std::optional<Json>(account), &window);
            }
            // Returns at once, unlike exec, so the coroutine can go on to work the dialog while it
            // is open.
            dialog->open();
            co_await wholesaleShotPause(600);
            if (lostSave) {
                // The office saves the change, but its answer never arrives.
                backend.loseAnswers("PATCH", "/terminal/customer-accounts/acc_lakshmi");
                // The loss is set up before the click, because the request may leave as soon as
                // the button is pressed.
                if (auto* save = dialog->findChild<QAbstractButton*>(QStringLiteral("save-account"))) {
                    save->click();
                }
                // Gives the request time to fail and the form time to show the result.
                co_await wholesaleShotPause(1500);
            }
            shown = dialog;
        }
        co_await wholesaleShotPause(300);
        if (!saveWholesaleShot(window, shown, output)) {
            err << "Could not write " << output << '\n';
            code = 1;
        } else {
            QTextStream(stdout) << output << '\n';
        }
        // The dialog goes before the window that is its parent. A shot without a dialog has a null
        // pointer here, which delete ignores.
        delete shown;
    } catch (const std::exception& e) {
        err << "The demo till could not be set up: " << e.what() << '\n';
        code = 1;
    }
    // Reached after success and after a caught exception alike. The window was local to the try
    // block, so its widgets are already destroyed.
    container.dispose();
    co_return code;
}

} // namespace

QStringList wholesaleShotNames()
{
    return {QStringLiteral("business-customers"), QStringLiteral("account-form"), QStringLiteral("account-form-lost"),
        QStringLiteral("account-add"), QStringLiteral("record-payment"), QStringLiteral("wholesale-invoices"),
        QStringLiteral("payments-received"), QStringLiteral("price-lists")};
}

// Lets a plain function wait for a coroutine: it runs the event loop until the coroutine stores
// its code and quits.
int renderWholesaleShot(const QString& name, QSize size, const PosBranding& branding, const QString& output)
{
    int code = 1;
    bool done = false;
    // Captures by reference, so the lambda, the code and the flag must all stay in scope until the
    // loop has ended.
    const auto run = [&]() -> QCoro::Task<void> {
        QCoro::Task<int> rendering = renderWholesale(name, size, branding, output);
        code = co_await rendering;
        done = true;
        QCoreApplication::quit();
    };
    QCoro::Task<void> task;
    // Runs from within the loop, so that the quit at the end of the coroutine reaches a running
    // exec even when the coroutine never suspends.
    QTimer::singleShot(0, qApp, [&] { task = run(); });
    QApplication::exec();
    // The flag tells a finished run from a loop that was ended by something else, which counts as
    // a failure.
    return done ? code : 1;
}

} // namespace pos
