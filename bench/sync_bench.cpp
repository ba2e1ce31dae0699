// The sync loop against the fake backend on loopback, with the till as the
// shell runs it: the billing page shown (offscreen, 1366x768), so the
// catalog watch reads again after each sync and its cart card builds its
// search again. First a till's first full sync of a large catalog with
// stock: every page over HTTP, decoded and stored in the cycle's one
// transaction; total time and peak memory until the page holds the new
// catalog. The same twice more over the stored catalog (stock as changes to
// every row, then as a full reload), each with its own peak. Then a
// backlog of queued sales drained 50 per cycle: time per batch (the cycle
// with its light pulls around the upload). Last, a cash checkout of a
// 50-line bill until the cart is empty against saveSale of the same sale,
// interleaved, with the page and its watch following every sale.
//
//   sync_bench [--items N] [--sales N] [--checkouts N]
//
// The fake backend runs in a child process, so the memory figures are the
// till's alone.

#include "utils/freed_memory.h"
#include "bench_backend.h"
#include "bench_db.h"
#include "bench_support.h"
#include "bench_till.h"
#include "core/api/http_backend_api.h"
#include "core/db/app_db.h"
#include "core/storage/secure_store.h"
#include "features/cart/cart_controller.h"
#include "features/cart/cart_providers.h"
#include "features/checkout/checkout.h"
#include "features/sync/sync_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>

using namespace pos;
using pos::bench::wait;
using pos::bench::waitVoid;

namespace {

// Starts a new high-water mark where the process stands now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}


double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

static int run(const bench::ServedBackend& served, int items, int sales, int checkouts);

int main(int argc, char** argv)
{
    // Before any thread exists: the child only serves.
    QStringList raw;
    for (int i = 0; i < argc; ++i) {
        raw << QString::fromLocal8Bit(argv[i]);
    }
    const int items = bench::intArg(raw, QStringLiteral("--items"), 100000);
    const int sales = bench::intArg(raw, QStringLiteral("--sales"), 5000);
    const int checkouts = bench::intArg(raw, QStringLiteral("--checkouts"), 50);
    // The fake backend with a large catalog.
    bench::ServedBackend served = bench::serveInChild([items, sales](fakebackend::FakeBackend& backend) {
        backend.seedLargeCatalog(items);
        for (int i = 0; i < sales; ++i) {
            backend.setSaleVerdict("bench-" + std::to_string(i), {});
        }
        return std::string();
    });
    if (!served.started()) {
        std::fprintf(stderr, "the fake backend could not start\n");
        return 1;
    }
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    // As the till sets it at start-up.
    pos::setAllocatorPolicy();
    const int status = run(served, items, sales, checkouts);
    served.stop();
    return status;
}

static int run(const bench::ServedBackend& served, int items, int sales, int checkouts)
{
    bench::PairedTill till(served);
    const std::shared_ptr<SecureStore>& store = till.store;
    const std::shared_ptr<BackendApi>& api = till.api;
    const std::shared_ptr<AppDb>& db = till.db;
    bench::QuietReporter& reporter = till.reporter;
    const HttpBackendOptions& options = till.options;

    auto syncLoop = std::make_shared<SyncController>(db, api, reporter, SystemClock::instance(), options.baseUrl);
    SyncController& sync = *syncLoop;
    ProviderContainer container;
    bench::offerTill(container, store, db, api, syncLoop);
    std::unique_ptr<QWidget> page = bench::showBilling(container, 0);
    if (!page) {
        std::fprintf(stderr, "the billing page never showed\n");
        return 1;
    }
    // A sync is over for the till when the page holds what it stored.
    const auto pageHolds = [&](qsizetype n) {
        return bench::runUntil([&] {
            const auto& entries = container.read(catalogEntriesProvider)->state().value;
            return entries && entries->size() == n;
        });
    };

    // First full sync.
    bench::runFor(500);
    const double before = bench::statusMiB("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    waitVoid(sync.syncNow());
    const qint64 storedMs = timer.elapsed();
    const double peakStored = bench::statusMiB("VmHWM");
    const bool held = pageHolds(items);
    const qint64 fullMs = timer.elapsed();
    // The page's search built again on the pool, old lists let go.
    bench::runFor(1000);
    const double peak = bench::statusMiB("VmHWM");
    if (sync.state().offline) {
        std::fprintf(stderr, "the sync failed: %s\n", qPrintable(sync.state().lastError.value_or(QString())));
        return 1;
    }
    std::printf("first full sync: %d items, %lld catalog rows, %lld stock rows stored\n", items, bench::tableRows(*db, "catalog_items"),
        bench::tableRows(*db, "stock_levels"));
    if (!held) {
        std::fprintf(stderr, "the billing page never held the synced catalog\n");
        return 1;
    }
    std::printf("  stored after %.2f s, on the billing page after %.2f s\n", double(storedMs) / 1000.0, double(fullMs) / 1000.0);
    std::printf("  peak memory %.1f MiB (target under 150 MiB; %.1f MiB until stored); %.1f MiB before the sync, %.1f MiB "
                "after\n",
        peak, peakStored, before, bench::statusMiB("VmRSS"));
    std::fflush(stdout);

    // The same again over what the first stored, as after a re-pair or a
    // backend that re-stamped its stock: the catalog is replaced whole, and
    // the stock comes as a change answer listing every row, then as a full
    // reload. Each should cost about what the first did.
    const auto again = [&](const char* title, const QString& reset) {
        const auto job = [reset](Connection& c) { c.exec(reset); };
        waitVoid(db->run(job));
        const double rss = bench::statusMiB("VmRSS");
        resetPeak();
        timer.restart();
        waitVoid(sync.syncNow());
        const qint64 ms = timer.elapsed();
        // The watch reads the new catalog and the page builds its search.
        bench::runFor(3000);
        const double top = bench::statusMiB("VmHWM");
        if (sync.state().offline) {
            std::fprintf(stderr, "the sync failed: %s\n", qPrintable(sync.state().lastError.value_or(QString())));
            return false;
        }
        std::printf(
            "%s: %lld catalog rows, %lld stock rows stored\n", title, bench::tableRows(*db, "catalog_items"), bench::tableRows(*db, "stock_levels"));
        std::printf("  stored after %.2f s\n", double(ms) / 1000.0);
        std::printf("  peak memory %.1f MiB (target under 150 MiB); %.1f MiB before the sync\n", top, rss);
        return true;
    };
    if (!again("second full sync over the first, every stock row as a change",
            QStringLiteral("UPDATE terminal_config SET catalog_version = NULL, stock_since = %1")
                .arg(QDateTime::currentDateTime().addDays(-1).toSecsSinceEpoch()))
        || !again("third, a full stock reload over the second",
            QStringLiteral("UPDATE terminal_config SET catalog_version = NULL, stock_full_at = NULL"))) {
        return 1;
    }

    // A backlog drained 50 per cycle.
    const auto enqueueAll = [sales](Connection& c) {
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < sales; ++i) {
            char variant[32];
            std::snprintf(variant, sizeof variant, "var_%06d", i % 1000);
            const Json sale
                = {{"event_id", "bench-" + std::to_string(i)}, {"invoice_number", "BLR01-T1/" + std::to_string(10000 + i)},
                    {"items", Json::array({Json{{"variant_id", variant}, {"quantity", 1}, {"unit_price_minor", 1000}}})},
                    {"totals", {{"total_minor", 1000}}},
                    {"payments", Json::array({Json{{"method", "cash"}, {"amount_minor", 1000}}})}};
            OutboxStore::enqueueIn(c, QString::fromStdString(sale.dump()), now);
        }
    };
    waitVoid(db->transaction(enqueueAll));
    std::vector<double> batches;
    while (wait(db->queueReport()).unsent > 0) {
        timer.restart();
        waitVoid(sync.syncNow());
        batches.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (sync.state().offline) {
            std::fprintf(stderr, "a cycle failed: %s\n", qPrintable(sync.state().lastError.value_or(QString())));
            return 1;
        }
    }
    // The same cycle with nothing to upload, to tell the upload's share.
    std::vector<double> empty;
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        waitVoid(sync.syncNow());
        empty.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(empty.begin(), empty.end());
    std::sort(batches.begin(), batches.end());
    const double mean = std::accumulate(batches.begin(), batches.end(), 0.0) / double(std::max<std::size_t>(batches.size(), 1));
    std::printf("uploading %d queued sales: %zu batches of up to 50\n", sales, batches.size());
    if (!batches.empty()) {
        std::printf("  per batch: mean %.1f ms, median %.1f ms, max %.1f ms (each a whole cycle with its pulls)\n", mean,
            batches[batches.size() / 2], batches.back());
        std::printf("  the same cycle with an empty queue: median %.1f ms, so the upload of 50 takes about %.1f ms\n",
            empty[empty.size() / 2], batches[batches.size() / 2] - empty[empty.size() / 2]);
    }
    const auto sentJob = [](Connection& c) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM sync_outbox WHERE status = 'sent'"))->toInteger();
    };
    std::printf("  marked sent: %lld\n", wait(db->run(sentJob)));

    // Checkout against saveSale of the same sale, the page following.
    const int billLines = 50;
    auto session = std::make_shared<Session>();
    session->cashierId = QStringLiteral("u1");
    session->name = QStringLiteral("Asha");
    CartHooks hooks;
    hooks.session = [session] { return session; };
    hooks.afterSale = [] {};
    auto cart = std::make_shared<CartController>(*db, *api, hooks);
    auto basis = std::make_shared<BillIncludesTaxNotifier>(cart, container.read(pricesIncludeTaxProvider));
    auto bill = std::make_shared<CartBillNotifier>(cart, basis);
    std::vector<double> checkoutMs, saveMs;
    for (int round = 0; round < checkouts; ++round) {
        for (int i = 0; i < billLines; ++i) {
            char variant[32];
            std::snprintf(variant, sizeof variant, "var_%06d", 1 + (round * billLines + i) % (items - 1));
            wait(cart->addById(QString::fromLatin1(variant)));
        }
        cart->setCustomer(std::nullopt, QStringLiteral("9845012345"));
        const bool includesTax = basis->state();
        const PricedBill priced = priceCart(cart->state().items, includesTax);
        const QList<NewPayment> cash{NewPayment{QStringLiteral("cash"), bill->state().value->totalMinor, std::nullopt}};
        const NewSale same = buildSale(*session, cart->state(), priced, includesTax, cash, QStringLiteral("+919845012345"));
        // The page follows the lines added, and the checkout starts from a
        // till as idle as the save's below: right behind other work a
        // database thread still running answers sooner.
        bench::runFor(50);
        timer.restart();
        wait(cart->checkout(cash));
        checkoutMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!cart->state().isEmpty()) {
            std::fprintf(stderr, "the cart was not emptied\n");
            return 1;
        }
        // The page follows the checkout's sale before saveSale is timed, so
        // neither figure carries the other's watch work.
        bench::runFor(50);
        timer.restart();
        wait(db->saveSale(same));
        saveMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        bench::markSalesUploaded(*db);
        // The page follows this sale before the next round.
        bench::runFor(50);
    }
    const double co = medianOf(checkoutMs), save = medianOf(saveMs);
    std::printf("checkout of a %d-line cash bill until the cart is empty, %d rounds, billing page shown (target under 1.3x "
                "saveSale)\n",
        billLines, checkouts);
    std::printf("  checkout median %.3f ms, saveSale median %.3f ms: %.2fx\n", co, save, co / std::max(save, 1e-9));
    page.reset();
    container.dispose();
    return 0;
}
