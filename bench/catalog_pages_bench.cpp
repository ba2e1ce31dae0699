// The products and inventory pages over a catalog of 100,000 items, in a
// 1280x720 window, offscreen. Each figure is one keystroke in the page's
// search box, from the key to the page redrawn: the filter's change, the
// page's selection over its prepared search texts, the model's update and
// the table painted. Queries are typed a key at a time and taken back with
// Backspace, so both narrowing and widening are timed.
//
// Opening a page is timed from the click (the page made and swapped into
// the kept window, as the shell does) to its first frame and to its rows
// all shown, with the longest gap between ticks of a 1 ms timer on the
// screen's thread meanwhile, and the page's memory: the process's resident
// size over that of the billing screen's cart card holding the same
// catalog.
//
//   catalog_pages_bench [--items N] [--rounds N]

#include "utils/freed_memory.h"
#include "bench_catalog.h"
#include "bench_db.h"
#include "bench_support.h"
#include "screen_watch.h"
#include "shell_window.h"
#include "core/db/db_provider.h"
#include "core/storage/secure_store_provider.h"
#include "features/cart/cart_providers.h"
#include "features/catalog/catalog_providers.h"
#include "pages/billing/cart_card.h"
#include "pages/inventory/inventory_page.h"
#include "pages/inventory/inventory_table_card.h"
#include "pages/products/product_table_card.h"
#include "pages/products/products_page.h"
#include "theme/app_theme.h"
#include "widgets/controls/search_field.h"
#include "widgets/list/record_table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <ctime>
#include <malloc.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace pos;

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The screen thread's processor time per key, beside the wall time: on a
// busy machine the two part.
std::vector<double> g_keyCpuMs;

// Types each query a key at a time, then takes it back, timing every key
// up to the table's viewport painted.
std::vector<double> timeTyping(QLineEdit* field, QWidget* painted, int rounds)
{
    g_keyCpuMs.clear();
    const QStringList queries{
        QStringLiteral("item 4"), QStringLiteral("sku-99"), QStringLiteral("89000001"), QStringLiteral("alt-5")};
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        for (const QString& q : queries) {
            for (const QChar c : q) {
                timer.start();
                const double cpu = threadCpuMs();
                bench::pressKey(field, 0, QString(c));
                painted->repaint();
                ms.push_back(double(timer.nsecsElapsed()) / 1e6);
                g_keyCpuMs.push_back(threadCpuMs() - cpu);
            }
            for (qsizetype i = 0; i < q.size(); ++i) {
                timer.start();
                const double cpu = threadCpuMs();
                bench::pressKey(field, Qt::Key_Backspace, {});
                painted->repaint();
                ms.push_back(double(timer.nsecsElapsed()) / 1e6);
                g_keyCpuMs.push_back(threadCpuMs() - cpu);
            }
        }
    }
    return ms;
}

void report(const char* what, const std::vector<double>& ms)
{
    const bench::Spread s = bench::spread(ms);
    std::printf("%-44s median %7.2f ms   p99 %7.2f ms   max %7.2f ms   (%zu keys)\n", what, s.median, s.p99, s.max, ms.size());
    const bench::Spread cpu = bench::spread(g_keyCpuMs);
    std::printf("%-44s median %7.2f ms   p99 %7.2f ms   max %7.2f ms\n", "  of which the screen thread's processor time", cpu.median,
        cpu.p99, cpu.max);
}

// Resident size, after handing freed memory back.
double residentMiB()
{
    malloc_trim(0);
    FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0;
    long resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs the loop once as a running loop would, objects let go of with
// deleteLater() included.
void turn(int waitMs)
{
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, waitMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Makes the page, swaps it into `shell` and runs the loop until `ready`,
// reporting the first frame, the rows all shown, the longest stall and the
// memory over `base`.
template <class Page, class Ready>
Page* openPage(bench::ShellWindow& shell, ProviderContainer& container, const char* name, double baseMiB, Ready ready)
{
    bench::StallMeter stalls;
    QElapsedTimer clock;
    stalls.start();
    clock.start();
    auto* page = new Page(container);
    const double madeMs = double(clock.nsecsElapsed()) / 1e6;
    bench::FirstPaint painted(page, clock);
    shell.swapTo(page);
    const double shownMs = double(clock.nsecsElapsed()) / 1e6;
    while (!ready(*page) || !painted.painted()) {
        if (clock.elapsed() > 120000) {
            std::printf("%s never showed the catalog\n", name);
            std::exit(1);
        }
        turn(5);
    }
    const double all = double(clock.nsecsElapsed()) / 1e6;
    const double stall = stalls.stop();
    std::printf("%s page: first frame %7.1f ms   rows all shown %7.1f ms   longest stall %7.1f ms   memory over billing %6.1f MiB\n",
        name, painted.ms(), all, stall, residentMiB() - baseMiB);
    std::printf("    page made after %.1f ms, in the window after %.1f ms; the longest stall ended %.1f ms after the click (at %lld)\n", madeMs, shownMs, stalls.longestEndMs(), (long long)clock.msecsSinceReference());
    return page;
}

// The window left empty and given time to settle, the last page gone.
void emptyWindow(bench::ShellWindow& shell)
{
    shell.swapTo(new QWidget);
    for (int i = 0; i < 200; ++i) {
        turn(10);
    }
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    // The inventory page asks for stock movements: nothing answers here.
    qputenv("VANTREL_API_BASE", "http://127.0.0.1:9/api/v1");
    QApplication app(argc, argv);
    // As the till sets it at start-up.
    pos::setAllocatorPolicy();
    const QStringList args = app.arguments();
    const int n = bench::intArg(args, QStringLiteral("--items"), 100000);
    const int rounds = bench::intArg(args, QStringLiteral("--rounds"), 3);
    AppTheme::build(BrandColors::defaults()).apply(app);

    QTemporaryDir dir;
    std::shared_ptr<SecureStore> store = bench::benchSecureStore();
    std::shared_ptr<AppDb> db(bench::openBenchDb(dir.path(), store));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    bench::waitVoid(db->replaceCatalog(bench::makeCatalog(n), 1));
    bench::waitVoid(db->applyStock(bench::makeStock(n, now), true, now));

    ProviderContainer container;
    container.overrideWith(secureStoreProvider, store);
    container.overrideWith(dbProvider, db);
    std::printf("catalog pages over %d items, %d rounds\n", n, rounds);

    // The billing screen's cart card, holding the catalog as a till does
    // before any catalog page opens.
    auto billing = std::make_unique<CartCard>(container);
    billing->resize(760, 640);
    billing->show();
    // Until it holds the whole catalog and its search index: on a loaded
    // machine reading 100,000 rows outlasts a fixed wait, and the first
    // page opened would be charged for billing's catalog.
    const auto billingHolds = [&container, n] {
        const auto& entries = container.read(catalogEntriesProvider)->state().value;
        const auto& index = container.read(catalogIndexProvider)->state().value;
        return entries && entries->size() == n && index && *index && (*index)->size() == n;
    };
    QElapsedTimer waited;
    waited.start();
    while (!billingHolds()) {
        if (waited.elapsed() > 120000) {
            std::printf("billing never held the catalog\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    // The shell's window, there before any page opens in it.
    bench::ShellWindow shell(QSize(1280, 720));
    emptyWindow(shell);
    {
        const double base = residentMiB();
        auto* page = openPage<ProductsPage>(shell, container, "products", base, [](ProductsPage& p) {
            auto* footer = p.findChild<QLabel*>(QStringLiteral("productFooterText"));
            return footer && footer->text().startsWith(QStringLiteral("Showing"));
        });
        auto* field = page->tableCard()->toolbar()->search();
        field->setFocus();
        report("products: key to first page redrawn", timeTyping(field, page->tableCard()->table()->viewport(), rounds));
    }
    emptyWindow(shell);
    {
        const double base = residentMiB();
        auto* page = openPage<InventoryPage>(shell, container, "inventory", base,
            [n](InventoryPage& p) { return p.tableCard() && p.tableCard()->table()->model()->rowCount() == n; });
        auto* field = page->tableCard()->filters()->search();
        field->setFocus();
        report("inventory: key to table updated", timeTyping(field, page->tableCard()->table()->viewport(), rounds));
    }
    emptyWindow(shell);
    billing.reset();
    container.dispose();
    return 0;
}
