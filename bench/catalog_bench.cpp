// The catalog on a till with a large range: 100,000 items with two barcodes
// and a stock row each, and 20,000 stored sales of 5 random lines plus 5 of
// one popular item (100,000 lines of it in all), of which 300 are not yet
// uploaded. Prints the barcode lookup times (through the async API, worker
// round trip included), the popular item's lookup, the catalog replacement
// against the same rows written on a raw SQLCipher handle, one emission of
// the catalog watch, and the till's loop of save-then-scan with the catalog
// watch following every save against the same saves without it, before and
// after (each loop from the same unsent sales), and that loop's processor
// time handed between two bare threads for the machine's own floor. Last,
// in a fresh process on the same file, the catalog list's own memory: the
// list is loaded as the billing page loads it (its watch
// behind a notifier), and the heap bytes it holds are divided by its
// entries; the process's resident size with it loaded stands for the till's
// on that page, less the screen itself.
//
//   catalog_bench [--items N] [--rounds N] [--lookups N] [--saves N] [--pace MS] [--without-indexes]
//
// --without-indexes drops the lookup indexes first, to show what they buy;
// the catalog watch is then skipped (it reads every item's barcodes).
// --pace leaves the till idle that long before each bill's save, as between
// customers, so its threads sleep between bills (the bare threads' loop is
// not paced).

#include "bench_catalog.h"
#include "bench_db.h"
#include "bench_support.h"
#include "core/db/app_db.h"
#include "core/db/watch_notifier.h"
#include "core/storage/memory_secret_backend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <malloc.h>
#include <mutex>
#include <sqlite3.h>
#include <thread>
#include <time.h>

using namespace pos;
using pos::bench::ean;
using pos::bench::makeCatalog;
using pos::bench::makeStock;
using pos::bench::spread;
using pos::bench::Spread;
using pos::bench::variantId;
using pos::bench::wait;
using pos::bench::waitVoid;

namespace {

// The item every other bill holds.
constexpr int kPopular = 4242;

// Each sale has 5 random lines and `popularLines` lines of the popular item.
void storeSales(AppDb& db, int items, int sales, int pending, int popularLines, const QDateTime& at)
{
    const auto write = [=](Connection& c) {
        QRandomGenerator rng(7);
        c.transaction([&] {
            for (int s = 0; s < sales; ++s) {
                const bool unsent = s >= sales - pending;
                std::optional<qint64> outbox;
                if (unsent) {
                    outbox = c.insert(SyncOutboxCompanion()
                                          .set(&OutboxEntry::type, QStringLiteral("sale"))
                                          .set(&OutboxEntry::payloadJson, QStringLiteral("{}"))
                                          .set(&OutboxEntry::createdAt, at));
                }
                const QString id = QStringLiteral("sale-%1").arg(s);
                SaleRow sale;
                sale.id = id;
                sale.invoiceNumber = QStringLiteral("HIST/%1").arg(s + 1);
                sale.createdAt = at;
                sale.cashierId = QStringLiteral("u1");
                sale.cashierName = QStringLiteral("Asha");
                sale.pricesIncludeTax = true;
                sale.totalMinor = 5000;
                sale.outboxId = outbox;
                if (!unsent) {
                    sale.uploadedAt = at;
                }
                c.insert(SalesCompanion::fromRow(sale));
                for (int l = 0; l < 5 + popularLines; ++l) {
                    const int v = l < 5 ? int(rng.bounded(items)) : kPopular;
                    c.insert(SaleItemsCompanion()
                                 .set(&SaleItemRow::saleId, id)
                                 .set(&SaleItemRow::variantId, QStringLiteral("var-%1").arg(v, 6, 10, QLatin1Char('0')))
                                 .set(&SaleItemRow::sku, QStringLiteral("SKU-%1").arg(v))
                                 .set(&SaleItemRow::name, QStringLiteral("Item"))
                                 .set(&SaleItemRow::quantity, qint64(1))
                                 .set(&SaleItemRow::unitPriceMinor, qint64(1000))
                                 .set(&SaleItemRow::discountMinor, qint64(0))
                                 .set(&SaleItemRow::taxRateBps, qint64(1800))
                                 .set(&SaleItemRow::taxMinor, qint64(153))
                                 .set(&SaleItemRow::lineTotalMinor, qint64(1000)));
                }
            }
        });
    };
    waitVoid(db.run(write));
}

// A bill of 4 lines, one of them the popular item.
NewSale bill(QRandomGenerator& rng, int items)
{
    NewSale s;
    s.cashierId = QStringLiteral("u1");
    s.cashierName = QStringLiteral("Asha");
    for (int l = 0; l < 4; ++l) {
        const int v = l == 0 ? kPopular : int(rng.bounded(items));
        s.items.append(
            NewSaleItem{variantId(v), QStringLiteral("SKU-%1").arg(v), QStringLiteral("Item"), 1, 1000, 0, 1800, 153, 1000});
    }
    s.payments = {NewPayment{QStringLiteral("cash"), 4000, std::nullopt}};
    s.subtotalMinor = 4000;
    s.taxMinor = 612;
    s.totalMinor = 4000;
    return s;
}

struct TillLoop {
    Spread save; // µs
    Spread scan; // µs
};

// The till's loop: save a bill, then at once scan the first item of the next;
// idle for paceMs before each save.
TillLoop saveThenScan(AppDb& db, int saves, int items, const QString& code, int paceMs = 0)
{
    QRandomGenerator rng(5);
    std::vector<double> saveUs, scanUs;
    for (int i = 0; i < saves; ++i) {
        if (paceMs > 0) {
            pos::bench::idle(paceMs);
        }
        const NewSale sale = bill(rng, items);
        QElapsedTimer t;
        t.start();
        try {
            wait(db.saveSale(sale));
        } catch (const std::exception& e) {
            std::printf("saveSale failed: %s\n", e.what());
            std::exit(1);
        }
        saveUs.push_back(double(t.nsecsElapsed()) / 1e3);
        t.restart();
        const auto entry = wait(db.findByBarcode(code));
        scanUs.push_back(double(t.nsecsElapsed()) / 1e3);
        if (!entry) {
            std::printf("the popular item was not found\n");
            std::exit(1);
        }
    }
    return {spread(std::move(saveUs)), spread(std::move(scanUs))};
}

// The newest sale's row now: the sales of a loop after it are marked
// uploaded once the loop is done (bench::markSalesUploaded), so each loop
// starts from the same unsent sales.
qint64 newestSale(AppDb& db)
{
    const auto read = [](Connection& c) {
        qint64 newest = 0;
        c.query(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM \"sales\""), {},
            [&](const ResultRow& r) { newest = r.integer(0); });
        return newest;
    };
    return wait(db.run(read));
}

// The same loop with no till in it: a bare thread is handed the save's and
// then the scan's processor time (spun, in µs) and the round trip of the
// scan is timed. On a busy machine this is the floor the scheduler leaves
// any program, so the till's figure is read against it.
Spread bareHandoffs(int saves, double saveUs, double scanUs)
{
    using Clock = std::chrono::steady_clock;
    std::mutex lock;
    std::condition_variable turn;
    double asked = 0; // µs of work handed over; 0 when none is pending
    bool stop = false;
    std::thread worker([&] {
        std::unique_lock held(lock);
        for (;;) {
            turn.wait(held, [&] { return asked > 0 || stop; });
            if (stop) {
                return;
            }
            const auto until = Clock::now() + std::chrono::duration<double, std::micro>(asked);
            held.unlock();
            while (Clock::now() < until) {
            }
            held.lock();
            asked = 0;
            turn.notify_all();
        }
    });
    const auto handOver = [&](double us) {
        std::unique_lock held(lock);
        asked = us;
        turn.notify_all();
        turn.wait(held, [&] { return asked == 0; });
    };
    std::vector<double> scanTimes;
    for (int i = 0; i < saves; ++i) {
        handOver(saveUs);
        const auto start = Clock::now();
        handOver(scanUs);
        scanTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    {
        const std::lock_guard held(lock);
        stop = true;
    }
    turn.notify_all();
    worker.join();
    return spread(std::move(scanTimes));
}

Spread timeLookups(AppDb& db, const QStringList& codes, bool expectHit)
{
    std::vector<double> us;
    us.reserve(codes.size());
    for (const QString& code : codes) {
        QElapsedTimer t;
        t.start();
        const auto entry = wait(db.findByBarcode(code));
        us.push_back(double(t.nsecsElapsed()) / 1e3);
        if (entry.has_value() != expectHit) {
            std::printf("unexpected %s for %s\n", entry ? "hit" : "miss", qPrintable(code));
            std::exit(1);
        }
    }
    return spread(std::move(us));
}

// The same rows as replaceCatalog writes (the bench catalog lists no code
// twice), on a raw handle with one prepared statement per table.
double rawReplace(const QString& path, const QList<CatalogItem>& items, qint64 version)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
        QStringLiteral("PRAGMA key = '%1'; PRAGMA secure_delete = ON;").arg(QLatin1String(bench::kDbKey)).toUtf8().constData(),
        nullptr, nullptr, nullptr);
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(
        db, "BEGIN IMMEDIATE; DELETE FROM \"catalog_items\"; DELETE FROM \"catalog_barcodes\";", nullptr, nullptr, nullptr);
    sqlite3_stmt* item = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO \"catalog_items\" (\"id\", \"product_id\", \"sku\", \"name\", \"product_name\", \"variant_name\", "
        "\"barcode\", \"hsn_code\", \"category_id\", \"category_name\", \"price_minor\", \"mrp_minor\", \"tax_rate_bps\", "
        "\"track_stock\", \"image_url\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &item, nullptr);
    sqlite3_stmt* code = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO \"catalog_barcodes\" (\"barcode\", \"variant_id\", \"is_primary\") VALUES (?, ?, ?)", -1,
        &code, nullptr);
    const auto text = [](sqlite3_stmt* st, int i, const std::optional<QString>& v) {
        if (!v) {
            sqlite3_bind_null(st, i);
            return;
        }
        const QByteArray b = v->toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    const auto number = [](sqlite3_stmt* st, int i, const std::optional<qint64>& v) {
        v ? sqlite3_bind_int64(st, i, *v) : sqlite3_bind_null(st, i);
    };
    for (const CatalogItem& it : items) {
        text(item, 1, it.id);
        text(item, 2, it.productId);
        text(item, 3, it.sku);
        text(item, 4, it.name);
        text(item, 5, it.productName);
        text(item, 6, it.variantName);
        text(item, 7, it.barcode);
        text(item, 8, it.hsnCode);
        text(item, 9, it.categoryId);
        text(item, 10, it.categoryName);
        number(item, 11, it.priceMinor);
        number(item, 12, it.mrpMinor);
        number(item, 13, it.taxRateBps);
        number(item, 14, it.trackStock ? 1 : 0);
        text(item, 15, it.imageUrl);
        sqlite3_step(item);
        sqlite3_reset(item);
    }
    for (const CatalogItem& it : items) {
        for (const QString& b : it.barcodes) {
            text(code, 1, b);
            text(code, 2, it.id);
            number(code, 3, it.barcode && *it.barcode == b ? 1 : 0);
            sqlite3_step(code);
            sqlite3_reset(code);
        }
    }
    sqlite3_finalize(item);
    sqlite3_finalize(code);
    sqlite3_stmt* cursor = nullptr;
    sqlite3_prepare_v2(db, "UPDATE \"terminal_config\" SET \"catalog_version\" = ?", -1, &cursor, nullptr);
    sqlite3_bind_int64(cursor, 1, version);
    sqlite3_step(cursor);
    sqlite3_finalize(cursor);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Heap bytes in use over every arena (the list is read on the database's
// thread), after handing freed memory back: what the arenas hold less what
// lies free in them, plus the blocks mapped on their own.
double heapInUse()
{
    malloc_trim(0);
    char* buf = nullptr;
    size_t len = 0;
    FILE* out = open_memstream(&buf, &len);
    malloc_info(0, out);
    std::fclose(out);
    const QByteArray xml(buf, qsizetype(len));
    std::free(buf);
    const QByteArray totals = xml.mid(xml.lastIndexOf("</heap>"));
    const auto figure = [&](const QByteArray& tag) {
        const qsizetype at = totals.indexOf(tag);
        if (at < 0) {
            return 0.0;
        }
        const qsizetype from = totals.indexOf("size=\"", at) + 6;
        return totals.mid(from, totals.indexOf('"', from) - from).toDouble();
    };
    return figure("<system type=\"current\"") - figure("<total type=\"fast\"") - figure("<total type=\"rest\"")
        + figure("<total type=\"mmap\"");
}

// CPU time of every thread of the process: on a loaded machine it shows
// what the work itself costs, apart from the time spent waiting for a core.
double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Lets the freeing of old lists on the pools finish.
void settle()
{
    pos::WorkPool::interactive().waitForDone();
    pos::WorkPool::bulk().waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

// The catalog list loaded as the billing page loads it (its watch behind a
// notifier) from the database in `dir`, its heap bytes per entry and the
// process's resident size before and with it.
int measureList(const QString& dir)
{
    auto db = bench::openBenchDb(dir);
    // One small read first, so the connections and their caches are counted
    // in the figure before.
    wait(db->hsnCodes({QStringLiteral("var-000001")}));
    settle();
    const double heapBefore = heapInUse();
    const double rssBefore = bench::statusMiB("VmRSS");
    using Entries = std::decay_t<decltype(*db->watchCatalog()->value())>;
    WatchNotifier<Entries> page(db->watchCatalog(), nullptr);
    {
        QEventLoop loop;
        QObject::connect(&page, &Notifier::changed, &loop, [&] {
            if (!page.state().isLoading()) {
                loop.quit();
            }
        });
        loop.exec();
    }
    settle();
    const double heapAfter = heapInUse();
    const qsizetype count = page.state().value ? page.state().value->size() : 0;
    std::printf(
        "the catalog list as the billing page holds it, %lld entries (target: the till under 120 MB)\n", qlonglong(count));
    std::printf("  own memory: %.0f bytes per entry (%.1f MiB)\n",
        (heapAfter - heapBefore) / double(std::max<qsizetype>(count, 1)), (heapAfter - heapBefore) / 1048576.0);
    std::printf("  process resident: %.1f MiB before the list, %.1f MiB with it (peak %.1f MiB)\n", rssBefore,
        bench::statusMiB("VmRSS"), bench::statusMiB("VmHWM"));
    std::fflush(stdout);
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QStringLiteral("--measure-list")) {
        return measureList(args.at(2));
    }
    const int items = bench::intArg(args, QStringLiteral("--items"), 100000);
    const int rounds = bench::intArg(args, QStringLiteral("--rounds"), 3);
    const int lookups = bench::intArg(args, QStringLiteral("--lookups"), 2000);
    const int saves = bench::intArg(args, QStringLiteral("--saves"), 300);
    const bool withoutIndexes = args.contains(QStringLiteral("--without-indexes"));
    const int paceMs = bench::intArg(args, QStringLiteral("--pace"), 0);
    const int sales = 20000, linesPending = 300, popularLines = 5;

    QTemporaryDir dir;
    auto db = bench::openBenchDb(dir.path());
    const QDateTime now = QDateTime::currentDateTime();

    const TerminalInfo info = bench::benchTerminal();
    waitVoid(db->saveTerminal(info, QStringLiteral("install"), now, now));

    std::printf("setting up %d items, %d sales (%d not uploaded, %d lines of the popular item)...\n", items, sales, linesPending,
        sales * popularLines);
    const QList<CatalogItem> catalog = makeCatalog(items);
    waitVoid(db->replaceCatalog(catalog, 1));
    waitVoid(db->applyStock(makeStock(items, now), true, now));
    storeSales(*db, items, sales, linesPending, popularLines, now);
    if (withoutIndexes) {
        const auto drop = [](Connection& c) {
            QStringList names;
            c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"), {},
                [&](const ResultRow& r) { names << r.text(0); });
            for (const QString& n : names) {
                c.exec(QStringLiteral("DROP INDEX \"%1\"").arg(n));
            }
            return names;
        };
        std::printf("dropped indexes: %s\n", qPrintable(wait(db->run(drop)).join(QStringLiteral(", "))));
    }

    // Lookups.
    QRandomGenerator rng(99);
    QStringList exact, prefixed, miss;
    for (int i = 0; i < lookups; ++i) {
        const int v = int(rng.bounded(items));
        exact << ean(v);
        prefixed << QStringLiteral("]E0") + ean(v);
        miss << QStringLiteral("777%1").arg(rng.bounded(1000000000), 10, 10, QLatin1Char('0'));
    }
    timeLookups(*db, exact.mid(0, 50), true); // warm the statement cache and pages
    const Spread hit = timeLookups(*db, exact, true);
    const Spread variant = timeLookups(*db, prefixed, true);
    const Spread missed = timeLookups(*db, miss, false);
    std::printf("findByBarcode over %d lookups each (target median < 1 ms)\n", lookups);
    std::printf("  hit, exact code:     median %7.3f ms   p99 %7.3f ms\n", hit.median / 1e3, hit.p99 / 1e3);
    std::printf("  hit, through prefix: median %7.3f ms   p99 %7.3f ms\n", variant.median / 1e3, variant.p99 / 1e3);
    std::printf("  miss:                median %7.3f ms   p99 %7.3f ms\n", missed.median / 1e3, missed.p99 / 1e3);
    const Spread popular = timeLookups(*db, QStringList(lookups, ean(kPopular)), true);
    std::printf(
        "findByBarcode of the popular item (%d lines sold), %d lookups (target p99 < 2 ms)\n", sales * popularLines, lookups);
    std::printf("  median %7.3f ms   p99 %7.3f ms\n", popular.median / 1e3, popular.p99 / 1e3);

    // Replacement of the whole catalog, layer against raw handle, alternated.
    std::vector<double> layerMs, rawMs;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        waitVoid(db->replaceCatalog(catalog, 2 + r));
        layerMs.push_back(double(t.nsecsElapsed()) / 1e6);
        rawMs.push_back(rawReplace(db->path(), catalog, 100 + r));
    }
    const double layer = median(layerMs), raw = median(rawMs);
    std::printf("replaceCatalog of %d items (median of %d; target < 5000 ms and <= 1.50x raw)\n", items, rounds);
    std::printf("  layer: %8.1f ms\n  raw:   %8.1f ms\n  ratio: %8.2fx\n", layer, raw, layer / raw);

    if (!withoutIndexes) {
        std::vector<double> emitMs, emitCpuMs;
        qsizetype count = 0;
        for (int r = 0; r < rounds; ++r) {
            const double cpuBefore = processCpuMs();
            QElapsedTimer t;
            t.start();
            auto watch = db->watchCatalog();
            QEventLoop loop;
            QObject::connect(watch.get(), &QueryWatchBase::updated, &loop, &QEventLoop::quit);
            QObject::connect(watch.get(), &QueryWatchBase::failed, &loop, &QEventLoop::quit);
            loop.exec();
            emitMs.push_back(double(t.nsecsElapsed()) / 1e6);
            emitCpuMs.push_back(processCpuMs() - cpuBefore);
            count = watch->value() ? watch->value()->size() : -1;
        }
        std::printf("watchCatalog, one emission of %lld entries (median of %d; target < 1000 ms)\n", qlonglong(count), rounds);
        std::printf("  %8.1f ms (slowest %.1f ms); CPU time of the process meanwhile %.1f ms\n", median(emitMs),
            *std::max_element(emitMs.begin(), emitMs.end()), median(emitCpuMs));

        const qint64 before = newestSale(*db);
        const double loopCpuBefore = processCpuMs();
        const TillLoop alone = saveThenScan(*db, saves, items, ean(kPopular), paceMs);
        const double loopCpuUs = (processCpuMs() - loopCpuBefore) * 1e3 / saves;
        pos::bench::markSalesUploaded(*db, before);
        auto watch = db->watchCatalog();
        {
            QEventLoop loop;
            QObject::connect(watch.get(), &QueryWatchBase::updated, &loop, &QEventLoop::quit);
            QObject::connect(watch.get(), &QueryWatchBase::failed, &loop, &QEventLoop::quit);
            loop.exec();
        }
        const int runsBefore = watch->runs();
        const int wholeBefore = watch->wholeRuns();
        const TillLoop watched = saveThenScan(*db, saves, items, ean(kPopular), paceMs);
        // The last save's update lands before the counts are read.
        pos::bench::idle(500);
        std::printf("save, then scan the popular item at once, %d bills of 4 lines (read connection: %s)\n", saves,
            db->hasReadConnection() ? "yes" : "no");
        std::printf("  without the catalog watch: save median %7.3f ms p99 %7.3f ms   scan median %7.3f ms p99 %7.3f ms\n",
            alone.save.median / 1e3, alone.save.p99 / 1e3, alone.scan.median / 1e3, alone.scan.p99 / 1e3);
        std::printf("  with the catalog watch:    save median %7.3f ms p99 %7.3f ms   scan median %7.3f ms p99 %7.3f ms\n",
            watched.save.median / 1e3, watched.save.p99 / 1e3, watched.scan.median / 1e3, watched.scan.p99 / 1e3);
        std::printf("  scan p99 with the watch: %.3f ms (target < 5 ms); save median ratio %.2fx (target <= 1.50x)\n",
            watched.scan.p99 / 1e3, watched.save.median / alone.save.median);
        // The processor time of the loop without the watch, shared between
        // save and scan as their medians are.
        const double scanShare = alone.scan.median / (alone.save.median + alone.scan.median);
        const Spread bare = bareHandoffs(saves, loopCpuUs * (1 - scanShare), loopCpuUs * scanShare);
        std::printf("  its processor time handed between two bare threads:              scan median %7.3f ms p99 %7.3f ms\n",
            bare.median / 1e3, bare.p99 / 1e3);
        std::printf("  catalog re-runs during the loop (whole reads of the catalog): %d (target 0); "
                    "sales' lines updated in place: %d\n",
            watch->wholeRuns() - wholeBefore, (watch->runs() - runsBefore) - (watch->wholeRuns() - wholeBefore));
        // Once more with the watch gone, after it: what a loop costs later
        // in the run, whatever it runs with.
        watch.reset();
        pos::bench::markSalesUploaded(*db, before);
        pos::bench::idle(500);
        const TillLoop after = saveThenScan(*db, saves, items, ean(kPopular), paceMs);
        std::printf("  without it again, after:   save median %7.3f ms p99 %7.3f ms   scan median %7.3f ms p99 %7.3f ms\n",
            after.save.median / 1e3, after.save.p99 / 1e3, after.scan.median / 1e3, after.scan.p99 / 1e3);
    }

    if (!withoutIndexes) {
        // In a fresh process, so nothing this one allocated counts.
        std::fflush(stdout);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure-list"), dir.path()});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::printf("measuring the list failed: %s\n", qPrintable(child.errorString()));
        }
    }
    return 0;
}
