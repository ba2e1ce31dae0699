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
};

POS_TEST_MAIN(ProductLinesCatalogTest)
#include "product_lines_catalog_test.moc"
