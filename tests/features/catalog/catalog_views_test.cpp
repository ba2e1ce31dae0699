/*
 * One catalog entry is turned into a product and an inventory item, first with a stock row and
 * then without, to check the derived numbers and the fallback category.
 */
#include "features/catalog/catalog_views.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

class CatalogViewsTest : public QObject {
    Q_OBJECT
private slots:
    void catalogViews()
    {
        // The values go in by position, so they must follow the field order of CatalogRow. 12345
        // becomes a price of 123.45, and 1250 becomes 13 percent, 12.5 rounded up.
        const CatalogRow row{QStringLiteral("v1"), QStringLiteral("p1"), QStringLiteral("SKU"), QStringLiteral("Atta"),
            QStringLiteral("Atta"), QStringLiteral("Default"), QStringLiteral("890"), std::nullopt, std::nullopt,
            QStringLiteral("  "), 12345, std::nullopt, 1250, true, std::nullopt};
        const StockRow stock{QStringLiteral("v1"), 2, 1, 4, qint64(3), QDateTime::fromSecsSinceEpoch(1767000000)};
        // The final 5 is taken off the stock: 2 - 5 = -3, with the reserved 1 left out.
        CatalogEntry e(row, stock, {QStringLiteral("890"), QStringLiteral("891")}, 5);
        const Product p = toProduct(e);
        QCOMPARE(p.price, 123.45);
        QCOMPARE(p.taxPercent, qint64(13));
        QCOMPARE(p.stock, qint64(-3));
        QCOMPARE(p.category.name(), QStringLiteral("Uncategorised"));
        QCOMPARE(p.barcode, QStringLiteral("890"));
        QCOMPARE(p.barcodes, e.barcodes());
        const InventoryItem i = toInventoryItem(e);
        QCOMPARE(i.available, qint64(-3));
        QCOMPARE(i.reserved, qint64(1));
        QCOMPARE(i.inTransit, qint64(4));
        QCOMPARE(i.reorderLevel, qint64(3));
        QCOMPARE(i.category, QStringLiteral("Uncategorised"));
        // Without a stock row the count starts at 0, giving -5, and there is no reorder level.
        e = CatalogEntry(row, std::nullopt, e.barcodes(), 5);
        QCOMPARE(toInventoryItem(e).reorderLevel, std::nullopt);
        QCOMPARE(toProduct(e).stock, qint64(-5));
    }
};

POS_TEST_GUILESS_MAIN(CatalogViewsTest)
#include "catalog_views_test.moc"
