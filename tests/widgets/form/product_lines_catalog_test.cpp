#include "features/catalog/catalog_providers.h"
#include "support/held_pool.h"
#include "support/test_main.h"
#include "support/till_fixture.h"
#include "widgets/form/product_lines_editor.h"

#include <QLineEdit>
#include <QTest>

using namespace pos;

// The editor offers what the till's own catalog holds, and follows it.
class ProductLinesCatalogTest : public QObject {
    Q_OBJECT

private slots:
    void offersFromTheTillsCatalog()
    {
        test::TillFixture till;
        const std::shared_ptr<AppDb> db = till.container.read(dbProvider);
        test::await(db->replaceCatalog({test::shop::item(QStringLiteral("tea"), QStringLiteral("Assam Tea 250 g"), 12000,
                                           {QStringLiteral("8901000000011")})},
            1));

        QList<EditableLine> lines;
        QWidget window;
        auto* editor = new ProductLinesEditor(till.container, {.lines = &lines}, &window);
        window.show();
        QLineEdit* search = window.findChild<QLineEdit*>(QStringLiteral("product-search"));
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("8901000000011"));
        POS_TRY_COMPARE(editor->options().size(), 1);
        QCOMPARE(editor->options().first().name, QStringLiteral("Assam Tea 250 g"));

        // A catalog pulled again is offered at once.
        test::await(db->replaceCatalog(
            {test::shop::item(QStringLiteral("dal"), QStringLiteral("Toor Dal 1 kg"), 16000, {QStringLiteral("8901000000028")})},
            2));
        POS_TRY_COMPARE(editor->options().size(), 0);
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(lines.isEmpty());
    }

    // A catalog too large to index on the screen's thread is indexed on the
    // bulk pool: while it is held the editor offers nothing, as for a
    // catalog still loading; let go, it offers what was typed meanwhile and
    // a scanned code adds its product.
    void aLargeCatalogIsIndexedOffTheScreensThread()
    {
        test::TillFixture till;
        QList<CatalogItem> items;
        for (int i = 1; i <= 2100; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            items << test::shop::item(
                QStringLiteral("v") + n, QStringLiteral("Item ") + n, 1000, {QStringLiteral("89010000") + n});
        }
        test::await(till.container.read(dbProvider)->replaceCatalog(items, 1));
        test::HeldPool held;
        QVERIFY(held.held());

        QList<EditableLine> lines;
        QWidget window;
        auto* editor = new ProductLinesEditor(till.container, {.lines = &lines}, &window);
        window.show();
        const auto catalog = till.container.watch(catalogProvider);
        POS_TRY_COMPARE(catalog->state().value.value_or(QList<Product>()).size(), 2100);
        QCoreApplication::processEvents();
        QLineEdit* search = window.findChild<QLineEdit*>(QStringLiteral("product-search"));
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("item 2050"));
        QVERIFY(editor->options().isEmpty());
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(lines.isEmpty());

        held.release();
        POS_TRY_COMPARE(editor->options().size(), 1);
        QCOMPARE(editor->options().first().variantId, QStringLiteral("v2050"));
        search->selectAll();
        QTest::keyClicks(search, QStringLiteral("890100001999"));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().product.variantId, QStringLiteral("v1999"));
    }
};

POS_TEST_MAIN(ProductLinesCatalogTest)
#include "product_lines_catalog_test.moc"
