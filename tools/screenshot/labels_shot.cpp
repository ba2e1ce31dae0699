/*
 * Renders the barcode labels page of a demo till, alone or under one of four dialogs, into a PNG.
 * renderLabelsShot runs the renderLabels coroutine in the application's event loop. That coroutine
 * seeds a fake backend with two label requests, wires the provider container, saves the terminal,
 * syncs, signs a cashier in and fills the label cart. The shell is built last, because it shows
 * what the container, the database and the route hold by then. Dialogs are either made directly or
 * reached by clicking the page's own buttons, and are painted centred over the dimmed shell.
 */
#include "labels_shot.h"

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
#include "features/labels/label_cart_notifier.h"
#include "features/navigation/app_route.h"
#include "features/sync/sync_providers.h"
#include "hardware/printer/system_printers_notifier.h"
#include "hardware/scanner/scanner_prompted.h"
#include "pages/labels/connect_printer_dialog.h"
#include "shell/main_shell.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/dialogs/app_dialog.h"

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

// Fixed values in place of facts about the machine, so the run looks the same wherever the tool is
// started.
class LabelsShotReporter final : public DeviceReporter {
public:
    QCoro::Task<Json> collect() override
    {
        Json report = {{"app_version", "screenshot"}, {"app_build", "0"}, {"locale", "en-IN"}};
        co_return report;
    }
};

// One label printer on the print service; nothing is ever printed.
class LabelsShotGateway final : public PrintingGateway {
public:
    QCoro::Task<bool> canListPrinters() override { co_return true; }
    QCoro::Task<std::vector<PrinterDevice>> listPrinters() override
    {
        co_return std::vector<PrinterDevice>{{"TSC TE244", "tsc", false}, {"Microsoft Print to PDF", "pdf", true}};
    }
    // Both ways to print answer false, so no job is ever reported as printed.
    QCoro::Task<bool> directPrint(PrinterDevice, QByteArray, QPageLayout, QString) override { co_return false; }
    QCoro::Task<bool> showDialog(QByteArray, QPageLayout, QString) override { co_return false; }
};

// One install id for the issued tokens, the secret store and the saved terminal, so that the three
// agree.
constexpr auto kLabelsInstall = "install-screenshot";

// Builds a request line of which nothing has been printed yet, in the JSON shape the backend
// sends.
Json labelsShotLine(const char* id, const char* name, const char* sku, int quantity, bool maker)
{
    return Json{{"variant_id", id}, {"name", name}, {"sku", sku}, {"quantity", quantity}, {"printed_quantity", 0},
        {"has_maker_barcode", maker}};
}

bool saveLabelsShot(QWidget& window, QWidget* dialog, const QString& output)
{
    QPixmap canvas = window.grab();
    // Without a dialog the shell is saved undimmed. The painter ends with this block, before the
    // canvas is saved. A dialog 600 wide over a shell 1280 wide is drawn at x = 340.
    if (dialog) {
        QPainter p(&canvas);
        p.fillRect(canvas.rect(), QColor(15, 23, 42, 90));
        const QPixmap shown = dialog->grab();
        p.drawPixmap((canvas.width() - shown.width()) / 2, (canvas.height() - shown.height()) / 2, shown);
    }
    return canvas.save(output, "PNG");
}

// Name, branding and output are copies held by the coroutine, which suspends many times before it
// uses them last.
QCoro::Task<int> renderLabels(QString name, QSize size, PosBranding branding, QString output)
{
    QTextStream err(stderr);
    fakebackend::FakeBackend backend;
    if (backend.start() <= 0) {
        err << "The demo backend could not listen on a loopback port.\n";
        co_return 1;
    }
    backend.seedDemo();
    backend.update([](fakebackend::BackendState& s) {
        // Replaces the whole list of requests, so it has to come after seedDemo. The cart further
        // down repeats the ids and the quantities 24 and 18 from the first request, so a change
        // here has to be made there too.
        s.labelRequests
            = {Json{{"id", "lr_grn_41"}, {"source_type", "goods_receipt"}, {"source_ref", "GRN-0041 · Sri Balaji Traders"},
                   {"created_at", "2026-12-14T05:10:00Z"}, {"created_by_name", "Asha Rao"}, {"note", "Rack B first"},
                   {"lines",
                       Json::array({labelsShotLine("var_atta_5kg", "Aashirvaad Atta 5 kg", "ATTA-5", 12, true),
                           labelsShotLine("var_basmati_1kg", "India Gate Basmati Rice 1 kg", "RICE-BAS-1", 24, false),
                           labelsShotLine("var_toor_1kg", "Tata Sampann Toor Dal 1 kg", "DAL-TOOR-1", 18, false)})}},
                Json{{"id", "lr_price_7"}, {"source_type", "price_change"}, {"source_ref", "Sugar price change"},
                    {"created_at", "2026-12-14T08:45:00Z"},
                    {"lines", Json::array({labelsShotLine("var_sugar_1kg", "Madhur Sugar 1 kg", "SUGAR-1", 30, false)})}}};
    });
    // Declared before the database and the container, so it is destroyed after them and the folder
    // is removed when they are done with it.
    const QTemporaryDir dir;
    const Clock& clock = SystemClock::instance();
    auto secrets = std::make_shared<MemorySecretBackend>();
    const auto grant = backend.issueTokens(fakebackend::FakeBackend::kTerminalId, kLabelsInstall);
    secrets->entries.insert(SecureStore::kAccessToken, QString::fromStdString(grant.accessToken));
    secrets->entries.insert(SecureStore::kRefreshToken, QString::fromStdString(grant.refreshToken));
    // expiresIn is added to the present time in seconds, because the store keeps a point in time
    // and not a duration.
    secrets->entries.insert(SecureStore::kAccessExpiresAt, SecureStore::formatExpiry(clock.now().addSecs(grant.expiresIn)));
    secrets->entries.insert(SecureStore::kInstallId, QString::fromLatin1(kLabelsInstall));
    auto store = std::make_shared<SecureStore>(secrets, clock);
    LabelsShotReporter reporter;

    ProviderContainer container;
    container.overrideWith(secureStoreProvider, store);
    std::shared_ptr<AppDb> db(AppDb::encrypted(store, dir.path()));
    container.overrideWith(dbProvider, db);
    // The deleter does nothing, since the reporter is a local of this coroutine and not on the
    // heap.
    container.overrideWith(deviceReporterProvider, std::shared_ptr<DeviceReporter>(&reporter, [](DeviceReporter*) {}));
    container.overrideWith(printingGatewayProvider, std::shared_ptr<PrintingGateway>(std::make_shared<LabelsShotGateway>()));
    HttpBackendOptions options;
    options.baseUrl = QString::fromStdString(backend.baseUrl());
    std::shared_ptr<BackendApi> api(HttpBackendApi::create(deviceCallbacks(container), reporter, *store, options));
    container.overrideWith(backendProvider, api);

    int code = 0;
    try {
        // The terminal is read from the backend and saved under the install id before the sync
        // controller is made and run on the same database.
        QCoro::Task<TerminalInfo> asking = api->me();
        const TerminalInfo me = co_await asking;
        QCoro::Task<void> saving = db->saveTerminal(me, QString::fromLatin1(kLabelsInstall), clock.now(), clock.now());
        co_await saving;
        auto sync = std::make_shared<SyncController>(db, api, reporter, clock, options.baseUrl);
        container.overrideWith(syncControllerProvider, sync);
        // The sync is awaited to its end, so what it brings is in place before the cart and the
        // page refer to product ids.
        QCoro::Task<void> syncing = sync->syncNow();
        co_await syncing;

        LoginHooks hooks;
        // The status check of the login finishes at once and does nothing.
        hooks.checkStatus = []() -> QCoro::Task<void> { co_return; };
        auto session = std::make_shared<SessionController>(*db, clock, hooks);
        container.overrideWith(sessionControllerProvider, session);
        QCoro::Task<CashierSync> listing = api->cashiers();
        const CashierSync cashiers = co_await listing;
        QString manager;
        // The id is looked up by name in the backend's own list. It stays empty if no cashier has
        // that name, and the last one wins if several do.
        for (const ServerCashier& c : cashiers.cashiers) {
            if (c.name == QLatin1String("Asha Rao")) {
                manager = c.id;
            }
        }
        QCoro::Task<LoginResult> signing = session->login(manager, QStringLiteral("123456"));
        const LoginResult signedIn = co_await signing;
        // A refused login is a result and not an exception, so it has to be tested here; a shell
        // without a cashier would be the wrong picture.
        if (!std::holds_alternative<LoginOk>(signedIn)) {
            err << "The demo cashier could not sign in.\n";
            co_return 1;
        }
        container.read(scannerPromptedProvider)->mark();
        const std::shared_ptr<LabelCartNotifier> cart = container.read(labelCartProvider);
        // Takes two of the three lines of the goods receipt and leaves out the atta, the one
        // marked as having a maker barcode. With the sugar added by hand the cart holds three
        // lines: 24, 18 and 6 copies.
        cart->addRequest(
            QStringLiteral("lr_grn_41"), {{QStringLiteral("var_basmati_1kg"), 24}, {QStringLiteral("var_toor_1kg"), 18}});
        cart->add(QStringLiteral("var_sugar_1kg"));
        cart->setCopies(QStringLiteral("var_sugar_1kg"), 6);
        // The route is set before the shell exists, so the shell comes up on the labels page.
        container.read(appRouteProvider)->go(AppRoute::labels);

        AppTheme::build(BrandColors::from(branding)).apply(*qApp);
        MainShell shell(container, clock);
        shell.resize(size);
        shell.show();
        QTimer settle;
        // The page fills itself while the loop runs; the wait gives its requests and the printer
        // list time to arrive.
        settle.start(std::chrono::milliseconds(1500));
        co_await qCoro(settle).waitForTimeout();
        QApplication::processEvents();

        // Stays null for plain "labels", and also when a button or dialog below is not found; the
        // page is then saved alone.
        QWidget* dialog = nullptr;
        if (name == QLatin1String("labels-no-printer")) {
            // The printer help is made directly with its texts, so no print has to fail first. The
            // last argument differs between the two cases.
            dialog = connectPrinterDialog(&shell, QStringLiteral("The print service lists no printers."),
                QStringLiteral("No printer is connected to this device."), true);
        } else if (name == QLatin1String("labels-print-failed")) {
            dialog = connectPrinterDialog(&shell,
                QStringLiteral("PDF to \"TSC TE244\" through the print service: the printer is out of paper"),
                QStringLiteral("The printer did not accept the labels."), false);
        } else if (name == QLatin1String("labels-size")) {
            // Goes through the page's own button, so the dialog opens with the state the page
            // gives it, and is then found by object name.
            if (auto* change = shell.findChild<QAbstractButton*>(QStringLiteral("labelSizeChange"))) {
                change->click();
            }
            dialog = shell.findChild<QWidget*>(QStringLiteral("labelSizeDialog"));
        } else if (name == QLatin1String("labels-dismiss")) {
            // There are two requests on the page, and findChild returns a single match, so one
            // dismiss button is clicked.
            if (auto* dismiss = shell.findChild<QAbstractButton*>(QStringLiteral("labelRequestDismiss"))) {
                dismiss->click();
            }
            dialog = shell.findChild<QWidget*>(QStringLiteral("dismissLabelsDialog"));
        }
        if (dialog) {
            // show() does nothing on a visible widget, so dialogs made above and dialogs opened by
            // a click can share this step. The wait lets the layout settle before the grab.
            dialog->show();
            QTimer shown;
            shown.start(std::chrono::milliseconds(300));
            co_await qCoro(shown).waitForTimeout();
            QApplication::processEvents();
        }
        if (!saveLabelsShot(shell, dialog, output)) {
            err << "Could not write " << output << '\n';
            code = 1;
        } else {
            QTextStream(stdout) << output << '\n';
        }
        if (dialog) {
            dialog->close();
        }
    } catch (const std::exception& e) {
        err << "The demo till could not be set up: " << e.what() << '\n';
        code = 1;
    }
    // The shell went out of scope with the try block, so no widget is using the providers when
    // they are disposed.
    container.dispose();
    co_return code;
}

} // namespace

QStringList labelsShotNames()
{
    // "labels" has no branch of its own in renderLabels; it is the page without a dialog.
    return {QStringLiteral("labels"), QStringLiteral("labels-size"), QStringLiteral("labels-no-printer"),
        QStringLiteral("labels-print-failed"), QStringLiteral("labels-dismiss")};
}

int renderLabelsShot(const QString& name, QSize size, const PosBranding& branding, const QString& output)
{
    int code = 1;
    bool done = false;
    const auto run = [&]() -> QCoro::Task<void> {
        QCoro::Task<int> rendering = renderLabels(name, size, branding, output);
        code = co_await rendering;
        done = true;
        QCoreApplication::quit();
    };
    // Holds the coroutine until exec() returns. Were it local to the timer's lambda, it would go
    // out of scope at the first suspension.
    QCoro::Task<void> task;
    QTimer::singleShot(0, qApp, [&] { task = run(); });
    QApplication::exec();
    // If something else ends the loop early, done is still false and the result is 1.
    return done ? code : 1;
}

} // namespace pos
