/*
 * Checks the rules behind the label page as plain calls on fixed data, with no backend behind
 * them. Small builders make the products, list lines, requests and printer states that the checks
 * pass in. List lines are joined with the catalog by entriesOf, and jobOf turns those entries into
 * the job that mayPrint judges. Further checks cover typed copies, the preview's geometry and the
 * printer help steps. No state is shared between checks, so their order does not matter.
 */
#include "hardware/printer/label_layout.h"
#include "pages/labels/connect_printer_dialog.h"
#include "pages/labels/copies_field.h"
#include "pages/labels/label_page_rules.h"
#include "pages/labels/label_preview.h"
#include "pages/labels/request_panel_rules.h"

#include <QtTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// A null barcode gives a product that can be found by name or SKU but has nothing to print as
// bars. Stock is 0 unless a check sets it.
Product product(const QString& id, const QString& name, const QString& sku, std::optional<QString> barcode, qint64 stock = 0)
{
    Product p;
    p.variantId = id;
    p.name = name;
    p.sku = sku;
    p.barcode = barcode;
    // Both barcode fields are filled together, so a rule that reads either one sees the same code.
    if (barcode) {
        p.barcodes = {*barcode};
    }
    p.stock = stock;
    p.price = 99;
    return p;
}

// The order matters, since search results are checked against it. Toor and moong share the SKU
// "DUP" and the word "Dal", which makes both searches ambiguous, and moong has no barcode, which
// makes it the unprintable case.
QList<Product> shelf()
{
    return {product("v_tea", "Assam Tea 250 g", "TEA-1", QStringLiteral("8901000000011")),
        product("v_toor", "Toor Dal 1 kg", "DUP", QStringLiteral("8901000000028")),
        product("v_moong", "Moong Dal 1 kg", "DUP", std::nullopt),
        product("v_sugar", "Sugar 1 kg", "SUG", QStringLiteral("012345678905"))};
}

// Without a request the line stands for one added by hand and its key is the bare product id; with
// request "r1" the key becomes "r1/v_sugar".
LabelCartLine labelPageRulesLine(const QString& id, int copies, std::optional<QString> request = std::nullopt)
{
    return LabelCartLine{id, copies, request};
}

// The name is the id and the SKU its upper case, so a text starting with "B" was built from the
// SKU. What is left to print is quantity less printed: 3 and 1 leave 2.
LabelRequestLine requestLine(const QString& id, int quantity, int printed, bool maker)
{
    LabelRequestLine l;
    l.variantId = id;
    l.name = id;
    l.sku = id.toUpper();
    l.quantity = quantity;
    l.printedQuantity = printed;
    l.hasMakerBarcode = maker;
    return l;
}

// The id is fixed, so list keys for the lines of this request read "lr_1/a", "lr_1/b" and so on.
LabelRequest request(const QString& sourceType, bool always, QList<LabelRequestLine> lines)
{
    LabelRequest r;
    r.id = QStringLiteral("lr_1");
    r.sourceType = sourceType;
    r.sourceRef = QStringLiteral("GRN-7");
    r.makerBarcodeAlways = always;
    r.createdAt = QDateTime(QDate(2026, 12, 1), QTime(10, 5));
    r.lines = std::move(lines);
    return r;
}

// A finished lookup. The leading true sets it apart from a default PrinterStatus, which leads to
// the print dialog text instead of a list of printers.
AsyncState<PrinterStatus> listed(std::vector<PrinterDevice> printers)
{
    return AsyncState<PrinterStatus>{}.withValue(PrinterStatus{true, std::move(printers), std::nullopt});
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once for each row.
class LabelPageRulesTest : public QObject {
    Q_OBJECT

private slots:
    // A scan or Enter adds only a product it names without doubt.
    void submitted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("added");
        QTest::newRow("barcode") << " 8901000000011 "
                                 << "v_tea";
        QTest::newRow("sku any case") << "tea-1"
                                      << "v_tea";
        // Toor and moong both have exactly this SKU, so neither may win by coming first.
        QTest::newRow("two exact skus") << "dup"
                                        << "";
        QTest::newRow("contained in one name") << "assam"
                                               << "v_tea";
        QTest::newRow("contained in two names") << "dal"
                                                << "";
        // The shelf holds the 12 digits 012345678905. The same code may be scanned with a zero in
        // front, making 13 digits, and must still find the sugar.
        QTest::newRow("upc-a scanned as ean-13") << "0012345678905"
                                                 << "v_sugar";
        QTest::newRow("nothing") << "   "
                                 << "";
    }
    void submitted()
    {
        QFETCH(QString, text);
        QFETCH(QString, added);
        // No match becomes an empty string, so a row can expect it in the same way as an id.
        const std::optional<Product> p = labelpage::submitted(shelf(), text);
        QCOMPARE(p ? p->variantId : QString(), added);
    }

    void matchingKeepsCatalogOrder()
    {
        QList<QString> ids;
        for (const Product& p : labelpage::matching(shelf(), QStringLiteral(" DAL"))) {
            ids << p.variantId;
        }
        QCOMPARE(ids, (QList<QString>{"v_toor", "v_moong"}));
        // Part of a barcode is enough: these 12 digits begin toor's code, while tea's differs at
        // the twelfth. An empty query finds nothing rather than the whole catalog.
        QCOMPARE(labelpage::matching(shelf(), QStringLiteral("890100000002")).size(), 1);
        QVERIFY(labelpage::matching(shelf(), QString()).isEmpty());
    }

    void listTexts()
    {
        QCOMPARE(labelpage::listHeading({}), QStringLiteral("Labels to print"));
        QCOMPARE(labelpage::listHeading({labelPageRulesLine("a", 1)}), QStringLiteral("Labels to print  ·  1 product, 1 label"));
        QCOMPARE(
            labelpage::listHeading({labelPageRulesLine("a", 3), labelPageRulesLine("b", 2)}), QStringLiteral("Labels to print  ·  2 products, 5 labels"));
        QCOMPARE(labelpage::printLabel(0), QStringLiteral("Print 0 labels"));
        QCOMPARE(labelpage::printLabel(1), QStringLiteral("Print 1 label"));
        QCOMPARE(labelpage::printLabel(3), QStringLiteral("Print 3 labels"));
    }

    // One run holds up to 2000 labels; a lone unprintable line makes no job.
    void jobLimits()
    {
        const QList<Product> catalog = shelf();
        QList<LabelCartLine> lines;
        for (int i = 0; i < 4; ++i) {
            // Four times 500 is 2000, exactly the limit, which is still allowed. Separate request
            // ids keep the lines apart although the product is the same.
            lines << labelPageRulesLine("v_tea", 500, QStringLiteral("r%1").arg(i));
        }
        QVERIFY(!labelpage::tooManyLabels(lines));
        auto job = labelpage::jobOf(labelpage::entriesOf(lines, catalog), "Shop", LabelSize{}, true);
        QVERIFY(labelpage::mayPrint(job, false));
        // The flag holds printing back even for a job within the limit.
        QVERIFY(!labelpage::mayPrint(job, true));
        lines << labelPageRulesLine("v_sugar", 1);
        QVERIFY(labelpage::tooManyLabels(lines));
        job = labelpage::jobOf(labelpage::entriesOf(lines, catalog), "Shop", LabelSize{}, true);
        // One more copy makes 2001. The job is still built with its full count and the refusal
        // comes from mayPrint, so a caller has to ask it before printing.
        QCOMPARE(job->copies(), 2001);
        QVERIFY(!labelpage::mayPrint(job, false));

        const QList<LabelEntry> lone = labelpage::entriesOf({labelPageRulesLine("v_moong", 2)}, catalog);
        // Moong has no barcode, so nothing printable is left and jobOf returns no job instead of
        // an empty one.
        QVERIFY(!labelpage::jobOf(lone, "Shop", LabelSize{}, true));
        QCOMPARE(labelpage::lineNote(lone.front()).value_or(QString()),
            QStringLiteral(
                "No shop label barcode on this till yet. Wait for the next sync, or ask a manager to check it in the portal."));
        // An id missing from the catalog still gives an entry, so the line can be shown with a
        // note. Its subtitle falls back to the id, as there is no product to describe.
        const QList<LabelEntry> gone = labelpage::entriesOf({labelPageRulesLine("v_gone", 2)}, catalog);
        QCOMPARE(labelpage::lineNote(gone.front()).value_or(QString()),
            QStringLiteral("No longer on this till. Remove it from the list."));
        QCOMPARE(labelpage::lineSubtitle(gone.front()), QStringLiteral("v_gone"));
        QCOMPARE(labelpage::lineSubtitle(lone.front()), QStringLiteral("DUP  ·  no shop label yet  ·  0 in stock"));
    }

    void sentMessage_data()
    {
        QTest::addColumn<QList<int>>("copies");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QString>("message");
        QTest::newRow("one") << QList<int>{1} << true << "Sent 1 label to the printer";
        QTest::newRow("three") << QList<int>{3} << true << "Sent 3 labels to the printer";
        // The product count is named once there is more than one line, and the labels are summed:
        // 3 + 2 = 5.
        QTest::newRow("two lines") << QList<int>{3, 2} << true << "Sent 5 labels for 2 products to the printer";
        QTest::newRow("offline") << QList<int>{2} << false
                                 << "Sent 2 labels to the printer. The server will be told when the till is back online.";
    }
    void sentMessage()
    {
        QFETCH(QList<int>, copies);
        QFETCH(bool, reported);
        QFETCH(QString, message);
        LabelJob job;
        for (int c : copies) {
            // The lines share one name and barcode, so "2 products" comes from counting lines, not
            // different codes.
            job.lines << LabelLine{"Tea", "8901000000011", c, 99.0};
        }
        QCOMPARE(labelpage::sentMessage(job, reported), message);
    }

    void stockAndReports()
    {
        QList<Product> catalog = shelf();
        catalog[0].stock = 750;
        catalog[1].stock = 0;
        catalog[3].stock = 12;
        const QList<LabelCartLine> lines{
            labelPageRulesLine("v_tea", 1), labelPageRulesLine("v_toor", 4), labelPageRulesLine("v_sugar", 1, QStringLiteral("r1")), labelPageRulesLine("v_gone", 1)};
        // Tea's stock of 750 is cut to 500, while sugar's 12 is taken as it is. Toor has no stock
        // and v_gone has no product, so both are left out of the answer.
        QCOMPARE(labelpage::stockCopies(labelpage::entriesOf(lines, catalog)),
            (QList<QPair<QString, int>>{{"v_tea", 500}, {"r1/v_sugar", 12}}));

        const QList<LabelCartLine> printed{labelPageRulesLine("a", 2, QStringLiteral("r1")), labelPageRulesLine("b", 1), labelPageRulesLine("c", 3, QStringLiteral("r2")),
            labelPageRulesLine("d", 4, QStringLiteral("r1"))};
        // Lines are grouped by request in the order each request is first met: a and d share r1
        // although b and c stand between them. Line b was added by hand, so it belongs in no
        // report.
        const auto reports = labelpage::reportsOf(printed);
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports[0].first, QStringLiteral("r1"));
        QCOMPARE(reports[0].second, (QList<QPair<QString, int>>{{"a", 2}, {"d", 4}}));
        QCOMPARE(reports[1].second, (QList<QPair<QString, int>>{{"c", 3}}));

        QCOMPARE(labelpage::sourceOf(QStringLiteral("r9"), {}), QStringLiteral("a delivery"));
        const QList<LabelEntry> entries = labelpage::entriesOf({labelPageRulesLine("v_tea", 1), labelPageRulesLine("v_sugar", 1)}, catalog);
        QCOMPARE(labelpage::previewEntry(entries, QStringLiteral("v_tea"))->line.variantId, QStringLiteral("v_tea"));
        // A key that is not in the list falls back to sugar, the last entry here, so the preview
        // still has something to show.
        QCOMPARE(labelpage::previewEntry(entries, QStringLiteral("gone"))->line.variantId, QStringLiteral("v_sugar"));
    }

    void printerLine()
    {
        using Kind = labelpage::PrinterLine::Kind;
        LabelPrinterSetup system;
        // A default state, with neither value nor error, counts as still loading.
        QCOMPARE(labelpage::printerLineOf({}, system).kind, Kind::loading);
        QCOMPARE(labelpage::printerLineOf(AsyncState<PrinterStatus>{}.withError("down"), system).text,
            QStringLiteral("Could not look for printers."));
        QCOMPARE(labelpage::printerLineOf(AsyncState<PrinterStatus>{}.withValue(PrinterStatus{}), system).text,
            QStringLiteral("Uses this device's print dialog."));
        QCOMPARE(labelpage::printerLineOf(listed({}), system).text, QStringLiteral("No printer found."));
        // The third field marks a printer that saves a file. Finding nothing else gets its own
        // text, different from an empty list.
        const std::vector<PrinterDevice> files{{"Microsoft Print to PDF", "pdf", true}};
        QCOMPARE(labelpage::printerLineOf(listed(files), system).text,
            QStringLiteral("Only file printers found. Connect the label printer, or pick one in Printer settings."));
        const LabelPrinterSetup chosen
            = system.copyWith({.printerId = QStringLiteral("zebra"), .printerName = QStringLiteral("Zebra")});
        // The saved choice is not among the printers found. The text names it as missing instead
        // of quietly moving to another printer.
        QCOMPARE(labelpage::printerLineOf(listed(files), chosen).text, chosen.describe() + QStringLiteral(" is not connected."));

        const std::vector<PrinterDevice> both{{"Microsoft Print to PDF", "pdf", true}, {"TSC TE244", "tsc", false}};
        const labelpage::PrinterLine line = labelpage::printerLineOf(listed(both), system);
        QCOMPARE(line.kind, Kind::picked);
        // With no saved choice the label printer is picked over the file printer, although it is
        // given second, and it also moves to the front of the offered list.
        QCOMPARE(line.picked->id, QStringLiteral("tsc"));
        QVERIFY(line.pickable);
        QCOMPARE(line.printers.front().id, QStringLiteral("tsc"));
        QCOMPARE(labelpage::printerEntryText(line.printers.back()), QStringLiteral("Microsoft Print to PDF (saves a file)"));
        const LabelPrinterSetup network
            = system.copyWith({.connection = LabelConnection::network, .host = QStringLiteral("10.0.0.9")});
        // A network printer is reached by its host, so the same two printers are no longer offered
        // as a choice.
        QVERIFY(!labelpage::printerLineOf(listed(both), network).pickable);
    }

    void copiesTyped()
    {
        // Zero is refused like empty text, so a caller must handle nullopt before using the
        // number. 999 comes back as typed: the cut to 500 seen in stockCopies is not made here.
        QCOMPARE(CopiesField::read(QString()), std::nullopt);
        QCOMPARE(CopiesField::read(QStringLiteral("0")), std::nullopt);
        QCOMPARE(CopiesField::read(QStringLiteral("12")), std::optional<int>(12));
        QCOMPARE(CopiesField::read(QStringLiteral("999")), std::optional<int>(999));
    }

    // Maker-barcode lines start unticked unless the backend wants labels on
    // everything or the request was sent by hand.
    void defaultChoice_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("always");
        QTest::addColumn<int>("ticked");
        // Line d is fully printed and is left out in each row, which leaves a, b and c. This row
        // also drops a and b for their maker barcodes, so 1 remains.
        QTest::newRow("delivery") << "goods_receipt" << false << 1;
        QTest::newRow("always") << "goods_receipt" << true << 3;
        QTest::newRow("manual") << "manual" << false << 3;
    }
    void defaultChoice()
    {
        QFETCH(QString, source);
        QFETCH(bool, always);
        QFETCH(int, ticked);
        const LabelRequest r = request(source, always,
            {requestLine("a", 2, 0, true), requestLine("b", 3, 1, true), requestLine("c", 1, 0, false),
                requestLine("d", 2, 2, false)});
        QCOMPARE(labelrequests::defaultChoice(r).size(), ticked);
    }

    void panelTexts()
    {
        const LabelRequest maker = request("goods_receipt", false, {requestLine("a", 2, 0, true), requestLine("b", 3, 1, true)});
        const QSet<QString> none = labelrequests::defaultChoice(maker);
        auto button = labelrequests::addButton(maker, none, {}, false);
        QCOMPARE(button.text, QStringLiteral("Add 0 to list"));
        QVERIFY(!button.enabled);
        const QSet<QString> three{"a", "b", "c"};
        // Lines are matched by keys with the request id in front. All three chosen lines are in
        // the list, and the extra "a" is a hand-added line that changes nothing.
        button = labelrequests::addButton(maker, three, {"lr_1/a", "lr_1/b", "lr_1/c", "a"}, false);
        QCOMPARE(button.text, QStringLiteral("In the list"));
        QVERIFY(!button.enabled);
        // The plain "b" does not stand in for "lr_1/b", so one line is missing and the button
        // works again. Its number counts the chosen lines, 3, not the missing ones.
        button = labelrequests::addButton(maker, three, {"lr_1/a", "lr_1/c", "b"}, false);
        QCOMPARE(button.text, QStringLiteral("Add 3 to list"));
        QVERIFY(button.enabled);
        QVERIFY(!labelrequests::addButton(maker, three, {}, true).enabled);
        // The choice includes c, which this request does not have, so it is passed over. The
        // quantities are what is left to print: 2 - 0 and 3 - 1.
        QCOMPARE(labelrequests::quantitiesToAdd(maker, three), (QList<QPair<QString, int>>{{"a", 2}, {"b", 2}}));

        QCOMPARE(labelrequests::header(std::nullopt), QStringLiteral("Waiting to print"));
        QCOMPARE(labelrequests::header(QList<LabelRequest>{maker}), QStringLiteral("Waiting to print  ·  1 request"));
        QCOMPARE(labelrequests::header(QList<LabelRequest>{maker, maker}), QStringLiteral("Waiting to print  ·  2 requests"));
        QCOMPARE(labelrequests::title(maker), QStringLiteral("GRN-7  ·  4 labels"));
        const LabelRequest done = request("price_change", false, {requestLine("a", 2, 2, false)});
        QCOMPARE(labelrequests::title(done), QStringLiteral("GRN-7  ·  0 labels"));
        QVERIFY(labelrequests::subtitle(done).startsWith(QStringLiteral("Prices changed ")));
        QVERIFY(labelrequests::subtitle(maker).endsWith(QStringLiteral("  ·  2 with maker barcode")));
        QCOMPARE(
            labelrequests::lineText(requestLine("b", 3, 2, true)), QStringLiteral("B  ·  1 label  ·  has the maker's barcode"));
    }

    // The preview stands on the printer's own geometry.
    void previewFace()
    {
        const LabelLine priced{"Assam Tea 250 g", "8901000000011", 1, 120.0};
        LabelPreview::Face face = LabelPreview::faceOf("Shop", LabelSize{}, priced);
        QCOMPARE(face.dots, QSize(400, 200));
        // Positions are fixed: the name is second and the price last, and the checks below find
        // them that way.
        QCOMPARE(face.texts.size(), 4);
        const LabelPreview::TextItem price = face.texts.back();
        QCOMPARE(price.points, 13.0);
        QCOMPARE(price.weight, 800);
        // QRect::bottom() is the last row inside the rectangle, so a greater top means that price
        // and bars share no row.
        QVERIFY(price.box.top() > face.bars.bottom());
        QCOMPARE(face.bars.top(), 56);
        const LabelLayout small(LabelSize{}, true);
        QCOMPARE(face.bars.width(), small.barcodeWidth(priced.barcode));
        QCOMPARE(price.box.left() + price.box.width() / 2, small.centerX());

        const LabelSize wide = LabelSize{}.copyWith(100, 50);
        // 100 by 50 at 8 dots each gives 800 by 400. At this size the price stands to the right of
        // the bars instead of below them, and the middle of its 240-dot box is at left + 120.
        face = LabelPreview::faceOf("Shop", wide, priced);
        const LabelLayout big(wide, true);
        QCOMPARE(face.dots, QSize(800, 400));
        QCOMPARE(face.texts.back().points, 18.0);
        QCOMPARE(face.texts.back().box.width(), 240);
        QCOMPARE(face.texts.back().box.left() + 120, big.priceCenterX());
        QVERIFY(face.texts.back().box.left() >= face.bars.right());

        const LabelLine bare{"Assam Tea 250 g", "8901000000011", 1, std::nullopt};
        const LabelPreview::Face plain = LabelPreview::faceOf("Shop", LabelSize{}, bare);
        QCOMPARE(plain.texts.size(), 3);
        // With no price to fit below them, the bars grow taller.
        QVERIFY(plain.bars.height() > LabelPreview::faceOf("Shop", LabelSize{}, priced).bars.height());
        const LabelLine longName{QString(80, QLatin1Char('x')), "1", 1, std::nullopt};
        // A name of 80 characters does not fit the default label, so it is cut and marked with two
        // dots.
        QVERIFY(LabelPreview::faceOf("Shop", LabelSize{}, longName).texts[1].text.endsWith(QStringLiteral("..")));
    }

    void printerHelpSteps()
    {
        QCOMPARE(connectPrinterSteps(true).size(), 3);
        QCOMPARE(connectPrinterSteps(true).last(), QStringLiteral("Tap Try again."));
        // For false just the first step is compared, so a change to the later ones would not be
        // noticed here.
        QCOMPARE(connectPrinterSteps(false).first(),
            QStringLiteral("Check the printer shows no error light: labels loaded, cover closed, ribbon loaded if it uses one."));
    }
};

// A Q_OBJECT class in a .cpp file needs its .moc included after the class, or its meta-object is
// undefined at link time.
POS_TEST_MAIN(LabelPageRulesTest)
#include "label_page_rules_test.moc"
