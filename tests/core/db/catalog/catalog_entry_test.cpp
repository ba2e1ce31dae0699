/*
 * Checks that a packed catalog entry gives back what it was built from. A data table supplies an
 * item, an optional stock row, a list of barcodes and an unsent quantity. One test body packs
 * them, then compares both the rebuilt structs and the single-field getters with the input. It
 * ends by changing the unsent quantity on a copy and changing it back.
 */
#include "core/db/catalog_entry.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

Q_DECLARE_METATYPE(pos::CatalogRow)
Q_DECLARE_METATYPE(std::optional<pos::StockRow>)

namespace {

// Derives the product id and SKU from the id and uses one name for both item and product. Optional
// texts such as the barcode stay unset, so a case that needs them sets them itself.
CatalogRow row(const QString& id, const QString& name)
{
    CatalogRow r;
    r.id = id;
    r.productId = QStringLiteral("p-") + id;
    r.sku = QStringLiteral("SKU-") + id;
    r.name = name;
    r.productName = name;
    r.variantName = QStringLiteral("Default");
    r.priceMinor = 4500;
    return r;
}

} // namespace

class CatalogEntryTest : public QObject {
    Q_OBJECT
private slots:
    // Every field comes back as it went into the packed entry, whatever the
    // texts hold: empty, absent, non-ASCII, longer than one length byte.
    void packedFieldsRoundTrip_data()
    {
        QTest::addColumn<CatalogRow>("item");
        QTest::addColumn<std::optional<StockRow>>("stock");
        QTest::addColumn<QStringList>("barcodes");
        QTest::addColumn<qint64>("unsent");

        CatalogRow full = row(QStringLiteral("v1"), QStringLiteral("Atta 5 kg"));
        full.productName = QStringLiteral("Atta");
        full.variantName = QStringLiteral("5 kg");
        full.barcode = QStringLiteral("8901234567890");
        full.hsnCode = QStringLiteral("1101");
        full.categoryId = QStringLiteral("cat-1");
        full.categoryName = QStringLiteral("Flour");
        full.mrpMinor = 0;
        full.taxRateBps = 1800;
        full.trackStock = true;
        full.imageUrl = QStringLiteral("https://img.example/a.png");
        // The values are available -3, reserved 2, in transit 7 and a reorder level of 0. The
        // negative figure must survive packing, and a level of 0 must not come back as no level.
        const StockRow stock{QStringLiteral("v1"), -3, 2, 7, qint64(0), QDateTime::fromSecsSinceEpoch(1767000000)};
        QTest::newRow("every field, stock with a reorder level of 0")
            << full << std::optional<StockRow>(stock) << QStringList{QStringLiteral("8901234567890"), QStringLiteral("ALT")}
            << qint64(4);

        CatalogRow hindi = row(QStringLiteral("वि-२"), QStringLiteral("बासमती चावल"));
        hindi.productName = QStringLiteral("चावल");
        hindi.variantName = QStringLiteral("१ किलो");
        hindi.categoryName = QStringLiteral("अनाज");
        hindi.barcode = QStringLiteral("दाल-१");
        QTest::newRow("Hindi texts") << hindi << std::optional<StockRow>()
                                     << QStringList{QStringLiteral("दाल-१"), QStringLiteral("890")} << qint64(0);

        // Nothing is filled in here beyond the three texts below, so the id and name are empty
        // too. Its row also carries a negative unsent quantity.
        CatalogRow empty;
        empty.hsnCode = QString();
        empty.categoryName = QStringLiteral("");
        empty.barcode = QStringLiteral("");
        QTest::newRow("empty texts stay present, absent ones absent")
            << empty << std::optional<StockRow>(StockRow{}) << QStringList{} << qint64(-1);

        // U+0915 takes three bytes in UTF-8, so 300 of them make a name of 900 bytes, where a
        // length counted in characters would fall short. The price further down does not fit in 32
        // bits.
        CatalogRow longer = row(QStringLiteral("v3"), QString(300, QChar(0x0915)));
        longer.imageUrl = QString(20000, QLatin1Char('x'));
        longer.mrpMinor = 1'000'000'000'000;
        QStringList many;
        for (int i = 0; i < 40; ++i) {
            many << QStringLiteral("code-%1").arg(i);
        }
        QTest::newRow("long texts and many codes") << longer << std::optional<StockRow>() << many << qint64(1);
    }
    void packedFieldsRoundTrip()
    {
        QFETCH(CatalogRow, item);
        QFETCH(std::optional<StockRow>, stock);
        QFETCH(QStringList, barcodes);
        QFETCH(qint64, unsent);
        // A stock row belongs to the entry's own item, so its variant id is made equal to the
        // item's before the round trip is compared.
        if (stock) {
            stock->variantId = item.id;
        }
        const CatalogEntry e(item, stock, barcodes, unsent);
        QCOMPARE(e.item(), item);
        QCOMPARE(e.stock(), stock);
        QCOMPARE(e.barcodes(), barcodes);
        QCOMPARE(e.unsent(), unsent);
        QCOMPARE(e.id(), item.id);
        QCOMPARE(e.name(), item.name);
        QCOMPARE(e.barcode(), item.barcode);
        QCOMPARE(e.hsnCode(), item.hsnCode);
        QCOMPARE(e.categoryName(), item.categoryName);
        QCOMPARE(e.imageUrl(), item.imageUrl);
        QCOMPARE(e.mrpMinor(), item.mrpMinor);
        QCOMPARE(e.trackStock(), item.trackStock);
        // An entry without a stock row reports 0, while a stored negative figure is passed on as
        // it is: the first data row expects -3.
        QCOMPARE(e.stockAvailable(), stock ? stock->available : 0);
        // The view points into a temporary byte array, which lives until the comparison has
        // finished. Kept in a variable, the view would dangle.
        QCOMPARE(e.nameUtf8(), QByteArrayView(item.name.toUtf8()));
        QCOMPARE(e.idUtf8(), QByteArrayView(item.id.toUtf8()));
        // An absent text is not an empty one.
        QCOMPARE(e.barcode().has_value(), item.barcode.has_value());

        // A changed unsent quantity keeps everything else, texts shared.
        const CatalogEntry moved = e.withUnsent(unsent + 5);
        // For the row that starts at -1 this gives 4, so the quantity crosses zero on the way
        // there and again on the way back.
        QCOMPARE(moved.unsent(), unsent + 5);
        QCOMPARE(moved.item(), item);
        QCOMPARE(moved.barcodes(), barcodes);
        QVERIFY(!(moved == e));
        QVERIFY(moved.withUnsent(unsent) == e);
        QCOMPARE(moved.sharedBlock().constData(), e.sharedBlock().constData());
    }
};

POS_TEST_GUILESS_MAIN(CatalogEntryTest)
#include "catalog_entry_test.moc"
