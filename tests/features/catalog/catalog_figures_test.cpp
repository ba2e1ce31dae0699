/*
 * Checks the counts, categories and filters of the product and stock pages. Small hand-made
 * shelves go through two routes, and the results must agree: the plain filters and figures over
 * mapped lists serve as the reference for the index and the figures taken straight from catalog
 * entries. Apart from the first three tests, which state their numbers, a change of a rule
 * therefore has to be made on both routes to pass.
 */
#include "features/catalog/catalog_figures.h"
#include "features/catalog/catalog_filters.h"
#include "features/catalog/catalog_views.h"
#include "features/catalog/list_filter_index.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// The SKU is built from the name in upper case, so "Oil" gets "SKU-OIL" and can be found by a
// lower-case query only if case is ignored.
Product product(
    const QString& name, qint64 stock, const QString& category = QStringLiteral("Grocery"), const QStringList& barcodes = {})
{
    Product p;
    p.variantId = QStringLiteral("v-") + name;
    p.name = name;
    p.sku = QStringLiteral("SKU-") + name.toUpper();
    p.stock = stock;
    p.barcodes = barcodes;
    p.category = ProductCategory::named(category);
    return p;
}

// Without a reorder level the item has no limit of its own, which is not the same as a level of 0.
InventoryItem item(const QString& name, qint64 stock, std::optional<qint64> reorder = std::nullopt,
    const QString& category = QStringLiteral("Grocery"))
{
    InventoryItem i;
    i.name = name;
    i.sku = QStringLiteral("SKU-") + name.toUpper();
    i.available = stock;
    i.reorderLevel = reorder;
    i.category = category;
    return i;
}

// The current data row's filter: its query, category ("" for any) and
// status (-1 for any).
ListFilter fetchedFilter()
{
    // QFETCH reads the row of the running test, so this works only in tests whose data has the
    // columns query, category and status with these types.
    QFETCH(QString, query);
    QFETCH(QString, category);
    QFETCH(int, status);
    ListFilter filter;
    filter.query = query;
    if (!category.isEmpty()) {
        filter.category = category;
    }
    // The number is cast back to the enum, so the rows have to store it as int(StockStatus).
    if (status >= 0) {
        filter.status = StockStatus(status);
    }
    return filter;
}

// The stock values lie on both sides of the product limit: 21 is just above it and 20 is on it,
// followed by 1, 0 and a negative one. Two names contain "Tea", so a query can have more than one
// hit and the order of the hits matters.
QList<Product> shelf()
{
    return {product(QStringLiteral("Tea"), 21, QStringLiteral("drinks"), {QStringLiteral("8901")}),
        product(QStringLiteral("Dal"), 20, QStringLiteral("Grocery")), product(QStringLiteral("Salt"), 1, QStringLiteral("Zest")),
        product(QStringLiteral("Oil"), 0, QStringLiteral("Grocery"), {QStringLiteral("ALT-77")}),
        product(QStringLiteral("Tea Masala"), -2, QStringLiteral("drinks"))};
}

// One catalog entry. With no available count it gets no stock row at all, which differs from a row
// with 0. Unsent sales are passed on separately, not taken off the row here.
CatalogEntry figuresEntry(const QString& name, std::optional<qint64> available, std::optional<QString> category,
    qint64 unsent = 0, std::optional<qint64> reorder = std::nullopt, const QStringList& barcodes = {})
{
    CatalogRow row;
    row.id = QStringLiteral("v-") + name;
    row.name = name;
    row.sku = QStringLiteral("SKU-") + name.toUpper();
    row.categoryName = category;
    std::optional<StockRow> stock;
    if (available) {
        StockRow s;
        s.variantId = row.id;
        s.available = *available;
        // Set to values other than 0, so that the reserved and in-transit sums compared later are
        // not trivially equal.
        s.reserved = 2;
        s.inTransit = 3;
        s.reorderLevel = reorder;
        stock = s;
    }
    return CatalogEntry(row, stock, barcodes, unsent);
}

// Unsent sales below 0 and onto a limit, entries without a stock row or a
// category, and a category named as the blank one is shown.
CatalogList entryShelf()
{
    CatalogList out;
    out.append(figuresEntry(QStringLiteral("Tea"), 21, QStringLiteral("drinks"), 0, std::nullopt, {QStringLiteral("8901")}));
    // 25 in stock less 5 unsent is 20, exactly the reorder level; leaving out the unsent sales
    // would put it above the limit.
    out.append(figuresEntry(QStringLiteral("Dal"), 25, QStringLiteral("Grocery"), 5, 20));
    out.append(figuresEntry(QStringLiteral("Salt"), 1, QStringLiteral("Zest"), 0, 0));
    out.append(figuresEntry(QStringLiteral("Oil"), std::nullopt, QStringLiteral("Grocery"), 0, std::nullopt, {QStringLiteral("ALT-77")}));
    // 0 in stock less 2 unsent is -2, so the figure must be able to go below zero.
    out.append(figuresEntry(QStringLiteral("Tea Masala"), 0, QStringLiteral("drinks"), 2, 4));
    out.append(figuresEntry(QStringLiteral("Ghee"), 40, QStringLiteral("  ")));
    // No category at all, next to the blank one before it and the spelled-out one after it. The
    // mapped lists and the entries have to group all three alike.
    out.append(figuresEntry(QStringLiteral("Rusk"), 9, std::nullopt, 0, 9));
    out.append(figuresEntry(QStringLiteral("Jam"), 30, QStringLiteral("Uncategorised")));
    return out;
}

} // namespace

class CatalogFiguresTest : public QObject {
    Q_OBJECT

private slots:
    // Stock 20, 1, 0 and -2 are low; 21 is not. Categories in code-unit
    // order, so upper case comes first.
    void productFiguresCoverTheWholeCatalog()
    {
        const ProductFigures f = ProductFigures::of(shelf());
        QCOMPARE(f.total, 5);
        QCOMPARE(f.lowStock, 4);
        QCOMPARE(f.categories, QStringList({"Grocery", "Zest", "drinks"}));
        // One statistic for each of the three categories.
        QCOMPARE(f.stats.size(), 3);

        // An empty catalog gives zeros and empty lists.
        const ProductFigures none = ProductFigures::of({});
        QCOMPARE(none.total, 0);
        QCOMPARE(none.lowStock, 0);
        QVERIFY(none.categories.isEmpty());
        QVERIFY(none.stats.isEmpty());
    }

    // A reorder level of 5 makes stock 5 low, 6 not; no level and 1 in
    // stock is in stock; 0 and below count too and a negative stock lowers
    // the available sum.
    void inventoryFiguresCountEverythingNotInStock()
    {
        const InventoryFigures f = InventoryFigures::of(
            {item(QStringLiteral("a"), 5, 5), item(QStringLiteral("b"), 6, 5), item(QStringLiteral("c"), 1),
                item(QStringLiteral("d"), 0), item(QStringLiteral("e"), -3, 2, QStringLiteral("Dairy"))});
        // 5 + 6 + 1 + 0 - 3 = 9.
        QCOMPARE(f.available, 9);
        // These are a (5 at level 5), d (0) and e (-3). So the count includes items that are out
        // of stock, not just those labelled low.
        QCOMPARE(f.lowStock, 3);
        QCOMPARE(f.categories, QStringList({"Dairy", "Grocery"}));
    }

    void statusLabelsRoundTrip()
    {
        QCOMPARE(stockStatusLabels(), QStringList({"In Stock", "Low Stock", "Out of Stock"}));
        QCOMPARE(stockStatusOfLabel(QStringLiteral("Low Stock")), std::optional(StockStatus::lowStock));
        // An unknown label and a missing one both give no status.
        QCOMPARE(stockStatusOfLabel(QStringLiteral("Sold")), std::nullopt);
        QCOMPARE(stockStatusOfLabel(std::nullopt), std::nullopt);
        QCOMPARE(labelOfStatus(StockStatus::outOfStock), std::optional<QString>(QStringLiteral("Out of Stock")));
    }

    // The index picks what the plain filters pick, in the same order.
    void indexAgreesWithTheFilters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("category"); // empty: none
        QTest::addColumn<int>("status"); // -1: none
        QTest::newRow("all") << ""
                             << "" << -1;
        QTest::newRow("blank") << "   "
                               << "" << -1;
        QTest::newRow("name any case") << " TEA "
                                       << "" << -1;
        QTest::newRow("sku") << "sku-oil"
                             << "" << -1;
        QTest::newRow("barcode") << "alt-7"
                                 << "" << -1;
        // No single text contains this query. It could be found only by an index that joins name
        // and SKU with that character and lets a match run across the join.
        QTest::newRow("across two texts") << "tea\x1fsku"
                                          << "" << -1;
        QTest::newRow("category") << ""
                                  << "drinks" << -1;
        // A category that no product has must give no rows, not be ignored.
        QTest::newRow("unknown category") << ""
                                          << "Toys" << -1;
        QTest::newRow("query and category") << "a"
                                            << "Grocery" << -1;
        QTest::newRow("status") << ""
                                << "" << int(StockStatus::outOfStock);
        QTest::newRow("all three") << "tea"
                                   << "drinks" << int(StockStatus::inStock);
        QTest::newRow("no hit") << "zzz"
                                << "" << -1;
    }
    void indexAgreesWithTheFilters()
    {
        const ListFilter filter = fetchedFilter();
        const QList<Product> products = shelf();
        const ListFilterIndex index(products);
        QStringList fromIndex;
        // The index returns positions in the list it was built from, so names are read from that
        // same list.
        for (int row : index.matching(filter)) {
            fromIndex << products.at(row).name;
        }
        QStringList plain;
        for (const Product& p : filterProducts(products, filter)) {
            plain << p.name;
        }
        // Compared as lists, so both the choice of rows and their order count.
        QCOMPARE(fromIndex, plain);

        QList<InventoryItem> items;
        for (const Product& p : products) {
            // The same shelf as stock items, all with reorder level 20, so Dal at 20 sits exactly
            // on the limit here too.
            items << item(p.name, p.stock, 20, p.category.name());
            items.last().barcodes = p.barcodes;
        }
        const ListFilterIndex stock(items);
        QStringList stockIndex;
        for (int row : stock.matching(filter)) {
            stockIndex << items.at(row).name;
        }
        QStringList stockPlain;
        for (const InventoryItem& i : filterInventory(items, filter)) {
            stockPlain << i.name;
        }
        QCOMPARE(stockIndex, stockPlain);
    }

    // Over the shared catalog, with the texts in its one index: the rows
    // the plain filters keep of the entries as each page maps them.
    void sharedCatalogAgreesWithTheMappedFilters_data() { indexAgreesWithTheFilters_data(); }
    void sharedCatalogAgreesWithTheMappedFilters()
    {
        const ListFilter filter = fetchedFilter();
        const CatalogList entries = entryShelf();
        // One search index serves both pages. The two filters below share it and differ only in
        // the stock rule.
        const auto catalog = std::make_shared<const CatalogSearchIndex>(entries);
        QList<Product> products;
        QList<InventoryItem> items;
        for (const CatalogEntry& e : entries) {
            // The lists keep the order of the entries, so row n means the same article in all
            // three.
            products << toProduct(e);
            items << toInventoryItem(e);
        }
        const auto namesOf = [](const auto& list) {
            QStringList out;
            for (const auto& x : list) {
                out << x.name;
            }
            return out;
        };
        const auto namesAt = [&entries](const QList<int>& rows) {
            QStringList out;
            for (const int row : rows) {
                out << entries.at(row).name();
            }
            return out;
        };
        // The rule matters for the status: 1 in stock is low for a product, but in stock for an
        // inventory item without a reorder level.
        const ListFilterIndex forProducts(catalog, ListFilterIndex::StockRule::products);
        QCOMPARE(namesAt(forProducts.matching(filter)), namesOf(filterProducts(products, filter)));
        const ListFilterIndex forStock(catalog, ListFilterIndex::StockRule::inventory);
        QCOMPARE(namesAt(forStock.matching(filter)), namesOf(filterInventory(items, filter)));
        // Narrowed from a shorter query, the same rows.
        const ListHits first = forStock.search(filter.withQuery(filter.query.left(1)), 1);
        // For "tea" the earlier hits are those of "t". A text that contains the whole query also
        // contains its first character, so starting from those hits must not lose a row.
        QCOMPARE(namesAt(forStock.search(filter, -1, first).rows), namesOf(filterInventory(items, filter)));
    }

    // Figures of the entries, unmapped, are those of the mapped lists.
    void figuresOfTheSharedCatalogAreTheMappedOnes()
    {
        // The empty list is run too, where both routes have to agree on zeros and no categories.
        for (const CatalogList& entries : {entryShelf(), CatalogList()}) {
            QList<Product> products;
            QList<InventoryItem> items;
            for (const CatalogEntry& e : entries) {
                products << toProduct(e);
                items << toInventoryItem(e);
            }
            const ProductFigures p = ProductFigures::ofCatalog(entries);
            const ProductFigures mapped = ProductFigures::of(products);
            QCOMPARE(p.categories, mapped.categories);
            QCOMPARE(p.total, mapped.total);
            QCOMPARE(p.lowStock, mapped.lowStock);
            // Checked before the loop: a failed QCOMPARE leaves the test function, so the loop
            // cannot read past the end of the shorter list.
            QCOMPARE(p.stats.size(), mapped.stats.size());
            for (qsizetype i = 0; i < p.stats.size(); ++i) {
                QCOMPARE(p.stats[i].name, mapped.stats[i].name);
                QCOMPARE(p.stats[i].count, mapped.stats[i].count);
                QVERIFY(p.stats[i].color == mapped.stats[i].color);
            }
            std::vector<StockStatus> statuses;
            // The same pass also fills in the status of each entry, in entry order.
            const InventoryFigures i = InventoryFigures::ofCatalog(entries, &statuses);
            QCOMPARE(qsizetype(statuses.size()), items.size());
            for (qsizetype k = 0; k < items.size(); ++k) {
                // Each status must be what the rule gives for the mapped item at the same
                // position, so unsent sales count here as well.
                QCOMPARE(statuses[std::size_t(k)], inventoryStockStatus(items[k].available, items[k].reorderLevel));
            }
            const InventoryFigures itemsMapped = InventoryFigures::of(items);
            QCOMPARE(i.categories, itemsMapped.categories);
            QCOMPARE(i.available, itemsMapped.available);
            QCOMPARE(i.reserved, itemsMapped.reserved);
            QCOMPARE(i.inTransit, itemsMapped.inTransit);
            QCOMPARE(i.lowStock, itemsMapped.lowStock);
        }
    }
};

POS_TEST_GUILESS_MAIN(CatalogFiguresTest)
#include "catalog_figures_test.moc"
