// The products and inventory pages over a catalog of 100,000 items, in a
// 1280x720 window, offscreen. Each figure is one keystroke in the page's
// search box, from the key to the page redrawn: the filter's change, the
// page's selection over its prepared search texts, the model's update and
// the table painted. Queries are typed a key at a time and taken back with
// Backspace, so both narrowing and widening are timed.
//
//   catalog_pages_bench [--items N] [--rounds N]

#include "bench_catalog.h"
#include "bench_db.h"
#include "bench_support.h"
#include "core/db/db_provider.h"
#include "core/storage/secure_store_provider.h"
#include "features/catalog/catalog_providers.h"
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
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pos;

namespace {

struct Spread {
    double median;
    double p99;
    double max;
};

Spread spreadOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back()};
}

int argValue(const QStringList& args, const QString& name, int fallback)
{
    const int i = int(args.indexOf(name));
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
}

void pressKey(QWidget* w, int key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &up);
}

// Types each query a key at a time, then takes it back, timing every key
// up to the table's viewport painted.
std::vector<double> timeTyping(QLineEdit* field, QWidget* painted, int rounds)
{
    const QStringList queries{
        QStringLiteral("item 4"), QStringLiteral("sku-99"), QStringLiteral("89000001"), QStringLiteral("alt-5")};
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        for (const QString& q : queries) {
            for (const QChar c : q) {
                timer.start();
                pressKey(field, 0, QString(c));
                painted->repaint();
                ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            for (qsizetype i = 0; i < q.size(); ++i) {
                timer.start();
                pressKey(field, Qt::Key_Backspace, {});
                painted->repaint();
                ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
        }
    }
    return ms;
}

void report(const char* what, const std::vector<double>& ms)
{
    const Spread s = spreadOf(ms);
    std::printf("%-44s median %7.2f ms   p99 %7.2f ms   max %7.2f ms   (%zu keys)\n", what, s.median, s.p99, s.max, ms.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The inventory page asks for stock movements: nothing answers here.
    qputenv("VANTREL_API_BASE", "http://127.0.0.1:9/api/v1");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int n = argValue(args, QStringLiteral("--items"), 100000);
    const int rounds = argValue(args, QStringLiteral("--rounds"), 3);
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

    {
        QElapsedTimer opening;
        opening.start();
        ProductsPage page(container);
        page.resize(1280, 720);
        page.show();
        auto catalog = container.read(catalogProvider);
        while (!catalog->state().hasValue()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        QCoreApplication::processEvents();
        std::printf("%-44s %7.1f ms\n", "products page: opened with the catalog", double(opening.nsecsElapsed()) / 1e6);
        auto* field = page.tableCard()->toolbar()->search();
        field->setFocus();
        report("products: key to first page redrawn", timeTyping(field, page.tableCard()->table()->viewport(), rounds));
    }
    {
        QElapsedTimer opening;
        opening.start();
        InventoryPage page(container);
        page.resize(1280, 720);
        page.show();
        auto items = container.read(inventoryProvider);
        while (!items->state().hasValue()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        QCoreApplication::processEvents();
        std::printf("%-44s %7.1f ms\n", "inventory page: opened with the catalog", double(opening.nsecsElapsed()) / 1e6);
        auto* field = page.tableCard()->filters()->search();
        field->setFocus();
        report("inventory: key to table updated", timeTyping(field, page.tableCard()->table()->viewport(), rounds));
    }
    container.dispose();
    return 0;
}
