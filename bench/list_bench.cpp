// A back-office list at its largest: a RecordTable of 100,000 inventory rows
// (name with SKU, category, a price, a stock pill) in a 1280x720 window,
// offscreen. Prints two figures:
//  - filtering by a typed word: from Enter in the search field (which sends
//    the query at once instead of after the pause) through the page's filter
//    of the rows and the model's update to the table painted, alternating
//    words with an empty query that brings all rows back;
//  - a scroll step: the table moved down by a wheel's worth and painted.
//
//   list_bench [--rows N] [--rounds N] [--steps N]

#include "bench_support.h"
#include "models/stock_status.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/controls/search_field.h"
#include "widgets/list/record_table.h"
#include "widgets/seams/list_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

using namespace pos;

namespace {

struct StockRow {
    QString sku;
    QString name;
    QString category;
    qint64 priceMinor = 0;
    qint64 available = 0;
    StockStatus status = StockStatus::inStock;
    bool operator==(const StockRow&) const = default;
};

const char* kWords[] = {"rice", "atta", "oil", "soap", "dal", "tea", "salt", "biscuit", "milk", "sugar"};

std::vector<StockRow> makeRows(int n)
{
    QRandomGenerator rng(42);
    std::vector<StockRow> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        StockRow r;
        r.sku = QStringLiteral("SKU-%1").arg(i, 6, 10, QLatin1Char('0'));
        QString word = QString::fromLatin1(kWords[rng.bounded(10)]);
        word[0] = word[0].toUpper();
        r.name = QStringLiteral("%1 Brand %2 %3 g").arg(word).arg(rng.bounded(500)).arg(100 * (1 + rng.bounded(20)));
        r.category = QStringLiteral("Category %1").arg(i % 40);
        r.priceMinor = 1000 + rng.bounded(500000);
        r.available = rng.bounded(200) - 10;
        r.status = r.available <= 0 ? StockStatus::outOfStock : r.available < 10 ? StockStatus::lowStock : StockStatus::inStock;
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int n = bench::intArg(args, QStringLiteral("--rows"), 100000);
    const int rounds = bench::intArg(args, QStringLiteral("--rounds"), 40);
    const int steps = bench::intArg(args, QStringLiteral("--steps"), 300);
    AppTheme::build(BrandColors::defaults()).apply(app);

    const std::vector<StockRow> all = makeRows(n);
    // The page's search text per row, lower-cased once when the list arrives.
    std::vector<QString> haystack;
    haystack.reserve(all.size());
    for (const StockRow& r : all) {
        haystack.push_back((r.name + QLatin1Char(' ') + r.sku + QLatin1Char(' ') + r.category).toLower());
    }

    std::vector<ListColumn<StockRow>> columns;
    columns.emplace_back(QStringLiteral("Item"), [](const StockRow& r) { return QVariant(r.name); });
    columns.back().with(RecordRole::subtitle, [](const StockRow& r) { return QVariant(r.sku); });
    columns.emplace_back(QStringLiteral("Category"), [](const StockRow& r) { return QVariant(r.category); });
    columns.emplace_back(QStringLiteral("Price"), [](const StockRow& r) { return QVariant(r.priceMinor); });
    columns.back().with(
        RecordRole::subtitle, [](const StockRow& r) { return QVariant(QStringLiteral("%1 in stock").arg(r.available)); });
    columns.emplace_back(QStringLiteral("Status"), [](const StockRow& r) { return QVariant(label(r.status)); });
    columns.back().with(RecordRole::tone, [](const StockRow& r) { return QVariant(QColor::fromRgb(color(r.status).value())); });
    ListModel<StockRow, QString> model(std::move(columns), [](const StockRow& r) { return r.sku; });
    model.setItems(all);

    QWidget window;
    window.setProperty("role", "page");
    auto* layout = new QVBoxLayout(&window);
    auto* table = new RecordTable(&model,
        {.columns = {{CellKind::title}, {CellKind::text, 180}, {CellKind::money, 160}, {CellKind::pill, 140}},
            .showHeader = true});

    int shown = 0;
    int sent = 0; // queries the field sent: each Enter below must send one
    SearchField::Params search;
    search.hint = QStringLiteral("Search items");
    search.clock = &SystemClock::instance();
    search.onSearch = [&](const QString& query) {
        ++sent;
        const QString word = query.toLower();
        std::vector<StockRow> rows;
        if (word.isEmpty()) {
            rows = all;
        } else {
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (haystack[i].contains(word)) {
                    rows.push_back(all[i]);
                }
            }
        }
        shown = int(rows.size());
        model.setItems(std::move(rows));
    };
    auto* field = new SearchField(search);
    layout->addWidget(field);
    layout->addWidget(table, 1);
    window.resize(1280, 720);
    window.show();
    QCoreApplication::processEvents();

    // Typed words, each followed by clearing the box (all rows come back).
    QRandomGenerator rng(7);
    std::vector<double> narrowing;
    std::vector<double> widening;
    std::vector<double> both;
    int lastShown = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const bool clear : {false, true}) {
            // Typed as keys (untimed): text a page sets itself is not sent.
            field->selectAll();
            bench::pressKey(field, Qt::Key_Backspace);
            if (!clear) {
                // A word and a brand number: "rice brand 12" finds a few hundred.
                const QString typed = QLatin1String(kWords[rng.bounded(10)]) + QStringLiteral(" brand %1").arg(rng.bounded(50));
                for (const QChar c : typed) {
                    bench::pressKey(field, Qt::Key_unknown, QString(c));
                }
            }
            QElapsedTimer t;
            t.start();
            bench::pressKey(field, Qt::Key_Return);
            table->viewport()->repaint();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            (clear ? widening : narrowing).push_back(ms);
            both.push_back(ms);
            QCoreApplication::processEvents();
            if (!clear) {
                lastShown = shown;
            }
        }
    }
    const bench::Spread f = bench::spread(both);
    const bench::Spread fn = bench::spread(narrowing);
    const bench::Spread fw = bench::spread(widening);
    std::printf("list: %d inventory rows in a RecordTable, 1280x720 offscreen\n", n);
    std::printf("filter by a typed word, Enter to painted, %d queries, %d sent (target median < 30 ms): median %.2f ms, p99 %.2f "
                "ms, max %.2f ms\n",
        int(both.size()), sent, f.median, f.p99, f.max);
    std::printf("  narrowing to a word (last found %d rows): median %.2f ms; back to all %d rows: median %.2f ms\n", lastShown,
        fn.median, n, fw.median);

    // Scroll steps down the whole list, one wheel notch (three rows) each.
    QScrollBar* bar = table->verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    const int step = 3 * table->rowHeight(0);
    std::vector<double> scroll;
    for (int s = 0; s < steps; ++s) {
        QElapsedTimer t;
        t.start();
        bar->setValue(bar->value() + step);
        table->viewport()->repaint();
        scroll.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // And jumps, as a dragged scroll bar makes.
    std::vector<double> jumps;
    for (int s = 0; s < steps; ++s) {
        QElapsedTimer t;
        t.start();
        bar->setValue(rng.bounded(bar->maximum() + 1));
        table->viewport()->repaint();
        jumps.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const bench::Spread sc = bench::spread(scroll);
    const bench::Spread sj = bench::spread(jumps);
    std::printf("scroll step painted, %d steps of %d px (target < 16 ms): median %.2f ms, p99 %.2f ms, max %.2f ms\n", steps,
        step, sc.median, sc.p99, sc.max);
    std::printf("  jumps anywhere in the list, %d: median %.2f ms, max %.2f ms\n", steps, sj.median, sj.max);
    std::printf("resident %.0f MiB (peak %.0f MiB)\n", bench::statusMiB("VmRSS"), bench::statusMiB("VmHWM"));
    return 0;
}
