// The dashboard's figures on a till with a large history: the offline build
// over 200,000 stored sales of the last eleven months (three lines each) and
// a 100,000-item catalog, with the longest stall of the screen's thread; and
// the online merge of 5,000 unsent sales into the server's figures.
// Then the page itself, three times in a fresh process each: from the
// billing page with the whole catalog, a click on the dashboard as the shell
// makes it in its kept window (the billing page goes, the dashboard comes),
// with the backend unreachable so the till's own figures show. It prints
// the time to the page's first frame and to its figures, the longest stall
// of the screen's thread from the click until the figures and their counts
// are in, and the resident size on the dashboard over that on the billing
// page.
//
//   dashboard_bench [--runs N]
#include "bench_catalog.h"
#include "bench_db.h"
#include "bench_support.h"
#include "bench_till.h"

#include "core/db/connection.h"
#include "features/dashboard/catalog_figures.h"
#include "features/dashboard/dashboard_provider.h"
#include "features/dashboard/local_dashboard.h"
#include "features/sales/local_sales.h"
#include "pages/dashboard/dashboard_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

using namespace pos;

namespace {

constexpr int kSales = 200000;
constexpr int kItems = 100000;
constexpr int kUnsent = 5000;
constexpr int kRuns = 5;

// Sales spread over the eleven months before `now`, the newest kUnsent
// still waiting for upload.
void seedSales(Connection& c, const QDateTime& now)
{
    const qint64 span = qint64(now.secsTo(now.addMonths(-11))) * -1;
    const QStringList methods{QStringLiteral("cash"), QStringLiteral("card"), QStringLiteral("upi")};
    for (int i = 0; i < kSales; ++i) {
        const QDateTime at = now.addSecs(-span + span * i / kSales);
        const bool pending = i >= kSales - kUnsent;
        c.execute(QStringLiteral("INSERT INTO \"sync_outbox\" (\"type\", \"payload_json\", \"created_at\", \"status\") VALUES "
                                 "('sale', '{}', ?, ?)"),
            {at, pending ? QStringLiteral("pending") : QStringLiteral("sent")});
        const qint64 outbox = c.lastInsertRowid();
        const QString id = QStringLiteral("s-%1").arg(i);
        c.execute(QStringLiteral("INSERT INTO \"sales\" (\"id\", \"invoice_number\", \"created_at\", \"cashier_id\", "
                                 "\"cashier_name\", \"customer_phone\", \"prices_include_tax\", \"subtotal_minor\", "
                                 "\"discount_minor\", \"tax_minor\", \"total_minor\", \"outbox_id\", \"uploaded_at\") "
                                 "VALUES (?, ?, ?, 'u1', 'Asha', ?, 1, 30000, 0, 0, 30000, ?, ?)"),
            {id, QStringLiteral("INV-%1").arg(i), at, QStringLiteral("98%1").arg(i % 5000, 8, 10, QLatin1Char('0')), outbox,
                pending ? std::optional<QDateTime>() : std::optional<QDateTime>(at)});
        for (int l = 0; l < 3; ++l) {
            c.execute(QStringLiteral("INSERT INTO \"sale_items\" (\"sale_id\", \"variant_id\", \"sku\", \"name\", \"quantity\", "
                                     "\"unit_price_minor\", \"discount_minor\", \"tax_rate_bps\", \"tax_minor\", "
                                     "\"line_total_minor\") VALUES (?, ?, 'SKU', 'Item', 1, 10000, 0, 0, 0, 10000)"),
                {id, bench::variantId((i * 3 + l) % kItems)});
        }
        c.execute(
            QStringLiteral("INSERT INTO \"sale_payments\" (\"sale_id\", \"method\", \"amount_minor\") VALUES (?, ?, 30000)"),
            {id, methods[i % 3]});
    }
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// In a fresh process over the seeded file: the click from billing to the
// dashboard, one line of figures.
int measurePage(const QString& dir)
{
    QTextStream out(stdout);
    auto store = bench::benchSecureStore();
    std::shared_ptr<AppDb> db = bench::openBenchDb(dir, store);
    bench::EmptyReporter reporter;
    // The dashboard falls back on the till's figures.
    ProviderContainer container;
    bench::offerOfflineTill(container, store, db, reporter);
    bench::ShellWindow shell;
    shell.swapTo(new BillingPage(container));
    const auto billingHolds = [&container] {
        const auto& entries = container.read(catalogEntriesProvider)->state().value;
        return entries && entries->size() == kItems;
    };
    if (!bench::runUntil(billingHolds)) {
        out << "the billing page never held the catalog\n";
        return 1;
    }
    // Whatever the page started settles.
    bench::runFor(2000);
    const double billingMiB = bench::statusMiB("VmRSS");

    bench::StallMeter stall;
    QElapsedTimer click;
    stall.start();
    click.start();
    auto* dashboard = new DashboardPage(container);
    const double madeMs = double(click.nsecsElapsed()) / 1e6;
    bench::FirstPaint frame(dashboard, click);
    shell.swapTo(dashboard);
    const auto figuresShown = [&] { return dashboard->findChild<QWidget*>(QStringLiteral("dashboardTrend")) != nullptr; };
    if (!bench::runUntil([&] { return frame.painted() && figuresShown(); })) {
        out << "the dashboard never showed its figures\n";
        return 1;
    }
    const double figuresMs = double(click.nsecsElapsed()) / 1e6;
    // The counts that follow the figures (catalog size, uploads) come in.
    bench::runFor(1000);
    const double longest = stall.stop();
    bench::runFor(2000);
    const double dashboardMiB = bench::statusMiB("VmRSS");
    out << "  first frame " << frame.ms() << " ms (target under 100), figures " << figuresMs
        << " ms, longest stall of the screen's thread " << longest << " ms (target under 16); resident "
        << dashboardMiB - billingMiB << " MiB over billing (target under 20: " << billingMiB << " -> " << dashboardMiB
        << " MiB)\n";
    out << "    dashboard made after " << madeMs << " ms; the longest stall ended " << stall.longestEndMs()
        << " ms after the click\n";
    out.flush();
    container.dispose();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QStringLiteral("--measure-page")) {
        return measurePage(args.at(2));
    }
    const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
    const int pageRuns = runsAt >= 0 && runsAt + 1 < args.size() ? args.at(runsAt + 1).toInt() : 3;
    QTextStream out(stdout);
    QTemporaryDir dir;
    std::unique_ptr<AppDb> db = bench::openBenchDb(dir.path());
    const QDateTime now = QDateTime::currentDateTime();
    const TerminalInfo info = bench::benchTerminal();
    bench::waitVoid(db->saveTerminal(info, QStringLiteral("install"), now, now));

    bench::waitVoid(db->replaceCatalog(bench::makeCatalog(kItems), 1));
    bench::waitVoid(db->applyStock(bench::makeStock(kItems, now), true, now));
    const auto seed = [now](Connection& c) { seedSales(c, now); };
    QElapsedTimer seeding;
    seeding.start();
    bench::waitVoid(db->transaction(seed));
    out << "seeded " << kSales << " sales and " << kItems << " items in " << seeding.elapsed() << " ms\n";

    // Offline: the time to the figures, and the longest gap between ticks
    // of a 1 ms timer on the screen's thread meanwhile.
    QList<double> times;
    QList<double> stalls;
    DashboardData local;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
        QElapsedTimer t;
        t.start();
        sinceTick.start();
        ticker.start();
        local = bench::wait(localDashboard(db.get(), now));
        times << double(t.nsecsElapsed()) / 1e6;
        ticker.stop();
        longest = std::max(longest, sinceTick.elapsed());
        stalls << double(longest);
    }
    out << "offline figures: median " << median(times) << " ms (budget 1000), longest UI stall "
        << *std::max_element(stalls.begin(), stalls.end()) << " ms (budget 50); today " << local.today.orders << " bills, "
        << local.recentBills.size() << " recent bills, " << local.topProducts.size() << " top products\n";

    // Where the time goes, step by step.
    {
        QElapsedTimer t;
        t.start();
        const auto catalog = [](Connection& c) { return CatalogFigures::readIn(c); };
        bench::wait(db->runInBackground(catalog));
        const qint64 catalogMs = t.restart();
        const QDateTime since = LocalDashboard::since(now);
        const DashboardData base = DashboardData::empty(now, 0, 0);
        const auto recent = [&base, since](Connection& c) { return LocalDashboard::recentIn(c, base, since); };
        const DashboardData days = bench::wait(db->runInBackground(recent));
        const qint64 recentMs = t.restart();
        const auto series = [&base, since](Connection& c) {
            DashboardData d = base;
            LocalDashboard::addSeriesIn(c, d, since);
            return d;
        };
        bench::wait(db->runInBackground(series));
        const qint64 seriesMs = t.restart();
        const auto top = [&base, since](Connection& c) { return LocalDashboard::topProductsIn(c, base, since); };
        bench::wait(db->runInBackground(top));
        const qint64 topMs = t.elapsed();
        out << "  catalog figures " << catalogMs << " ms, today and yesterday with the newest bills " << recentMs << " ms ("
            << days.today.orders + days.yesterday.orders << " sales), series " << seriesMs << " ms, top products " << topMs
            << " ms\n";
    }

    // The route it replaces, every sale read and merged, gives the same
    // figures.
    {
        QElapsedTimer t;
        t.start();
        const QDateTime since = LocalDashboard::since(now);
        const auto read = [since](Connection& c) { return readLocalSalesIn(c, false, since); };
        const QList<LocalSale> stored = bench::wait(db->runInBackground(read));
        const qint64 readMs = t.restart();
        const DashboardData merged = DashboardData::empty(now, local.inventoryValueMinor, local.lowStockItems).withSales(stored);
        const qint64 mergeMs = t.elapsed();
        // The bench's best sellers all tie (one unit of 100.00 each), and
        // ties may come in either order: those compare by their amounts.
        const auto amounts = [](const QList<DashTopProduct>& products) {
            QList<std::pair<qint64, qint64>> out;
            for (const DashTopProduct& p : products) {
                out.append({p.quantity, p.salesMinor});
            }
            return out;
        };
        DashboardData a = merged;
        DashboardData b = local;
        const bool sameTop = amounts(a.topProducts) == amounts(b.topProducts);
        a.topProducts.clear();
        b.topProducts.clear();
        out << "  every sale read and merged instead: reading " << stored.size() << " sales " << readMs << " ms, adding them up "
            << mergeMs << " ms; same figures: " << (sameTop && a == b ? "yes" : "NO") << "\n";
    }

    // Online: 5,000 unsent sales into the server's figures.
    const QList<LocalSale> pending = bench::wait(loadLocalSales(*db, true));
    DashboardData server = DashboardData::empty(now, 0, 0);
    server.fromServer = true;
    QList<double> merges;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        const DashboardData merged = server.withSales(pending);
        merges << double(t.nsecsElapsed()) / 1e6;
        if (merged.today.orders < 0) {
            return 1;
        }
    }
    out << "online merge of " << pending.size() << " unsent sales: median " << median(merges) << " ms (budget 100)\n";

    out << "a click from billing to the dashboard, " << kItems << " items, offline, offscreen at 1366x768:\n";
    out.flush();
    db.reset();
    for (int run = 0; run < pageRuns; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure-page"), dir.path()});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            out << "measuring the page failed: " << child.errorString() << "\n";
            return 1;
        }
    }
    return 0;
}
