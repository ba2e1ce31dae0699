// The till on the billing page with a large range: 100,000 items with two
// barcodes and a stock row each, as in catalog_bench. In a fresh process on
// the same file the till runs as the shell runs it, offscreen at 1366x768:
// it opens on the dashboard (its figures in, the backend unreachable), then
// the cashier goes to billing, whose page replaces it; the page is left
// until its cart card holds the whole catalog and its search finds an item.
// The process's resident size then stands for the till's on that page.
//
//   till_bench [--items N]

#include "utils/freed_memory.h"
#include "bench_catalog.h"
#include "bench_db.h"
#include "bench_support.h"
#include "bench_till.h"
#include "core/db/app_db.h"
#include "features/cart/cart_providers.h"
#include "features/sync/sync_controller.h"
#include "pages/billing/billing_page.h"
#include "pages/dashboard/dashboard_page.h"
#include "utils/clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace pos;
using pos::bench::ean;
using pos::bench::makeCatalog;
using pos::bench::makeStock;
using pos::bench::variantId;
using pos::bench::wait;
using pos::bench::waitVoid;

namespace {

int visibleResults(QWidget* page)
{
    int n = 0;
    for (QPushButton* b : page->findChildren<QPushButton*>(QStringLiteral("cartResult"))) {
        n += b->isVisibleTo(page) ? 1 : 0;
    }
    return n;
}

void typeKey(QLineEdit* field, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(field, &release);
}

int argValue(const QStringList& args, const QString& name, int fallback)
{
    const int i = int(args.indexOf(name));
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
}

// The billing page over the database in `dir`, as the till shows it.
int measureTill(const QString& dir)
{
    auto store = bench::benchSecureStore();
    std::shared_ptr<AppDb> db = bench::openBenchDb(dir, store);
    wait(db->hsnCodes({variantId(1)}));
    const double rssOpen = bench::statusMiB("VmRSS");

    // Never reached: nothing is sold or synced here, and the dashboard
    // shows the till's own figures.
    bench::EmptyReporter reporter;
    ProviderContainer container;
    // The loop is made but not started, so no cycle runs during the figure.
    bench::offerOfflineTill(container, store, db, reporter);

    // The page the till opens on.
    std::unique_ptr<QWidget> page = bench::showPage(new DashboardPage(container));
    if (!bench::runUntil([&] { return page->findChild<QWidget*>(QStringLiteral("dashboardTrend")) != nullptr; })) {
        std::printf("the dashboard never showed its figures\n");
        return 1;
    }
    bench::runFor(1000);
    const double rssDashboard = bench::statusMiB("VmRSS");

    QElapsedTimer loading;
    loading.start();
    page.reset();
    page = bench::showPage(new BillingPage(container));
    auto* field = page->findChild<QLineEdit*>(QStringLiteral("cartSearch"));
    if (!field) {
        std::printf("the billing page has no cart search\n");
        return 1;
    }
    field->setFocus();
    for (const QChar c : QStringLiteral("sku-1")) {
        typeKey(field, c);
    }
    while (visibleResults(page.get()) == 0) {
        if (loading.elapsed() > 120000) {
            std::printf("the page never showed the catalog\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    const double loadMs = double(loading.elapsed());
    field->selectAll();
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &backspace);
    // Whatever the page started settles (old lists let go on the pool).
    bench::runFor(2000);
    const auto entries = container.read(catalogEntriesProvider)->state().value;
    std::printf("the till on the billing page after the dashboard, %lld catalog entries, offscreen at 1366x768 (target "
                "under 120 MiB)\n",
        qlonglong(entries ? entries->size() : -1));
    std::printf("  shown and searchable after %.0f ms\n", loadMs);
    std::printf("  process resident: %.1f MiB with the database open, %.1f MiB on the dashboard, %.1f MiB on billing "
                "(peak %.1f MiB)\n",
        rssOpen, rssDashboard, bench::statusMiB("VmRSS"), bench::statusMiB("VmHWM"));
    std::fflush(stdout);
    page.reset();
    container.dispose();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // As the till sets it at start-up.
    pos::setAllocatorPolicy();
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QStringLiteral("--measure-till")) {
        return measureTill(args.at(2));
    }
    const int items = argValue(args, QStringLiteral("--items"), 100000);

    QTemporaryDir dir;
    {
        auto db = bench::openBenchDb(dir.path());
        const QDateTime now = QDateTime::currentDateTime();
        const TerminalInfo info = bench::benchTerminal();
        waitVoid(db->saveTerminal(info, QStringLiteral("install"), now, now));
        std::printf("setting up %d items with stock...\n", items);
        waitVoid(db->replaceCatalog(makeCatalog(items), 1));
        waitVoid(db->applyStock(makeStock(items, now), true, now));
    }
    // In a fresh process, so nothing the setup allocated counts.
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure-till"), dir.path()});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::printf("measuring the till failed: %s\n", qPrintable(child.errorString()));
        return 1;
    }
    return 0;
}
