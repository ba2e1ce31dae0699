/*
 * These tests pin down the text match, the stock status limits and the list filters that build on
 * both. Data-driven slots take one row at a time, so a failure names the row that broke. Stock
 * status is checked twice from the same numbers, first straight from the status functions and then
 * through a filter that must keep the one row given, which ties the two together. The last slot
 * covers the filter value itself, then drives two providers in one container to show they hold
 * separate state.
 */
#include "core/providers/provider_container.h"
#include "features/catalog/catalog_filters.h"
#include "features/catalog/catalog_providers.h"

#include <QTest>

#include "support/std_metatypes.h"
#include "support/test_main.h"

using namespace pos;

// Lets Qt Test store this type in a data column; the status column of filterProductsCombinesTests
// needs it for both addColumn and QFETCH.
Q_DECLARE_METATYPE(std::optional<StockStatus>)

namespace {

// The SKU repeats the name in capitals, so "Rice" has "SKU-RICE" and a query for "a" misses it in
// both. The prefix puts s, k and u in every product, so a query of one of those letters would tell
// no rows apart.
Product catalogFiltersProduct(const QString& name, qint64 stock, const std::optional<QString>& category = {})
{
    Product p;
    p.variantId = name;
    p.name = name;
    p.sku = QStringLiteral("SKU-") + name.toUpper();
    p.stock = stock;
    p.category = ProductCategory::named(category);
    return p;
}

QStringList names(const QList<Product>& products)
{
    QStringList out;
    for (const Product& p : products) {
        out << p.name;
    }
    return out;
}

} // namespace

class CatalogFiltersTest : public QObject {
    Q_OBJECT
private slots:
    void matchesQuery_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches");
        // Against name "Basmati Rice", SKU "RC-5KG", barcodes 8901234, 4005.
        QTest::newRow("empty matches all") << "" << true;
        // Spaces alone are trimmed away and count as no query, not as a search for spaces.
        QTest::newRow("blank matches all") << "   " << true;
        QTest::newRow("trimmed, any case, in name") << "  RICE " << true;
        QTest::newRow("in sku") << "5kg" << true;
        // Neither the name nor the SKU holds 890, so only the barcode test can give this match.
        QTest::newRow("in a barcode only") << "890" << true;
        QTest::newRow("in the second barcode") << "400" << true;
        QTest::newRow("nowhere") << "wheat" << false;
        // Trimming stops at the ends: two spaces between the words don't match the single one in
        // the name.
        QTest::newRow("inner spaces kept") << "basmati  rice" << false;
    }
    void matchesQuery()
    {
        QFETCH(QString, query);
        QFETCH(bool, matches);
        // The qualifier is needed because the slot of the same name hides the namespace function
        // inside this class.
        QCOMPARE(pos::matchesQuery(query, {QStringLiteral("8901234"), QStringLiteral("4005")}, QStringLiteral("Basmati Rice"),
                     QStringLiteral("RC-5KG")),
            matches);
    }

    // A product's status follows from stock alone: above 20 is in stock, 1 to 20 low, 0 or less
    // out. Inventory ignores the 20 and compares with the item's own reorder level, so one stock
    // figure can give two statuses.
    void stockStatusBoundaries_data()
    {
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<std::optional<qint64>>("reorderLevel");
        QTest::addColumn<StockStatus>("product");
        QTest::addColumn<StockStatus>("inventory");
        const std::optional<qint64> none;
        QTest::newRow("21") << qint64(21) << none << StockStatus::inStock << StockStatus::inStock;
        // Without a reorder level an inventory item with stock left is not low, while the product
        // view already calls 20 low.
        QTest::newRow("20, no reorder level") << qint64(20) << none << StockStatus::lowStock << StockStatus::inStock;
        QTest::newRow("20 at level 20") << qint64(20) << std::optional<qint64>(20) << StockStatus::lowStock << StockStatus::lowStock;
        // Low means at or below the level: 20 is above 19, so inventory stays in stock, where
        // level 20 in the row before made it low.
        QTest::newRow("20 above level 19") << qint64(20) << std::optional<qint64>(19) << StockStatus::lowStock
                                           << StockStatus::inStock;
        QTest::newRow("1") << qint64(1) << none << StockStatus::lowStock << StockStatus::inStock;
        // Out of stock wins over low, though 0 is also below level 5.
        QTest::newRow("0 at level 5") << qint64(0) << std::optional<qint64>(5) << StockStatus::outOfStock
                                      << StockStatus::outOfStock;
        QTest::newRow("oversold -2") << qint64(-2) << none << StockStatus::outOfStock << StockStatus::outOfStock;
    }
    void stockStatusBoundaries()
    {
        QFETCH(qint64, stock);
        QFETCH(std::optional<qint64>, reorderLevel);
        QFETCH(StockStatus, product);
        QFETCH(StockStatus, inventory);
        QCOMPARE(productStockStatus(stock), product);
        QCOMPARE(inventoryStockStatus(stock, reorderLevel), inventory);

        // The same decision reaches the filters.
        Product p = catalogFiltersProduct(QStringLiteral("x"), stock);
        // A size of 1 means the filter kept the product, so it reached the same status as the
        // direct call.
        QCOMPARE(filterProducts({p}, ListFilter{}.withStatus(product)).size(), 1);
        InventoryItem i;
        i.name = QStringLiteral("x");
        i.available = stock;
        i.reorderLevel = reorderLevel;
        QCOMPARE(filterInventory({i}, ListFilter{}.withStatus(inventory)).size(), 1);
    }

    void filterProductsCombinesTests_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<std::optional<QString>>("category");
        QTest::addColumn<std::optional<StockStatus>>("status");
        QTest::addColumn<QStringList>("names");
        const std::optional<QString> all;
        const std::optional<StockStatus> any;
        QTest::newRow("no filter keeps order") << "" << all << any << QStringList{"Atta", "Dal", "Rice", "Salt"};
        QTest::newRow("query") << "a" << all << any << QStringList{"Atta", "Dal", "Salt"};
        // Dal has a category of one space and Salt has none; both end up under the same name and
        // are found by it.
        QTest::newRow("blank category is Uncategorised")
            << "" << std::optional<QString>("Uncategorised") << any << QStringList{"Dal", "Salt"};
        // Unlike the query, the category is compared with its case, so "grocery" doesn't find
        // "Grocery".
        QTest::newRow("category is exact") << "" << std::optional<QString>("grocery") << any << QStringList{};
        // The tests narrow each other: "a" leaves Atta, Dal and Salt, the category drops Atta, and
        // the status drops Dal with its stock of 5, leaving Salt at -1.
        QTest::newRow("all three") << "a" << std::optional<QString>("Uncategorised")
                                   << std::optional<StockStatus>(StockStatus::outOfStock) << QStringList{"Salt"};
    }
    void filterProductsCombinesTests()
    {
        QFETCH(QString, query);
        QFETCH(std::optional<QString>, category);
        QFETCH(std::optional<StockStatus>, status);
        QFETCH(QStringList, names);
        const QList<Product> products{catalogFiltersProduct(QStringLiteral("Atta"), 50, QStringLiteral("Grocery")),
            catalogFiltersProduct(QStringLiteral("Dal"), 5, QStringLiteral(" ")), catalogFiltersProduct(QStringLiteral("Rice"), 30, QStringLiteral("Grocery")),
            catalogFiltersProduct(QStringLiteral("Salt"), -1)};
        const ListFilter filter = ListFilter{}.withQuery(query).withCategory(category).withStatus(status);
        // The fetched column is also called names and hides the helper, so the call needs the
        // leading colons.
        QCOMPARE(::names(filterProducts(products, filter)), names);
    }

    void filterState()
    {
        QVERIFY(!ListFilter{}.isActive());
        // Active follows the trimmed query, so typing only spaces doesn't count as filtering.
        QVERIFY(!ListFilter{}.withQuery(QStringLiteral("  ")).isActive());
        QVERIFY(ListFilter{}.withStatus(StockStatus::lowStock).isActive());
        // Each with-call returns a changed filter and keeps the other parts. The two checks below
        // start from this same constant, one removing the category, the other adding a query
        // without losing the status.
        const ListFilter set = ListFilter{}.withCategory(QStringLiteral("A")).withStatus(StockStatus::inStock);
        QCOMPARE(set.withCategory(std::nullopt).category, std::nullopt);
        QCOMPARE(set.withQuery(QStringLiteral("q")).status, std::optional<StockStatus>(StockStatus::inStock));

        // The two pages' filters are apart: clearing one leaves the other.
        ProviderContainer c;
        c.read(productFilterProvider)->setQuery(QStringLiteral("tea"));
        c.read(inventoryFilterProvider)->setCategory(QStringLiteral("Drinks"));
        c.read(productFilterProvider)->clear();
        QCOMPARE(c.read(productFilterProvider)->state(), ListFilter{});
        QCOMPARE(c.read(inventoryFilterProvider)->state().category, std::optional<QString>("Drinks"));
    }
};

POS_TEST_GUILESS_MAIN(CatalogFiltersTest)
#include "catalog_filters_test.moc"
