// The sync loop against the fake backend on loopback. First a till's first
// full sync of a large catalog with stock: every page over HTTP, decoded and
// stored in the cycle's one transaction; total time and peak memory. The
// same twice more over the stored catalog (stock as changes to every row,
// then as a full reload), each with its own peak. Then a
// backlog of queued sales drained 50 per cycle: time per batch (the cycle
// with its light pulls around the upload).
//
//   sync_bench [--items N] [--sales N]
//
// The fake backend runs in a child process, so the memory figures are the
// till's alone.

#include "bench_backend.h"
#include "bench_support.h"
#include "core/api/http_backend_api.h"
#include "core/db/app_db.h"
#include "core/storage/secure_store.h"
#include "features/sync/sync_controller.h"

#include <QCoreApplication>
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

qint64 count(AppDb& db, const char* table)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table));
    const auto job = [sql](Connection& c) { return c.scalar(sql)->toInteger(); };
    return wait(db.run(job));
}

int argValue(const QStringList& args, const QString& name, int fallback)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

} // namespace

static int run(const bench::ServedBackend& served, int items, int sales);

int main(int argc, char** argv)
{
    // Before any thread exists: the child only serves.
    QStringList raw;
    for (int i = 0; i < argc; ++i) {
        raw << QString::fromLocal8Bit(argv[i]);
    }
    const int items = argValue(raw, QStringLiteral("--items"), 100000);
    const int sales = argValue(raw, QStringLiteral("--sales"), 5000);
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
    QCoreApplication app(argc, argv);
    const int status = run(served, items, sales);
    served.stop();
    return status;
}

static int run(const bench::ServedBackend& served, int items, int sales)
{
    auto store = bench::signedInStore(served);
    bench::QuietReporter reporter;
    HttpBackendOptions options;
    options.baseUrl = QString::fromStdString(served.baseUrl);
    std::shared_ptr<BackendApi> api(HttpBackendApi::create({}, reporter, *store, options));

    QTemporaryDir dir;
    std::shared_ptr<AppDb> db(AppDb::encrypted(store, dir.path()));
    const TerminalInfo info = wait(api->me());
    waitVoid(db->saveTerminal(info, QStringLiteral("install-1"), QDateTime::currentDateTime(), QDateTime::currentDateTime()));

    SyncController sync(db, api, reporter, SystemClock::instance(), options.baseUrl);

    // First full sync.
    const double before = bench::statusMiB("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    waitVoid(sync.syncNow());
    const qint64 fullMs = timer.elapsed();
    const double peak = bench::statusMiB("VmHWM");
    if (sync.state().offline) {
        std::fprintf(stderr, "the sync failed: %s\n", qPrintable(sync.state().lastError.value_or(QString())));
        return 1;
    }
    std::printf("first full sync: %d items, %lld catalog rows, %lld stock rows stored\n", items, count(*db, "catalog_items"),
        count(*db, "stock_levels"));
    std::printf("  total %.2f s (target under 30 s)\n", double(fullMs) / 1000.0);
    std::printf("  peak memory %.1f MiB (target under 300 MB); %.1f MiB before the sync\n", peak, before);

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
        const double top = bench::statusMiB("VmHWM");
        if (sync.state().offline) {
            std::fprintf(stderr, "the sync failed: %s\n", qPrintable(sync.state().lastError.value_or(QString())));
            return false;
        }
        std::printf(
            "%s: %lld catalog rows, %lld stock rows stored\n", title, count(*db, "catalog_items"), count(*db, "stock_levels"));
        std::printf("  total %.2f s\n", double(ms) / 1000.0);
        std::printf("  peak memory %.1f MiB (target under 200 MiB); %.1f MiB before the sync\n", top, rss);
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
    return 0;
}
