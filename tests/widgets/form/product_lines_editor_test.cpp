/*
 * Tests adding products to a list of lines by search, scan or click, and editing those lines
 * afterwards. Editor puts the real widget in a window over a small fixed catalog; the widget
 * writes straight into the caller's list and calls onChanged, and the cases compare that list, the
 * change count and the boxes on screen. The search itself, the reading of a quantity and the rate
 * text are also called without a window. Row parts are named by position, such as line-qty-0, and
 * rows are rebuilt, so a part has to be looked up again after a pick or a removal.
 */
#include "widgets/form/product_lines_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include "support/test_main.h"

using namespace pos;

namespace {

// The single barcode is the first of the list, or an empty string when there are none. The rate is
// in hundredths of a percent, so the default 1800 is 18 %.
Product product(const QString& id, const QString& name, const QString& sku, const QStringList& barcodes, qint64 bps = 1800)
{
    Product p;
    p.variantId = id;
    p.name = name;
    p.sku = sku;
    p.barcodes = barcodes;
    p.barcode = barcodes.value(0);
    p.taxRateBps = bps;
    return p;
}

// The order matters, because options are expected in catalog order and an index found by the
// search points into this list.
QList<Product> shop()
{
    QList<Product> out{
        product("v_rice", "Basmati Rice 1 kg", "RICE-1", {"8901234567890"}),
        product("v_atta", "Whole Wheat Atta 5 kg", "ATTA-5", {"8901234500001", "ATTA5KG"}, 500),
        product("v_soap", "Neem Soap", "SOAP-N", {"8900000000017"}, 1250),
    };
    // Twenty products with an "a" in their names, for the limit.
    for (int i = 0; i < 20; ++i) {
        out.append(product(QStringLiteral("v_tea_%1").arg(i), QStringLiteral("Tea pack %1").arg(i),
            QStringLiteral("TEA-%1").arg(i), {QStringLiteral("77%1").arg(i)}));
    }
    return out;
}

// The widget keeps a pointer to lines and a callback that captures this, so an Editor must not be
// copied or moved. The window is declared after lines and changes, so it goes first and takes the
// widget with it while both still exist.
struct Editor {
    QList<EditableLine> lines;
    int changes = 0;
    QWidget window;
    ProductLinesEditor* editor;

    explicit Editor(std::optional<QString> priceLabel = std::nullopt)
    {
        editor = new ProductLinesEditor(
            shop(), {.lines = &lines, .onChanged = [this] { ++changes; }, .priceLabel = std::move(priceLabel)}, &window);
        window.resize(640, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, pos::test::kWaitMs));
    }
    QLineEdit* search() const { return window.findChild<QLineEdit*>(QStringLiteral("product-search")); }
    QListWidget* options() const { return window.findChild<QListWidget*>(QStringLiteral("productOptions")); }
    // Keys go to whatever holds the focus, so a box that does not take it makes the case fail.
    // They are added to any text already there, so repeated picks rely on the box being emptied
    // after each one.
    void typeIntoSearch(const QString& text)
    {
        search()->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    QStringList offered() const
    {
        QStringList names;
        for (const Product& p : editor->options()) {
            names << p.name;
        }
        return names;
    }
    // Picks a product as the cashier does: typed, then its option clicked.
    void pick(const QString& typed)
    {
        typeIntoSearch(typed);
        QListWidget* list = options();
        // A failed check here leaves only this helper; the calling slot runs on, and its own
        // comparisons then fail as well.
        QVERIFY(list->isVisible() && list->count() > 0);
        // Item rectangles are in the viewport's coordinates, and it is the viewport that receives
        // the mouse. The first option is the one taken.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    }
    template <class W>
    W* part(const QString& name) const
    {
        // Rebuilt rows go later: take the one still shown.
        for (W* w : window.findChildren<W*>(name)) {
            if (w->isVisibleTo(&window)) {
                return w;
            }
        }
        // Null means no such part is on screen, which some cases compare against to show that a
        // row or box is gone.
        return nullptr;
    }
};

} // namespace

class ProductLinesEditorTest : public QObject {
    Q_OBJECT

private slots:
    void searchOffers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("a scanned barcode") << "8901234567890" << QStringList{"Basmati Rice 1 kg"};
        // The code is found through the second barcode, not just the first, and without regard to
        // case.
        QTest::newRow("a second barcode, any case") << "atta5kg" << QStringList{"Whole Wheat Atta 5 kg"};
        // A barcode has to match whole: here the last digit is missing and nothing is offered.
        // Names and SKUs match on a part.
        QTest::newRow("part of a barcode") << "890123456789" << QStringList{};
        QTest::newRow("a name part, any case") << "  NEEM " << QStringList{"Neem Soap"};
        QTest::newRow("an SKU part") << "rice-" << QStringList{"Basmati Rice 1 kg"};
        // Blank text offers nothing, although an empty search term would be contained in every
        // name.
        QTest::newRow("spaces only") << "   " << QStringList{};
    }
    void searchOffers()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        Editor e;
        e.typeIntoSearch(typed);
        QCOMPARE(e.offered(), offered);
        QCOMPARE(e.options()->isVisible(), !offered.isEmpty());
        // Searching alone must not count as a change to the lines.
        QCOMPARE(e.changes, 0);
    }

    void oneLetterOffersAtMostTwelveInCatalogOrder()
    {
        const ProductLineSearch search(shop());
        // The result holds indexes into the catalog. All 23 names contain an "a", so the limit
        // cuts the list to 12, and rising indexes show that catalog order is kept.
        const QList<qsizetype> found = search.options(QStringLiteral("a"));
        QCOMPARE(found.size(), 12);
        QVERIFY(std::is_sorted(found.begin(), found.end()));
        QCOMPARE(found.first(), 0);
    }

    void threePicksMakeOneLineOfThree()
    {
        Editor e;
        for (int i = 0; i < 3; ++i) {
            e.pick(QStringLiteral("neem"));
            // The search is empty again, its options closed, ready for the next.
            QCOMPARE(e.search()->text(), QString());
            QVERIFY(!e.options()->isVisible());
        }
        // Picking a product already in the list raises its quantity and adds no second line.
        QCOMPARE(e.lines.size(), 1);
        QCOMPARE(e.lines[0].quantity(), std::optional<qint64>(3));
        QCOMPARE(e.changes, 3);
        // Each pick raises the generation by one and the picker's object name carries it, so three
        // picks end at product-picker-3.
        QCOMPARE(e.editor->pickerGeneration(), 3);
        QVERIFY(e.window.findChild<QWidget*>(QStringLiteral("product-picker-3")));
        QCOMPARE(e.part<QLineEdit>(QStringLiteral("line-qty-0"))->text(), QStringLiteral("3"));
        QCOMPARE(e.part<QLabel>(QStringLiteral("noProductLines")), nullptr);
    }

    // A scanner types the code and Return: the product is taken at once.
    void scanAndReturnAddsTheProduct()
    {
        Editor e;
        e.typeIntoSearch(QStringLiteral("8900000000017"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(e.lines.size(), 1);
        QCOMPARE(e.lines[0].product.variantId, QStringLiteral("v_soap"));
    }

    // Return takes the product the code names exactly, though another,
    // earlier in the catalog, holds the code inside its SKU or name.
    void returnTakesTheExactCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken");
        QTest::newRow("barcode inside an earlier SKU") << "8900000000017"
                                                       << "v_soap";
        // "soap-n" lies inside the SKUs of both earlier products and equals, apart from case, only
        // the third one's.
        QTest::newRow("SKU inside an earlier SKU") << "soap-n"
                                                   << "v_soap_n";
        // All three names contain "soap" but no code equals it, so the first in catalog order is
        // taken.
        QTest::newRow("no exact code: the first offered") << "soap"
                                                           << "v_bundle";
    }
    void returnTakesTheExactCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        QList<EditableLine> lines;
        QWidget window;
        // The bundle comes first on purpose: with the exact match ahead of it, taking the first
        // option would pass as well.
        auto* editor = new ProductLinesEditor({product("v_bundle", "Soap bundle", "BOX-8900000000017-SOAP-N2", {"1111"}),
                                                  product("v_soap", "Neem Soap", "SOAP-N2", {"8900000000017"}),
                                                  product("v_soap_n", "Neem Soap small", "SOAP-N", {"2222"})},
            {.lines = &lines}, &window);
        window.resize(640, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, pos::test::kWaitMs));
        editor->searchField()->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].product.variantId, taken);
    }

    void clearedQuantityPickedAgainIsOne()
    {
        Editor e;
        e.pick(QStringLiteral("rice"));
        QLineEdit* qty = e.part<QLineEdit>(QStringLiteral("line-qty-0"));
        qty->setFocus();
        qty->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        // An emptied quantity keeps its line. It counts as a change, the second after the pick.
        QCOMPARE(e.lines[0].qty, QString());
        QCOMPARE(e.changes, 2);
        // The new pick counts from nothing, so the quantity becomes 1 and not 2.
        e.pick(QStringLiteral("rice"));
        QCOMPARE(e.lines[0].qty, QStringLiteral("1"));
    }

    void quantityReadsWholeNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<qint64>>("quantity");
        QTest::newRow("one") << "1" << std::optional<qint64>(1);
        QTest::newRow("spaces around") << " 12 " << std::optional<qint64>(12);
        // Zero gives no quantity, the same as text that cannot be read, so callers have one case
        // to handle.
        QTest::newRow("zero") << "0" << std::optional<qint64>();
        QTest::newRow("negative") << "-2" << std::optional<qint64>();
        // A fraction is refused, not rounded to 2 or 3.
        QTest::newRow("fraction") << "2.5" << std::optional<qint64>();
        QTest::newRow("empty") << "" << std::optional<qint64>();
        QTest::newRow("words") << "two" << std::optional<qint64>();
    }
    void quantityReadsWholeNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<qint64>, quantity);
        EditableLine line{shop().first()};
        // A line made from just a product starts at a quantity of one.
        QCOMPARE(line.quantity(), std::optional<qint64>(1));
        line.qty = typed;
        QCOMPARE(line.quantity(), quantity);
    }

    void rateText_data()
    {
        QTest::addColumn<qint64>("bps");
        QTest::addColumn<QString>("text");
        // One decimal is always written and a second only when needed: 1800 gives "18.0", while 25
        // gives "0.25".
        QTest::newRow("18 %") << qint64(1800) << "18.0";
        QTest::newRow("12.5 %") << qint64(1250) << "12.5";
        QTest::newRow("0 %") << qint64(0) << "0.0";
        QTest::newRow("0.25 %") << qint64(25) << "0.25";
    }
    void rateText()
    {
        QFETCH(qint64, bps);
        QFETCH(QString, text);
        QCOMPARE(ProductLinesEditor::rateText(bps), text);
    }

    void removingTheFirstOfThreeKeepsTheOthersTexts()
    {
        Editor e(QStringLiteral("Cost"));
        e.pick(QStringLiteral("rice"));
        e.pick(QStringLiteral("atta"));
        e.pick(QStringLiteral("neem"));
        QCOMPARE(e.lines.size(), 3);
        // Looks the box up by name on each call, since earlier rows may have been rebuilt. A
        // failed check leaves only the lambda.
        const auto typeInto = [&](const QString& name, const QString& text) {
            QLineEdit* field = e.part<QLineEdit>(name);
            QVERIFY(field);
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), text);
        };
        // The four texts all differ, so one that lands in the wrong row or column after the
        // removal shows up.
        typeInto(QStringLiteral("line-qty-1"), QStringLiteral("4"));
        typeInto(QStringLiteral("line-price-1"), QStringLiteral("210.50"));
        typeInto(QStringLiteral("line-qty-2"), QStringLiteral("7"));
        typeInto(QStringLiteral("line-price-2"), QStringLiteral("18"));
        const int before = e.changes;

        // The rows below move up and are renamed: what was line-qty-1 is now line-qty-0, with its
        // typed text intact.
        QTest::mouseClick(e.part<QToolButton>(QStringLiteral("line-remove-0")), Qt::LeftButton);
        QCOMPARE(e.changes, before + 1);
        QCOMPARE(e.lines.size(), 2);
        QCOMPARE(e.lines[0].product.variantId, QStringLiteral("v_atta"));
        QCOMPARE(e.lines[1].product.variantId, QStringLiteral("v_soap"));
        QCOMPARE(e.part<QLineEdit>(QStringLiteral("line-qty-0"))->text(), QStringLiteral("4"));
        QCOMPARE(e.part<QLineEdit>(QStringLiteral("line-price-0"))->text(), QStringLiteral("210.50"));
        QCOMPARE(e.part<QLineEdit>(QStringLiteral("line-qty-1"))->text(), QStringLiteral("7"));
        QCOMPARE(e.part<QLineEdit>(QStringLiteral("line-price-1"))->text(), QStringLiteral("18"));
        QCOMPARE(e.part<QLineEdit>(QStringLiteral("line-qty-2")), nullptr);

        // The last row goes first. Removing row 0 first would rename the other one, and
        // line-remove-1 would no longer be found.
        QTest::mouseClick(e.part<QToolButton>(QStringLiteral("line-remove-1")), Qt::LeftButton);
        QTest::mouseClick(e.part<QToolButton>(QStringLiteral("line-remove-0")), Qt::LeftButton);
        QVERIFY(e.lines.isEmpty());
        QVERIFY(e.part<QLabel>(QStringLiteral("noProductLines")));
    }

    void noPriceColumnWithoutALabel()
    {
        Editor e;
        // This editor was built without a price label, so its row has a quantity box and no price
        // box.
        e.pick(QStringLiteral("rice"));
        QVERIFY(e.part<QLineEdit>(QStringLiteral("line-qty-0")));
        QCOMPARE(e.part<QLineEdit>(QStringLiteral("line-price-0")), nullptr);
    }
};

POS_TEST_MAIN(ProductLinesEditorTest)
#include "product_lines_editor_test.moc"
