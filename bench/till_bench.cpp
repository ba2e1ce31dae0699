// The till's resident size on the billing page with a large range:
// 100,000 items with a barcode and a stock row each.
//
// First the till itself: the program (host/vantrel) loading its module
// (data/app.so), offscreen, with its own home, database and keyring (a
// private D-Bus session with gnome-keyring, as scripts/run-till.sh runs it),
// against the fake backend in a child process. A preloaded driver
// (till_driver.cpp) pairs with the demo code, signs Asha in, opens billing
// from the sidebar and waits until the cart search finds the last item of
// the first sync; the search is cleared and the page left to settle.
//
// Then, as before, the billing page alone in a bench process: the same
// number of items already stored (no host, shell, sign-in or sync), opened
// after the dashboard until its search finds an item. What the first figure
// holds beyond it is what the program, the shell, the keyring and the sync
// add.
//
//   till_bench [--items N] [--detail]
//
// --detail adds where each process's memory lies.

#include "utils/freed_memory.h"
#include "bench_backend.h"
#include "bench_catalog.h"
#include "bench_db.h"
#include "bench_support.h"
#include "bench_till.h"
#include "core/db/app_db.h"
#include "features/cart/cart_providers.h"
#include "features/sync/sync_controller.h"
#include "memory_report.h"
#include "pages/billing/billing_page.h"
#include "pages/dashboard/dashboard_page.h"
#include "utils/clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

using namespace pos;
using pos::bench::makeCatalog;
using pos::bench::makeStock;
using pos::bench::variantId;
using pos::bench::wait;
using pos::bench::waitVoid;

namespace {

// The billing page over the database in `dir`, in this fresh process.
int measurePage(const QString& dir, bool detail)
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
        bench::pressKey(field, Qt::Key_unknown, QString(c));
    }
    while (bench::visibleCartResults(page.get()) == 0) {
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
    std::printf("the billing page alone in a bench process, %lld catalog entries already stored (no host, shell, sign-in "
                "or sync), after the dashboard, offscreen at 1366x768\n",
        qlonglong(entries ? entries->size() : -1));
    std::printf("  shown and searchable after %.0f ms\n", loadMs);
    std::printf("  process resident: %.1f MiB with the database open, %.1f MiB on the dashboard, %.1f MiB on billing "
                "(peak %.1f MiB)\n",
        rssOpen, rssDashboard, bench::statusMiB("VmRSS"), bench::statusMiB("VmHWM"));
    if (detail) {
        bench::printMemoryReport("    ");
    }
    std::fflush(stdout);
    page.reset();
    container.dispose();
    return 0;
}

// The bench's figure: the page over `items` stored items, in a child.
bool measurePageInChild(int items, bool detail)
{
    QTemporaryDir dir;
    {
        auto db = bench::openBenchDb(dir.path());
        const QDateTime now = QDateTime::currentDateTime();
        const TerminalInfo info = bench::benchTerminal();
        waitVoid(db->saveTerminal(info, QStringLiteral("install"), now, now));
        waitVoid(db->replaceCatalog(makeCatalog(items), 1));
        waitVoid(db->applyStock(makeStock(items, now), true, now));
    }
    // In a fresh process, so nothing the setup allocated counts.
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList args{QStringLiteral("--measure-page"), dir.path()};
    if (detail) {
        args << QStringLiteral("--detail");
    }
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::printf("measuring the billing page failed: %s\n", qPrintable(child.errorString()));
        return false;
    }
    return true;
}

// The till program on billing after the first sync from `served`, as its
// driver reports it.
bool measureTill(const bench::ServedBackend& served, int items, bool detail)
{
    for (const char* tool : {"dbus-run-session", "gnome-keyring-daemon"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::printf("the till needs %s for its keyring (sh scripts/deps.sh installs it)\n", tool);
            return false;
        }
    }
    QTemporaryDir home;
    const QString base = QString::fromStdString(served.baseUrl);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("VANTREL_API_BASE"), base);
    env.insert(QStringLiteral("VANTREL_RELEASE_MANIFEST"),
        base.section(QStringLiteral("/api/"), 0, 0) + QStringLiteral("/releases/pos/latest.json"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VANTREL_DRIVE_LAST_SKU"), QStringLiteral("SKU-%1").arg(items - 1, 6, 10, QLatin1Char('0')));
    env.insert(QStringLiteral("VANTREL_DRIVE_DETAIL"), detail ? QStringLiteral("1") : QStringLiteral("0"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // Preloaded into the program only, not the shell and daemons before it.
    const QString script = QStringLiteral(
        "mkdir -p \"$XDG_RUNTIME_DIR\" && chmod 700 \"$XDG_RUNTIME_DIR\" || exit 1\n"
        "printf '%s' vantrel-bench | gnome-keyring-daemon --unlock --components=secrets >\"$XDG_RUNTIME_DIR/keyring.env\"\n"
        "eval \"$(cat \"$XDG_RUNTIME_DIR/keyring.env\")\"\n"
        "export GNOME_KEYRING_CONTROL\n"
        "LD_PRELOAD=\"$2\" exec \"$1\"\n");
    QProcess till;
    till.setProcessEnvironment(env);
    till.setProcessChannelMode(QProcess::SeparateChannels);
    till.start(QStringLiteral("dbus-run-session"),
        {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("till"),
            QStringLiteral(VANTREL_TILL_PROGRAM), QStringLiteral(VANTREL_TILL_DRIVER)});
    if (!till.waitForFinished(-1)) {
        std::printf("the till did not run: %s\n", qPrintable(till.errorString()));
        return false;
    }
    double rss = -1;
    double peak = -1;
    double foundMs = -1;
    QStringList rest;
    for (const QByteArray& line : till.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2 && parts[0] == "till-rss") {
            rss = parts[1].toDouble();
        } else if (parts.size() == 2 && parts[0] == "till-hwm") {
            peak = parts[1].toDouble();
        } else if (parts.size() == 2 && parts[0] == "till-found-ms") {
            foundMs = parts[1].toDouble();
        } else if (!line.isEmpty()) {
            rest << QString::fromUtf8(line);
        }
    }
    if (till.exitCode() != 0 || rss < 0) {
        std::printf("the till did not reach billing (exit %d)\n%s\n%s\n", till.exitCode(), qPrintable(rest.join('\n')),
            till.readAllStandardError().right(2000).constData());
        return false;
    }
    std::printf("the till (host/vantrel with data/app.so, its own keyring) on billing after pairing, sign-in and the first "
                "sync of %d items from the fake backend, offscreen at 1280x720 (target under 120 MB, 114.4 MiB)\n",
        items);
    std::printf("  the last item found in the cart search %.1f s after start-up\n", foundMs / 1000.0);
    std::printf("  process resident on billing: %.1f MiB (peak %.1f MiB)\n", rss, peak);
    for (const QString& line : rest) {
        std::printf("  %s\n", qPrintable(line));
    }
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList raw;
    for (int i = 0; i < argc; ++i) {
        raw << QString::fromLocal8Bit(argv[i]);
    }
    const bool detail = raw.contains(QStringLiteral("--detail"));
    if (raw.size() >= 3 && raw.at(1) == QStringLiteral("--measure-page")) {
        bench::offscreenUnlessSet();
        QApplication app(argc, argv);
        // As the till sets it at start-up.
        pos::setAllocatorPolicy();
        return measurePage(raw.at(2), detail);
    }
    const int items = bench::intArg(raw, QStringLiteral("--items"), 100000);
    // Before any thread exists: the child only serves. The demo business
    // (pairing code, cashiers) with the large catalog in place of its own.
    std::printf("setting up %d items with stock...\n", items);
    std::fflush(stdout);
    bench::ServedBackend served = bench::serveInChild([items](fakebackend::FakeBackend& backend) {
        backend.seedDemo();
        backend.seedLargeCatalog(items);
        return std::string();
    });
    if (!served.started()) {
        std::fprintf(stderr, "the fake backend could not start\n");
        return 1;
    }
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    const bool tillMeasured = measureTill(served, items, detail);
    served.stop();
    const bool pageMeasured = measurePageInChild(items, detail);
    return tillMeasured && pageMeasured ? 0 : 1;
}
