// The product field of a back-office order form on a catalog of 100,000
// products: a scanner types a 13-digit code that only one product's barcode
// equals (no name or SKU holds it), so every product is looked at. Prints
// the median of one keystroke, the last digit of the code, typed into the
// editor's search field (the options recomputed and listed), and of the
// options rule alone.
//
//   product_lines_bench [--products N] [--rounds N]

#include "bench_support.h"
#include "features/catalog/product_line_search.h"
#include "theme/app_theme.h"
#include "widgets/form/product_lines_editor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pos;

namespace {

QList<Product> makeProducts(int n)
{
    const char* words[] = {"Rice", "Atta", "Oil", "Soap", "Dal", "Tea", "Salt", "Biscuit", "Milk", "Sugar"};
    QList<Product> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        Product p;
        p.variantId = QStringLiteral("var_%1").arg(i);
        p.name = QStringLiteral("%1 Brand %2 %3 g").arg(QLatin1String(words[i % 10])).arg(i % 500).arg(100 * (1 + i % 20));
        p.sku = QStringLiteral("SKU-%1").arg(i, 6, 10, QLatin1Char('0'));
        const QString code = QStringLiteral("890%1").arg(i, 10, 10, QLatin1Char('0'));
        p.barcodes = {code};
        p.barcode = code;
        p.taxRateBps = 1800;
        out.append(p);
    }
    return out;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::build(BrandColors::defaults()).apply(app);
    const QStringList args = app.arguments();
    const int count = bench::intArg(args, QStringLiteral("--products"), 100000);
    const int rounds = bench::intArg(args, QStringLiteral("--rounds"), 101);

    const QList<Product> products = makeProducts(count);
    // The last product's code: a hit only by barcode, found after every other.
    const QString code = products.last().barcodes.first();

    QElapsedTimer timer;
    std::vector<double> rule;
    const ProductLineSearch search(products);
    for (int r = 0; r < rounds; ++r) {
        timer.start();
        const QList<qsizetype> found = search.options(code);
        rule.push_back(timer.nsecsElapsed() / 1e6);
        if (found.size() != 1) {
            std::fprintf(stderr, "expected one option, got %lld\n", static_cast<long long>(found.size()));
            return 1;
        }
    }

    QList<EditableLine> lines;
    ProductLinesEditor editor(products, {.lines = &lines, .onChanged = {}, .priceLabel = QStringLiteral("Cost")});
    editor.resize(640, 480);
    editor.show();
    QLineEdit* field = editor.searchField();
    field->setFocus();
    std::vector<double> keystroke;
    const QChar last = code.back();
    for (int r = 0; r < rounds; ++r) {
        field->setText(code.left(code.size() - 1));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + last.digitValue(), Qt::NoModifier, QString(last));
        timer.start();
        QApplication::sendEvent(field, &press);
        keystroke.push_back(timer.nsecsElapsed() / 1e6);
        if (editor.options().size() != 1) {
            std::fprintf(stderr, "the editor offered %lld products\n", static_cast<long long>(editor.options().size()));
            return 1;
        }
    }

    std::printf("products: %d, rounds: %d, code %s\n", count, rounds, qPrintable(code));
    std::printf("keystroke in the editor (options listed): median %.3f ms (budget 5 ms)\n", median(keystroke));
    std::printf("options rule alone: median %.3f ms\n", median(rule));
    return 0;
}
