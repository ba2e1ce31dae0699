// The cart on a till with a large range: 100,000 items with two barcodes and
// a stock row each. Prints the time to add a scanned item to a cart of 200
// lines end to end (barcode lookup, stock check, the line added and the
// whole bill priced again by the derived bill), and the time of a cash
// checkout of a 50-line bill until the cart is empty against saveSale of the
// same sale alone, interleaved; after each pair the sales are marked
// uploaded, as the sync loop would. Then the billing screen's cart card over
// the same catalog and a bill of 200 lines: the time of one change of the
// bill until the card shows it, and of one keystroke in its search until
// the results show.
//
//   cart_bench [--items N] [--lines N] [--scans N] [--bill N] [--checkouts N]
//              [--changes N] [--rounds N] [--pace MS]
//
// --pace leaves the till idle that long (20 ms unless given) before the
// checkout and before the save, as a cashier pauses before taking payment:
// each is timed from a database thread that has been asleep. 0 times the
// save right behind the checkout's write instead.

#include "bench_catalog.h"
#include "bench_db.h"
#include "bench_support.h"
#include "core/api/device_reporter.h"
#include "core/api/http_backend_api.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/db/terminal_config_provider.h"
#include "core/storage/memory_secret_backend.h"
#include "core/storage/secure_store_provider.h"
#include "features/cart/bill_includes_tax_notifier.h"
#include "features/cart/cart_bill_notifier.h"
#include "features/cart/cart_controller.h"
#include "features/cart/cart_providers.h"
#include "features/cart/prices_include_tax_notifier.h"
#include "features/checkout/checkout.h"
#include "features/gate/backend_provider.h"
#include "hardware/scanner/scanner_prompted.h"
#include "pages/billing/cart_card.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace pos;
using pos::bench::ean;
using pos::bench::spread;
using pos::bench::Spread;
using pos::bench::variantId;
using pos::bench::wait;
using pos::bench::waitVoid;

namespace {

// Not the shared catalog: two tax rates, so the bill is priced as a shop's
// is, and stock that no checkout runs short of.
QList<CatalogItem> makeCatalog(int n)
{
    QRandomGenerator rng(42);
    QList<CatalogItem> items;
    items.reserve(n);
    for (int i = 0; i < n; ++i) {
        CatalogItem it;
        it.id = variantId(i);
        it.productId = QStringLiteral("prod-%1").arg(i / 3);
        it.sku = QStringLiteral("SKU-%1").arg(i);
        it.name = QStringLiteral("Item %1").arg(rng.bounded(1000000));
        it.productName = it.name;
        it.variantName = QStringLiteral("Default");
        it.barcode = ean(i);
        it.barcodes = {ean(i), QStringLiteral("alt-%1").arg(i)};
        it.categoryName = QStringLiteral("Category %1").arg(i % 40);
        it.priceMinor = 1000 + i % 5000;
        it.taxRateBps = i % 3 == 0 ? 500 : 1800;
        it.trackStock = i % 10 != 0;
        items.append(it);
    }
    return items;
}

QList<StockLevel> makeStock(int n, const QDateTime& at)
{
    QList<StockLevel> levels;
    levels.reserve(n);
    for (int i = 0; i < n; ++i) {
        StockLevel s;
        s.variantId = variantId(i);
        s.available = 1000000;
        s.updatedAt = at;
        levels.append(s);
    }
    return levels;
}

class QuietReporter final : public DeviceReporter {
public:
    QCoro::Task<Json> collect() override
    {
        Json empty = Json::object();
        co_return empty;
    }
};

// The screen catches up: posted work (layout, paint, rows let go) is done.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int items = bench::intArg(args, QStringLiteral("--items"), 100000);
    const int lines = bench::intArg(args, QStringLiteral("--lines"), 200);
    const int scans = bench::intArg(args, QStringLiteral("--scans"), 1000);
    const int billLines = bench::intArg(args, QStringLiteral("--bill"), 50);
    const int checkouts = bench::intArg(args, QStringLiteral("--checkouts"), 200);
    const int changes = bench::intArg(args, QStringLiteral("--changes"), 1000);
    const int rounds = bench::intArg(args, QStringLiteral("--rounds"), 20);
    const int paceMs = bench::intArg(args, QStringLiteral("--pace"), 20);

    QTemporaryDir dir;
    auto store = bench::benchSecureStore();
    std::shared_ptr<AppDb> db = bench::openBenchDb(dir.path(), store);
    const QDateTime now = QDateTime::currentDateTime();

    const TerminalInfo info = bench::benchTerminal();
    waitVoid(db->saveTerminal(info, QStringLiteral("install"), now, now));
    std::printf("setting up %d items with stock...\n", items);
    waitVoid(db->replaceCatalog(makeCatalog(items), 1));
    waitVoid(db->applyStock(makeStock(items, now), true, now));

    // Never called: the bench sells for cash only.
    QuietReporter reporter;
    HttpBackendOptions options;
    options.baseUrl = QStringLiteral("http://127.0.0.1:9/api/v1");
    std::shared_ptr<BackendApi> api = HttpBackendApi::create({}, reporter, *store, options);
    auto session = std::make_shared<Session>();
    session->cashierId = QStringLiteral("u1");
    session->name = QStringLiteral("Asha");
    int syncs = 0;
    CartHooks hooks;
    hooks.session = [session] { return session; };
    hooks.afterSale = [&syncs] { ++syncs; };
    auto cart = std::make_shared<CartController>(*db, *api, hooks);
    auto config = std::make_shared<TerminalConfigNotifier>(db->watchConfig());
    auto terminalBasis = std::make_shared<PricesIncludeTaxNotifier>(config);
    auto basis = std::make_shared<BillIncludesTaxNotifier>(cart, terminalBasis);
    auto bill = std::make_shared<CartBillNotifier>(cart, basis);

    // Scans into a cart of `lines` lines; each scanned line is taken out
    // again, untimed, so every scan meets the same cart.
    QRandomGenerator rng(7);
    for (int i = 0; i < lines; ++i) {
        wait(cart->addById(variantId(i)));
    }
    std::vector<double> scanUs;
    for (int i = 0; i < scans + 50; ++i) {
        const int v = lines + int(rng.bounded(items - lines));
        QElapsedTimer t;
        t.start();
        const auto entry = wait(cart->addByCode(ean(v)));
        const qint64 total = bill->state().value ? bill->state().value->totalMinor : -1;
        const double us = double(t.nsecsElapsed()) / 1e3;
        if (!entry || total <= 0 || cart->state().items.size() != lines + 1) {
            std::printf("scan of %s did not land\n", qPrintable(ean(v)));
            return 1;
        }
        if (i >= 50) { // the first ones warm the statement cache and pages
            scanUs.push_back(us);
        }
        cart->remove(entry->id());
    }
    const Spread scan = spread(scanUs);
    std::printf("scan into a %d-line cart on %d items, %d scans (target median < 2 ms)\n", lines, items, scans);
    std::printf("  median %7.3f ms   p99 %7.3f ms\n", scan.median / 1e3, scan.p99 / 1e3);

    // Checkout of a bill of `billLines` lines against saveSale of the same sale.
    cart->clear();
    std::vector<double> checkoutUs, saveUs;
    for (int round = 0; round < checkouts; ++round) {
        for (int i = 0; i < billLines; ++i) {
            wait(cart->addById(variantId(1 + (round * billLines + i) % (items - 1))));
        }
        cart->setCustomer(std::nullopt, QStringLiteral("9845012345"));
        const qint64 total = bill->state().value->totalMinor;
        const PricedBill priced = priceCart(cart->state().items, true);
        const NewSale same = buildSale(*session, cart->state(), priced, true,
            {NewPayment{QStringLiteral("cash"), total, std::nullopt}}, QStringLiteral("+919845012345"));

        bench::idle(paceMs);
        QElapsedTimer t;
        t.start();
        wait(cart->checkout({NewPayment{QStringLiteral("cash"), total, std::nullopt}}));
        checkoutUs.push_back(double(t.nsecsElapsed()) / 1e3);
        if (!cart->state().isEmpty()) {
            std::printf("the cart was not emptied\n");
            return 1;
        }
        // On the same footing as the checkout: right behind its write the
        // database thread is still running, and under load that alone would
        // time the save as the faster of the two.
        bench::idle(paceMs);
        t.restart();
        wait(db->saveSale(same));
        saveUs.push_back(double(t.nsecsElapsed()) / 1e3);
        // As the sync loop would: the till does not keep a growing backlog
        // of unsent sales for every stock check to sum.
        bench::markSalesUploaded(*db);
    }
    const Spread co = spread(checkoutUs), save = spread(saveUs);
    std::printf(
        "checkout of a %d-line cash bill until the cart is empty, %d rounds (target <= 1.30x saveSale)\n", billLines, checkouts);
    std::printf("  checkout: median %7.3f ms   p99 %7.3f ms   quartiles %7.3f / %7.3f ms\n", co.median / 1e3, co.p99 / 1e3,
        co.lowerQuartile / 1e3, co.upperQuartile / 1e3);
    std::printf("  saveSale: median %7.3f ms   p99 %7.3f ms   quartiles %7.3f / %7.3f ms\n", save.median / 1e3,
        save.p99 / 1e3, save.lowerQuartile / 1e3, save.upperQuartile / 1e3);
    std::printf("  ratio:    %7.2fx (medians)\n", co.median / save.median);
    // saveSale waits for the disk's sync, whose time varies with the disk and
    // its load; what checkout adds on top is the steadier figure.
    std::vector<double> added;
    for (std::size_t i = 0; i < checkoutUs.size(); ++i) {
        added.push_back(checkoutUs[i] - saveUs[i]);
    }
    std::printf("  added by checkout (paired rounds): median %7.3f ms\n", spread(added).median / 1e3);
    std::printf("  sync requests: %d\n", syncs);

    // The cart card over the whole catalog, with a bill of `lines` lines.
    ProviderContainer container;
    container.overrideWith(secureStoreProvider, store);
    container.overrideWith(dbProvider, db);
    container.overrideWith(backendProvider, api);
    container.overrideWith(cartControllerProvider, cart);
    container.read(scannerPromptedProvider)->mark();
    cart->clear();
    QList<CatalogEntry> onBill;
    for (int i = 0; i < lines; ++i) {
        onBill.append(*wait(cart->addById(variantId(1 + i * (items / lines)))));
    }
    auto card = std::make_unique<CartCard>(container);
    card->resize(760, 640);
    card->show();
    auto* field = card->findChild<QLineEdit*>(QStringLiteral("cartSearch"));
    field->setFocus();
    // Until the whole catalog is in and searchable.
    for (const QChar c : QStringLiteral("sku-1")) {
        bench::pressKey(field, Qt::Key_unknown, QString(c));
    }
    QElapsedTimer loading;
    loading.start();
    while (bench::visibleCartResults(card.get()) == 0) {
        if (loading.elapsed() > 120000) {
            std::printf("the card never showed the catalog\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    const auto erase = [field] {
        field->selectAll();
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &backspace);
        settle();
    };
    erase();

    std::vector<double> changeUs;
    for (int i = 0; i < changes + 50; ++i) {
        const CatalogEntry& entry = onBill[int(rng.bounded(lines))];
        QElapsedTimer t;
        t.start();
        cart->add(entry);
        settle();
        const double us = double(t.nsecsElapsed()) / 1e3;
        if (i >= 50) {
            changeUs.push_back(us);
        }
    }
    const Spread change = spread(changeUs);
    std::printf(
        "cart card: one change of a %d-line bill on %d items, shown, %d changes (target median < 2 ms)\n", lines, items, changes);
    std::printf("  median %7.3f ms   p99 %7.3f ms\n", change.median / 1e3, change.p99 / 1e3);

    // Typed as a cashier would: a barcode, a SKU and a name, key by key.
    std::vector<double> keyUs;
    for (int round = 0; round < rounds; ++round) {
        const int v = int(rng.bounded(items));
        const QStringList queries{ean(v), QStringLiteral("sku-%1").arg(v), QStringLiteral("item %1").arg(rng.bounded(1000000))};
        for (const QString& query : queries) {
            erase();
            for (const QChar c : query) {
                QElapsedTimer t;
                t.start();
                bench::pressKey(field, Qt::Key_unknown, QString(c));
                settle();
                keyUs.push_back(double(t.nsecsElapsed()) / 1e3);
            }
        }
    }
    const Spread key = spread(keyUs);
    std::printf(
        "cart card: one keystroke in the search on %d items, results shown, %zu keys (target median < 8 ms, p99 < 16 ms)\n",
        items, keyUs.size());
    std::printf("  median %7.3f ms   p99 %7.3f ms\n", key.median / 1e3, key.p99 / 1e3);
    card.reset();
    container.dispose();
    return 0;
}
