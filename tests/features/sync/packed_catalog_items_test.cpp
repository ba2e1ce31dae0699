/*
 * Packs pages of catalog items and checks that walking the container gives back the same items in
 * the same order. Items are compared as text lines built from their fields, so a mismatch shows
 * which field differs. Pages go in by two routes, added directly or packed in a second container
 * and appended, and both must give one continuous sequence.
 */
#include "features/sync/packed_catalog_items.h"

#include <QtTest>
#include <limits>

#include "support/std_metatypes.h"
#include "support/test_main.h"

using namespace pos;

Q_DECLARE_METATYPE(QList<QList<pos::CatalogItem>>)

namespace {

// Keeps three cases apart that are easily merged when packing: no text at all, a null QString, and
// an empty one, which prints as two quotes. QString's own comparison treats null and empty as
// equal, so comparing the fields directly would miss a mix-up.
QString packedText(const std::optional<QString>& text)
{
    if (!text) {
        return QStringLiteral("<none>");
    }
    return text->isNull() ? QStringLiteral("<null>") : QLatin1Char('"') + *text + QLatin1Char('"');
}

QString packedNumber(const std::optional<qint64>& n) { return n ? QString::number(*n) : QStringLiteral("<none>"); }

// Every field, so a field lost or swapped shows in the comparison.
QString describePacked(const CatalogItem& item)
{
    QStringList codes;
    for (const QString& code : item.barcodes) {
        codes << packedText(code);
    }
    return QStringList{packedText(item.id), packedText(item.productId), packedText(item.sku), packedText(item.name),
        packedText(item.productName), packedText(item.variantName), packedText(item.barcode),
        QLatin1Char('[') + codes.join(QLatin1Char(',')) + QLatin1Char(']'), packedText(item.hsnCode), packedText(item.categoryId),
        packedText(item.categoryName), packedNumber(item.priceMinor), packedNumber(item.mrpMinor), packedNumber(item.taxRateBps),
        item.trackStock ? QStringLiteral("tracked") : QStringLiteral("untracked"), packedText(item.imageUrl)}
        .join(QLatin1Char('|'));
}

CatalogItem fullPackedItem()
{
    CatalogItem item;
    item.id = QStringLiteral("var_1");
    item.productId = QStringLiteral("prd_1");
    item.sku = QStringLiteral("SKU-1");
    item.name = QStringLiteral("Basmati चावल 5 kg");
    item.productName = QStringLiteral("Basmati चावल");
    item.variantName = QStringLiteral("5 kg");
    item.barcode = QStringLiteral("8901234567890");
    // The second code has spaces and a tab around it and the third is null, so trimming or
    // dropping codes while packing would show.
    item.barcodes = {QStringLiteral("8901234567890"), QStringLiteral("  0420\t"), QString()};
    item.hsnCode = QStringLiteral("1006");
    item.categoryId = QStringLiteral("cat_1");
    item.categoryName = QStringLiteral("Staples");
    item.priceMinor = 54900;
    item.mrpMinor = 59900;
    item.taxRateBps = 500;
    item.trackStock = true;
    // More than 300 characters, so a text length kept in a single byte would not be enough.
    item.imageUrl = QStringLiteral("https://cdn.example.in/") + QString(300, QLatin1Char('x'));
    return item;
}

} // namespace

class PackedCatalogItemsTest : public QObject {
    Q_OBJECT

private slots:
    void itemsComeBackAsAdded_data()
    {
        QTest::addColumn<QList<QList<CatalogItem>>>("pages");
        CatalogItem bare;
        CatalogItem empties;
        empties.id = QStringLiteral("");
        empties.barcode = QStringLiteral("");
        // A null text set on purpose, which must come back as null and not as the empty text given
        // to the barcode.
        empties.hsnCode = QString();
        empties.mrpMinor = 0;
        empties.priceMinor = -1;
        empties.taxRateBps = std::numeric_limits<qint64>::max();
        QList<CatalogItem> many;
        for (int i = 0; i < 700; ++i) {
            CatalogItem item = fullPackedItem();
            item.id = QStringLiteral("var_%1").arg(i);
            item.priceMinor = i * 1000003LL;
            // Gives 0, 1 or 2 codes in turn: item 3 has none, item 4 has "4", item 5 has "5"
            // twice. Codes that slip from one item to its neighbour are therefore noticed.
            item.barcodes = QStringList(i % 3, QString::number(i));
            many << item;
        }
        QTest::newRow("every field set") << QList<QList<CatalogItem>>{{fullPackedItem()}};
        QTest::newRow("nothing optional, default texts") << QList<QList<CatalogItem>>{{bare}};
        QTest::newRow("empty texts and edge numbers") << QList<QList<CatalogItem>>{{empties, bare}};
        // Pages of 500, 0, 200 and 1 items. By the even and odd rule in the test, the empty page
        // and the last one take the append route.
        QTest::newRow("pages with an empty one between") << QList<QList<CatalogItem>>{many.mid(0, 500), {}, many.mid(500), {bare}};
    }
    void itemsComeBackAsAdded()
    {
        QFETCH(QList<QList<CatalogItem>>, pages);
        QStringList expected;
        PackedCatalogItems packed;
        // Half added directly, half packed apart and appended, as a pull does.
        for (qsizetype p = 0; p < pages.size(); ++p) {
            for (const CatalogItem& item : pages[p]) {
                expected << describePacked(item);
            }
            if (p % 2 == 0) {
                packed.add(pages[p]);
            } else {
                PackedCatalogItems apart;
                apart.add(pages[p]);
                packed.append(std::move(apart));
                // Appending must leave the source empty, although a moved-from object in general
                // promises no particular content.
                QCOMPARE(apart.size(), 0);
            }
        }
        QCOMPARE(packed.size(), expected.size());
        // Walked twice, the same both times.
        for (int walk = 0; walk < 2; ++walk) {
            QStringList seen;
            packed.forEach([&seen](const CatalogItem& item) { seen << describePacked(item); });
            QCOMPARE(seen, expected);
        }
    }
};

POS_TEST_GUILESS_MAIN(PackedCatalogItemsTest)
#include "packed_catalog_items_test.moc"
