#include "features/catalog/catalog_filters.h"
#include "features/catalog/list_filter_index.h"
#include "features/catalog/list_filter_search.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// Names, SKUs and barcodes that share pieces, over three categories and
// every stock status, with rows of each kind spread over the list.
QList<Product> searchShelf()
{
    const QStringList names{"Rice 10", "Rice 12", "Milk", "Brown Rice", "Rice 21", "Ghee", "Rice 1kg", "Tea", "ricebran",
        "Milk Bread", "Rice 120", "Amul Ghee", "Tea Masala", "Rice 2"};
    const QStringList categories{"Grocery", "Dairy", "drinks"};
    QList<Product> out;
    for (int i = 0; i < names.size(); ++i) {
        Product p;
        p.variantId = QStringLiteral("v%1").arg(i);
        p.name = names[i];
        p.sku = QStringLiteral("SKU-%1").arg(i * 7);
        p.barcodes = {QStringLiteral("8901%1").arg(i * 13, 4, 10, QLatin1Char('0'))};
        if (i % 4 == 0) {
            p.barcodes << QStringLiteral("ALT-%1").arg(i);
        }
        p.stock = QList<qint64>{0, 5, 30, -1}[i % 4];
        p.category = ProductCategory::named(categories[i % 3]);
        out << p;
    }
    return out;
}

// The plain walk: positions of filterProducts' rows, the first `limit`.
QList<int> walkedRows(const QList<Product>& products, const ListFilter& filter, int limit)
{
    QList<int> out;
    const QList<Product> kept = filterProducts(products, filter);
    for (const Product& p : kept) {
        if (limit >= 0 && out.size() >= limit) {
            break;
        }
        for (int i = 0; i < products.size(); ++i) {
            if (products[i].variantId == p.variantId) {
                out << i;
                break;
            }
        }
    }
    return out;
}

// "query|category|status" with an empty part for none; status as its number.
ListFilter filterOf(const QString& text)
{
    const QStringList parts = text.split(u'|');
    ListFilter f;
    f.query = parts.value(0);
    if (!parts.value(1).isEmpty()) {
        f.category = parts.value(1);
    }
    if (!parts.value(2).isEmpty()) {
        f.status = StockStatus(parts.value(2).toInt());
    }
    return f;
}

} // namespace

class ListFilterSearchTest : public QObject {
    Q_OBJECT

private slots:
    // Typed a key at a time, with keys taken back and filters changed: the
    // hits narrowed from the last search are the plain walk's, as are the
    // whole list carried on from them.
    void growingQueryNarrowsToTheWalk_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("limit");
        QTest::newRow("a name, a page") << QStringList{"r", "ri", "ric", "rice", "rice ", "rice 1", "rice 12"} << 3;
        QTest::newRow("a name, all") << QStringList{"r", "ri", "rice", "rice 2", "rice 21"} << -1;
        QTest::newRow("hits run out mid-way") << QStringList{"m", "mi", "mil", "milk", "milk b"} << 1;
        QTest::newRow("a barcode") << QStringList{"8", "89", "890", "8901", "89010"} << 2;
        QTest::newRow("grows inside") << QStringList{"ic", "ice", "rice", "rice 1"} << 2;
        QTest::newRow("taken back and changed") << QStringList{"rice 1", "rice ", "rice 2", "ghee", "gheex"} << 2;
        QTest::newRow("any case and spaces") << QStringList{" T", "TE ", " tea ", "TEA M"} << 1;
        QTest::newRow("empty first") << QStringList{"", "a", "al", "alt-"} << 2;
        QTest::newRow("category and status change under one query")
            << QStringList{"rice|Grocery", "rice 1|Grocery", "rice 1|Dairy", "rice 1|Dairy|0", "rice 12|Dairy|0",
                   "rice 12", "|Grocery|2", "r|Grocery|2"}
            << 2;
        QTest::newRow("a category no row has") << QStringList{"r|Nuts", "ri|Nuts", "ri"} << 2;
        const QString separated = QStringLiteral("rice") + QChar(0x1f);
        QTest::newRow("a separator in the query") << QStringList{separated, separated + u'1', "rice"} << 2;
    }
    void growingQueryNarrowsToTheWalk()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, limit);
        const QList<Product> products = searchShelf();
        const ListFilterIndex index(products);
        ListHits last;
        for (const QString& text : typed) {
            const ListFilter filter = filterOf(text);
            const ListHits narrowed = index.search(filter, limit, last);
            const ListHits fresh = index.search(filter, limit);
            QCOMPARE(narrowed.rows, walkedRows(products, filter, limit));
            QCOMPARE(narrowed.rows, fresh.rows);
            QCOMPARE(narrowed.scannedTo, fresh.scannedTo);
            const ListHits rest = index.search(filter, -1, narrowed);
            QCOMPARE(rest.rows, walkedRows(products, filter, -1));
            QVERIFY(index.complete(rest));
            last = narrowed;
        }
    }

    // A keystroke gets the rows asked for at once; the whole selection
    // follows, the walk's. Taken back to a filter searched before, the whole
    // selection is at hand. A search overtaken by a newer one, or by a new
    // catalog, reports nothing.
    void findGivesTheShownRowsThenTheWhole()
    {
        const QList<Product> products = searchShelf();
        QList<ListHits> completed;
        ListFilterSearch search([&completed](const ListHits& all) { completed << all; });
        search.setIndex(std::make_shared<const ListFilterIndex>(products));

        const ListFilter r = ListFilter{}.withQuery(QStringLiteral("r"));
        const ListHits first = search.find(r, 2);
        QCOMPARE(first.rows, walkedRows(products, r, 2));
        QVERIFY(!search.complete(first));
        POS_TRY_COMPARE(completed.size(), 1);
        QCOMPARE(completed.last().rows, walkedRows(products, r, -1));

        const ListFilter rice1 = r.withQuery(QStringLiteral("rice 1"));
        const ListHits narrowed = search.find(rice1, 1);
        QCOMPARE(narrowed.rows, walkedRows(products, rice1, 1));
        POS_TRY_COMPARE(completed.size(), 2);
        QCOMPARE(completed.last().rows, walkedRows(products, rice1, -1));

        // Taken back: whole at once, nothing more to come.
        const ListHits back = search.find(r, 2);
        QVERIFY(search.complete(back));
        QCOMPARE(back.rows, walkedRows(products, r, -1));

        // Overtaken: only the newest search reports.
        const ListFilter ri = r.withQuery(QStringLiteral("ri"));
        const ListFilter milk = r.withQuery(QStringLiteral("m"));
        search.find(ri, 1);
        search.find(milk, 1);
        POS_TRY_COMPARE(completed.size(), 3);
        QCOMPARE(completed.last().rows, walkedRows(products, milk, -1));

        // A new catalog: the search under way is for the old one.
        search.find(r.withQuery(QStringLiteral("e")), 1);
        QList<Product> fewer = products.mid(0, 3);
        search.setIndex(std::make_shared<const ListFilterIndex>(fewer));
        const ListHits afresh = search.find(ri, 5);
        QVERIFY(search.complete(afresh));
        QCOMPARE(afresh.rows, walkedRows(fewer, ri, -1));
        search.find(milk, 0);
        POS_TRY_COMPARE(completed.size(), 4);
        QCOMPARE(completed.last().rows, walkedRows(fewer, milk, -1));
    }
};

POS_TEST_GUILESS_MAIN(ListFilterSearchTest)
#include "list_filter_search_test.moc"
