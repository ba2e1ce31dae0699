/*
 * Checks how a finished ReceiptDoc is laid out as lines for paper of 32, 42 or 48 columns, and the
 * text helpers beneath that: wrapping, left and right pairs, and formats for money, rates and
 * dates. The documents are filled in by hand, so layout is tested apart from the arithmetic that
 * normally produces the figures. receiptLayout turns a document into a list of print items,
 * receiptLayoutDescribe turns each item into one string with its style in front, and the tests
 * compare those strings. Where a test concerns one block, it finds the block by a known line or
 * rule and compares just that part.
 */
#include "features/receipts/receipt_formats.h"
#include "features/receipts/receipt_layout.h"
#include "features/receipts/receipt_text.h"

#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

#include "support/test_main.h"

// QTest::addColumn accepts a ReceiptDoc column because of this declaration. The macro has to stand
// outside any namespace and ahead of the first use of the type in a table.
Q_DECLARE_METATYPE(pos::ReceiptDoc)

using namespace pos;

namespace {

// One item per line, as it would print: "<align><bold><size>|text" (align
// L or C, bold B or ., size 2 for big else .); a rule is drawn across the
// width after "~~~|".
QStringList receiptLayoutDescribe(const QList<RItem>& items, int width)
{
    QStringList out;
    for (const RItem& item : items) {
        // An item of a kind without a branch here adds nothing to the list, so a new kind of RItem
        // needs its own branch before these tests can see it.
        if (const auto* t = std::get_if<RText>(&item)) {
            // The letter is picked by the numeric value of the alignment, so the enum must keep
            // left, centre and right as 0, 1 and 2. The style prefix is four characters long,
            // counting the bar, and squeezed() relies on that length.
            out << QString(QLatin1Char("LCR"[int(t->align)])) + (t->bold ? u'B' : u'.') + (t->big ? u'2' : u'.') + u'|' + t->text;
        } else if (const auto* r = std::get_if<RRule>(&item)) {
            out << QStringLiteral("~~~|") + QString(width, r->character);
        } else if (std::holds_alternative<RLogo>(item)) {
            out << QStringLiteral("logo");
        } else if (const auto* b = std::get_if<RBarcode>(&item)) {
            out << QStringLiteral("barcode|") + b->data;
        }
    }
    return out;
}

// Writes the expected form of a rule. It must stay in step with the rule branch of
// receiptLayoutDescribe, because the searches for section ends compare against it.
QString rule(int width, QChar c) { return QStringLiteral("~~~|") + QString(width, c); }

const QDateTime kLaidOutBillTime(QDate(2026, 3, 5), QTime(14, 7));

// The GSTIN is what makes the layout print a tax invoice with rates, a place of supply and a GST
// table; tests of an unregistered shop clear it. No logo path is set, so a test that wants a logo
// adds one.
ReceiptSeller registeredShop()
{
    ReceiptSeller s;
    s.name = QStringLiteral("Anand Stores");
    s.branchName = QStringLiteral("MG Road");
    s.addressLines = {QStringLiteral("12 MG Road"), QStringLiteral("Kochi - 682001"), QStringLiteral("Kerala")};
    s.phone = QStringLiteral("0484 2223334");
    s.email = QStringLiteral("hi@anand.in");
    s.gstin = QStringLiteral("32AABCA1234F1Z5");
    s.stateName = QStringLiteral("Kerala");
    s.receiptFooter = QStringLiteral("Thank you! Visit again");
    return s;
}

// A registered shop's bill within the state: two rates, a discounted line,
// a walk-in customer, cash with change and a card payment.
ReceiptDoc sampleDoc()
{
    ReceiptDoc d;
    d.seller = registeredShop();
    d.billNo = QStringLiteral("BLR1-T1/00042");
    d.issuedAt = kLaidOutBillTime;
    d.cashierName = QStringLiteral("Ravi");
    d.pricesIncludeTax = true;
    // Prices contain the tax, so the amount is the taxable value plus tax. The rice is 2 x 45000 =
    // 90000, and 90000 x 5 / 105 rounds to 4286, leaving 85714. The toothpaste is 11800 - 1000 =
    // 10800, and 10800 x 18 / 118 rounds to 1647, leaving 9153.
    d.lines = {
        ReceiptLine{QStringLiteral("Basmati Rice 5kg"), QStringLiteral("1006"), 2, 45000, 0, 90000, 500, 85714, 4286},
        ReceiptLine{QStringLiteral("Toothpaste"), std::nullopt, 1, 11800, 1000, 10800, 1800, 9153, 1647},
    };
    // The totals follow from the two lines: 101800 - 1000 = 100800, which is also 94867 + 5933.
    // The layout is handed these values as they stand, so they must be changed together with the
    // lines.
    d.grossMinor = 101800;
    d.discountMinor = 1000;
    d.taxableMinor = 94867;
    d.taxMinor = 5933;
    d.totalMinor = 100800;
    d.taxRows = {TaxRow{500, 85714, 4286}, TaxRow{1800, 9153, 1647}};
    // The payments add up to the bill, 50800 + 50000. With 60000 handed over for the cash part,
    // the printed change is 92.00.
    d.payments = {ReceiptPayment{QStringLiteral("cash"), 50800, std::nullopt},
        ReceiptPayment{QStringLiteral("card"), 50000, QStringLiteral("AP1234")}};
    d.placeOfSupply = QStringLiteral("Kerala (32)");
    d.buyerName = QStringLiteral("Meena");
    d.buyerPhone = QStringLiteral("+919876543210");
    d.cashTenderedMinor = 60000;
    return d;
}

// A bill of one line at one rate, for the tax and total lines.
ReceiptDoc oneLine(qint64 amount, int rate, qint64 tax, bool includeTax = true)
{
    ReceiptDoc d;
    d.seller.name = QStringLiteral("Shop");
    d.seller.gstin = QStringLiteral("32AABCA1234F1Z5");
    d.billNo = QStringLiteral("B1");
    d.issuedAt = kLaidOutBillTime;
    d.cashierName = QStringLiteral("Ravi");
    d.pricesIncludeTax = includeTax;
    // amount is the price as shown to the customer. With tax included, 11800 and 1800 leave 10000
    // taxable; with tax on top, 10000 is already the taxable value. The total is 11800 either way.
    // rate is just stored for printing, so the caller must pass a tax that suits it.
    const qint64 taxable = includeTax ? amount - tax : amount;
    d.lines = {ReceiptLine{QStringLiteral("Item"), std::nullopt, 1, amount, 0, amount, rate, taxable, tax}};
    d.grossMinor = amount;
    d.taxableMinor = taxable;
    d.taxMinor = tax;
    d.totalMinor = taxable + tax;
    d.taxRows = {TaxRow{rate, taxable, tax}};
    return d;
}

// The described lines after the first line equal to `from` up to (not
// including) the next rule.
QStringList sectionAfter(const QStringList& lines, qsizetype index)
{
    QStringList out;
    // A failed search gives index -1, so i starts at 0 and the i > 0 test ends the loop at once. A
    // missing start line then gives an empty list and a clear failure, instead of the top of the
    // receipt.
    for (qsizetype i = index + 1; i > 0 && i < lines.size() && !lines[i].startsWith(QStringLiteral("~~~|")); ++i)
        out << lines[i];
    return out;
}

// Starts after the first match, so the line passed in must be the one that opens the block, with
// style prefix and padding exactly as laid out.
QStringList section(const QStringList& lines, const QString& from) { return sectionAfter(lines, lines.indexOf(from)); }

// Pairs read as "left | right", so a table of cases shows the figures
// rather than the padding.
QStringList squeezed(const QStringList& lines)
{
    // Two or more spaces count as the padding between label and figure, while single spaces inside
    // a label stay. "L..|Gross                   1,018.00" loses its four-character prefix and
    // becomes "Gross | 1,018.00". A pair parted by one space would not be split, so the callers
    // use widths that leave more room.
    static const QRegularExpression gap(QStringLiteral(" {2,}"));
    QStringList out;
    for (const QString& line : lines)
        out << line.mid(4).replace(gap, QStringLiteral(" | "));
    return out;
}

} // namespace

// Data slots that need a whole document build it from sampleDoc() or oneLine() and change a few
// fields. The others pass plain values on to the slot or straight to a helper.
class ReceiptLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // The same bill at three widths, written out in full so that a change in spacing, order or
    // style shows. Shop block, bill details, items, totals, GST table, payments and footer follow
    // one another in that order at each width.
    void sampleBill_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("expected");
        // Quantity ends at column 25, rate at 36 and amount at 48. Big letters take two columns
        // each, so the TOTAL line is padded to 24 characters. Tax of 5933 paise is odd, so it
        // splits into 29.66 and 29.67. With two rates on the bill, the CGST and SGST lines carry
        // no percentage.
        QTest::newRow("48") << 48
                            << QStringList{
                                   QStringLiteral("CB2|Anand Stores"),
                                   QStringLiteral("C..|MG Road"),
                                   QStringLiteral("C..|12 MG Road"),
                                   QStringLiteral("C..|Kochi - 682001"),
                                   QStringLiteral("C..|Kerala"),
                                   QStringLiteral("C..|Ph: 0484 2223334 hi@anand.in"),
                                   QStringLiteral("CB.|GSTIN: 32AABCA1234F1Z5"),
                                   rule(48, u'='),
                                   QStringLiteral("CB.|TAX INVOICE"),
                                   QStringLiteral("L..|Bill: BLR1-T1/00042             05-03-2026 14:07"),
                                   QStringLiteral("L..|Cashier: Ravi"),
                                   QStringLiteral("L..|Customer: Meena, +919876543210"),
                                   QStringLiteral("L..|Place of supply: Kerala (32)"),
                                   rule(48, u'-'),
                                   QStringLiteral("LB.|Item                  Qty       Rate      Amount"),
                                   rule(48, u'-'),
                                   QStringLiteral("L..|Basmati Rice 5kg        2     450.00      900.00"),
                                   QStringLiteral("L..|  HSN 1006  GST 5%"),
                                   QStringLiteral("L..|Toothpaste              1     118.00      108.00"),
                                   QStringLiteral("L..|  GST 18%  Less 10.00"),
                                   rule(48, u'-'),
                                   QStringLiteral("L..|Items 2                                    Qty 3"),
                                   QStringLiteral("L..|Gross                                   1,018.00"),
                                   QStringLiteral("L..|Discount                                  -10.00"),
                                   QStringLiteral("L..|Taxable value                             948.67"),
                                   QStringLiteral("L..|CGST                                       29.66"),
                                   QStringLiteral("L..|SGST                                       29.67"),
                                   rule(48, u'='),
                                   QStringLiteral("LB2|TOTAL       Rs. 1,008.00"),
                                   QStringLiteral("L..|Rupees One Thousand Eight Only"),
                                   QStringLiteral("L..|Prices include GST of 59.33."),
                                   rule(48, u'-'),
                                   QStringLiteral("LB.|GST%                Taxable                 Tax"),
                                   QStringLiteral("L..|5%                   857.14               42.86"),
                                   QStringLiteral("L..|18%                   91.53               16.47"),
                                   rule(48, u'-'),
                                   QStringLiteral("L..|Paid by Cash                              508.00"),
                                   QStringLiteral("L..|Paid by Card                              500.00"),
                                   QStringLiteral("L..|  Ref: AP1234"),
                                   QStringLiteral("L..|Cash given                                600.00"),
                                   QStringLiteral("LB.|Change                                     92.00"),
                                   rule(48, u'-'),
                                   QStringLiteral("C..|Thank you! Visit again"),
                                   QStringLiteral("barcode|BLR1-T1/00042"),
                                   QStringLiteral("C..|BLR1-T1/00042"),
                               };
        // The figure columns keep their widths, with the quantity still ending 23 columns before
        // the right edge, so the six lost columns come out of the name. The 16-character rice name
        // no longer fits beside its figures and moves to its own line, while the 10 characters of
        // the toothpaste still fit. The big TOTAL line is now 21 characters.
        QTest::newRow("42") << 42
                            << QStringList{
                                   QStringLiteral("CB2|Anand Stores"),
                                   QStringLiteral("C..|MG Road"),
                                   QStringLiteral("C..|12 MG Road"),
                                   QStringLiteral("C..|Kochi - 682001"),
                                   QStringLiteral("C..|Kerala"),
                                   QStringLiteral("C..|Ph: 0484 2223334 hi@anand.in"),
                                   QStringLiteral("CB.|GSTIN: 32AABCA1234F1Z5"),
                                   rule(42, u'='),
                                   QStringLiteral("CB.|TAX INVOICE"),
                                   QStringLiteral("L..|Bill: BLR1-T1/00042       05-03-2026 14:07"),
                                   QStringLiteral("L..|Cashier: Ravi"),
                                   QStringLiteral("L..|Customer: Meena, +919876543210"),
                                   QStringLiteral("L..|Place of supply: Kerala (32)"),
                                   rule(42, u'-'),
                                   QStringLiteral("LB.|Item            Qty       Rate      Amount"),
                                   rule(42, u'-'),
                                   QStringLiteral("L..|Basmati Rice 5kg"),
                                   QStringLiteral("L..|                  2     450.00      900.00"),
                                   QStringLiteral("L..|  HSN 1006  GST 5%"),
                                   QStringLiteral("L..|Toothpaste        1     118.00      108.00"),
                                   QStringLiteral("L..|  GST 18%  Less 10.00"),
                                   rule(42, u'-'),
                                   QStringLiteral("L..|Items 2                              Qty 3"),
                                   QStringLiteral("L..|Gross                             1,018.00"),
                                   QStringLiteral("L..|Discount                            -10.00"),
                                   QStringLiteral("L..|Taxable value                       948.67"),
                                   QStringLiteral("L..|CGST                                 29.66"),
                                   QStringLiteral("L..|SGST                                 29.67"),
                                   rule(42, u'='),
                                   QStringLiteral("LB2|TOTAL    Rs. 1,008.00"),
                                   QStringLiteral("L..|Rupees One Thousand Eight Only"),
                                   QStringLiteral("L..|Prices include GST of 59.33."),
                                   rule(42, u'-'),
                                   QStringLiteral("LB.|GST%             Taxable              Tax"),
                                   QStringLiteral("L..|5%                857.14            42.86"),
                                   QStringLiteral("L..|18%                91.53            16.47"),
                                   rule(42, u'-'),
                                   QStringLiteral("L..|Paid by Cash                        508.00"),
                                   QStringLiteral("L..|Paid by Card                        500.00"),
                                   QStringLiteral("L..|  Ref: AP1234"),
                                   QStringLiteral("L..|Cash given                          600.00"),
                                   QStringLiteral("LB.|Change                               92.00"),
                                   rule(42, u'-'),
                                   QStringLiteral("C..|Thank you! Visit again"),
                                   QStringLiteral("barcode|BLR1-T1/00042"),
                                   QStringLiteral("C..|BLR1-T1/00042"),
                               };
        // There is no room for separate quantity and rate columns, so each item prints its name
        // and then "2 x 450.00" with the amount. The bill number (19 characters) and the date (16)
        // need 36 with a space between, so the date drops to its own line, set right. A big TOTAL
        // would need 18 characters where 16 fit, so it falls back to normal size.
        QTest::newRow("32") << 32
                            << QStringList{
                                   QStringLiteral("CB2|Anand Stores"),
                                   QStringLiteral("C..|MG Road"),
                                   QStringLiteral("C..|12 MG Road"),
                                   QStringLiteral("C..|Kochi - 682001"),
                                   QStringLiteral("C..|Kerala"),
                                   QStringLiteral("C..|Ph: 0484 2223334 hi@anand.in"),
                                   QStringLiteral("CB.|GSTIN: 32AABCA1234F1Z5"),
                                   rule(32, u'='),
                                   QStringLiteral("CB.|TAX INVOICE"),
                                   QStringLiteral("L..|Bill: BLR1-T1/00042"),
                                   QStringLiteral("L..|                05-03-2026 14:07"),
                                   QStringLiteral("L..|Cashier: Ravi"),
                                   QStringLiteral("L..|Customer: Meena, +919876543210"),
                                   QStringLiteral("L..|Place of supply: Kerala (32)"),
                                   rule(32, u'-'),
                                   QStringLiteral("LB.|Item                      Amount"),
                                   rule(32, u'-'),
                                   QStringLiteral("L..|Basmati Rice 5kg"),
                                   QStringLiteral("L..|  2 x 450.00              900.00"),
                                   QStringLiteral("L..|  HSN 1006  GST 5%"),
                                   QStringLiteral("L..|Toothpaste"),
                                   QStringLiteral("L..|  1 x 118.00              108.00"),
                                   QStringLiteral("L..|  GST 18%  Less 10.00"),
                                   rule(32, u'-'),
                                   QStringLiteral("L..|Items 2                    Qty 3"),
                                   QStringLiteral("L..|Gross                   1,018.00"),
                                   QStringLiteral("L..|Discount                  -10.00"),
                                   QStringLiteral("L..|Taxable value             948.67"),
                                   QStringLiteral("L..|CGST                       29.66"),
                                   QStringLiteral("L..|SGST                       29.67"),
                                   rule(32, u'='),
                                   QStringLiteral("LB.|TOTAL               Rs. 1,008.00"),
                                   QStringLiteral("L..|Rupees One Thousand Eight Only"),
                                   QStringLiteral("L..|Prices include GST of 59.33."),
                                   rule(32, u'-'),
                                   QStringLiteral("LB.|GST%        Taxable         Tax"),
                                   QStringLiteral("L..|5%           857.14       42.86"),
                                   QStringLiteral("L..|18%           91.53       16.47"),
                                   rule(32, u'-'),
                                   QStringLiteral("L..|Paid by Cash              508.00"),
                                   QStringLiteral("L..|Paid by Card              500.00"),
                                   QStringLiteral("L..|  Ref: AP1234"),
                                   QStringLiteral("L..|Cash given                600.00"),
                                   QStringLiteral("LB.|Change                     92.00"),
                                   rule(32, u'-'),
                                   QStringLiteral("C..|Thank you! Visit again"),
                                   QStringLiteral("barcode|BLR1-T1/00042"),
                                   QStringLiteral("C..|BLR1-T1/00042"),
                               };
    }
    void sampleBill()
    {
        QFETCH(int, width);
        QFETCH(QStringList, expected);
        const QStringList actual = receiptLayoutDescribe(receiptLayout(sampleDoc(), true, width), width);
        // Prints the whole receipt before the comparison fails, since QCOMPARE on lists reports
        // just the first difference. noquote() keeps the line breaks real, so the output can be
        // read as a receipt.
        if (actual != expected)
            qWarning().noquote() << "\n" + actual.join(u'\n');
        QCOMPARE(actual, expected);
    }

    void wrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("fits") << QStringLiteral("one two three") << 13 << QStringList{QStringLiteral("one two three")};
        // The text is exactly seven characters, so the limit itself is still allowed.
        QTest::newRow("exact fit") << QStringLiteral("one two") << 7 << QStringList{QStringLiteral("one two")};
        QTest::newRow("at a word") << QStringLiteral("one two three") << 7
                                   << QStringList{QStringLiteral("one two"), QStringLiteral("three")};
        // A word longer than the width is cut into full pieces. The rest, "ij", does not take "xy"
        // along, because "ij xy" would be five characters against a limit of four.
        QTest::newRow("long word cut") << QStringLiteral("abcdefghij xy") << 4
                                       << QStringList{QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ij"),
                                              QStringLiteral("xy")};
        // An overlong word starts on a new line. The first line stays at "ab", although "ab c"
        // would have filled the four columns.
        QTest::newRow("long word after text") << QStringLiteral("ab cdefghi") << 4
                                              << QStringList{QStringLiteral("ab"), QStringLiteral("cdef"), QStringLiteral("ghi")};
        QTest::newRow("runs of white space") << QStringLiteral("  a   b\tc  ") << 10 << QStringList{QStringLiteral("a b c")};
        // A line break in the text is kept as a break: "a" and "b" stay apart although "a b" would
        // fit in ten. Lines of white space give no output.
        QTest::newRow("blank lines vanish") << QStringLiteral("a\n\n  \nb") << 10
                                            << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // The result is an empty list, not a list with one empty string, so an empty text takes up
        // no paper.
        QTest::newRow("empty") << QString() << 5 << QStringList{};
    }
    void wrap()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, expected);
        QCOMPARE(wrapText(text, width), expected);
    }

    void wrapNeedsWidth()
    {
        // No progress is possible with zero columns, so the call must throw. QFAIL is reached when
        // it does not, and the message is compared in full because it names the offending
        // argument.
        try {
            wrapText(QStringLiteral("a"), 0);
            QFAIL("no error");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("width: must be at least 1"));
        }
    }

    void leftAndRight_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("expected");
        // The gap fills whatever is left: 5 + 8 characters in 20 columns leave seven spaces.
        QTest::newRow("one line") << QStringLiteral("Gross") << QStringLiteral("1,018.00") << 20
                                  << QStringList{QStringLiteral("Gross       1,018.00")};
        // One space is the smallest gap allowed; 2 + 1 + 2 fills the five columns.
        QTest::newRow("one space between") << QStringLiteral("ab") << QStringLiteral("cd") << 5
                                           << QStringList{QStringLiteral("ab cd")};
        // With its space the pair would need eight columns where six exist, so the right text goes
        // below and is still set against the right edge.
        QTest::newRow("right on its own line") << QStringLiteral("ab cd") << QStringLiteral("ef") << 6
                                               << QStringList{QStringLiteral("ab cd"), QStringLiteral("    ef")};
        // The figure has 14 characters on a 10-column line. It is printed whole and overruns,
        // since cutting it would show a different amount.
        QTest::newRow("wide right not cut") << QStringLiteral("Rate") << QStringLiteral("1,00,00,000.00") << 10
                                            << QStringList{QStringLiteral("Rate"), QStringLiteral("1,00,00,000.00")};
    }
    void leftAndRight()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, width);
        QFETCH(QStringList, expected);
        QCOMPARE(leftRight(left, right, width), expected);
    }

    // The helpers are called here while the table is being filled, so formats() has nothing left
    // to do but compare. An exception from a helper would therefore strike in this slot, not in a
    // single row.
    void formats_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("money zero") << receiptMoney(0) << QStringLiteral("0.00");
        QTest::newRow("money paise") << receiptMoney(5) << QStringLiteral("0.05");
        // Amounts are paise with two decimals. Grouping is Indian: the last three rupee digits
        // form a group and those before go in pairs, so 123456789 becomes 12,34,567.89.
        QTest::newRow("money thousands") << receiptMoney(1234567) << QStringLiteral("12,345.67");
        QTest::newRow("money lakhs") << receiptMoney(123456789) << QStringLiteral("12,34,567.89");
        QTest::newRow("money negative") << receiptMoney(-150) << QStringLiteral("-1.50");
        // Rates are in hundredths of a percent. A whole percentage prints without decimals, any
        // other with two, so 1250 gives 12.50% and not 12.5%.
        QTest::newRow("rate whole") << receiptRate(1800) << QStringLiteral("18%");
        QTest::newRow("rate zero") << receiptRate(0) << QStringLiteral("0%");
        QTest::newRow("rate half percent") << receiptRate(250) << QStringLiteral("2.50%");
        QTest::newRow("rate 12.5") << receiptRate(1250) << QStringLiteral("12.50%");
        QTest::newRow("rate small") << receiptRate(5) << QStringLiteral("0.05%");
        // CGST and SGST are each charged at half the rate. Halving an even value stays within two
        // decimals, as with 500 giving 2.50%.
        QTest::newRow("half of 18") << receiptHalfRate(1800) << QStringLiteral("9%");
        QTest::newRow("half of 5") << receiptHalfRate(500) << QStringLiteral("2.50%");
        QTest::newRow("half of 2.5") << receiptHalfRate(250) << QStringLiteral("1.25%");
        // An odd value leaves half a hundredth: 25 / 2 is 12.5, so a third decimal is needed to
        // print 0.125%. Dropping it would misstate the rate on the bill.
        QTest::newRow("half of odd bps") << receiptHalfRate(25) << QStringLiteral("0.125%");
        QTest::newRow("half of 18.25") << receiptHalfRate(1825) << QStringLiteral("9.125%");
        QTest::newRow("half of 1 bps") << receiptHalfRate(1) << QStringLiteral("0.005%");
        QTest::newRow("date") << receiptDate(kLaidOutBillTime) << QStringLiteral("05-03-2026");
        QTest::newRow("date and time") << receiptDateTime(kLaidOutBillTime) << QStringLiteral("05-03-2026 14:07");
        QTest::newRow("24-hour clock") << receiptDateTime(QDateTime(QDate(2026, 12, 31), QTime(21, 5)))
                                       << QStringLiteral("31-12-2026 21:05");
    }
    void formats()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void taxLines_data()
    {
        QTest::addColumn<ReceiptDoc>("doc");
        QTest::addColumn<QStringList>("expected");
        // Each expected list starts with this line because it is the first one under the rule that
        // closes the items.
        const QString items = QStringLiteral("Items 1 | Qty 1");
        ReceiptDoc inter = oneLine(11800, 1800, 1800);
        inter.interState = true;
        ReceiptDoc unregIncl = oneLine(11800, 1800, 1800);
        // Clearing the GSTIN is enough to switch the layout to a single Tax line without a split;
        // the tax itself stays in the document.
        unregIncl.seller.gstin.reset();
        ReceiptDoc unregExcl = oneLine(10000, 1800, 1800, false);
        unregExcl.seller.gstin.reset();
        // 1801 paise cannot be halved evenly: CGST gets 900 and SGST the remaining 901, so the two
        // add up to the tax again. With one rate on the bill, each line also names its percentage.
        QTest::newRow("odd paisa to SGST") << oneLine(11801, 1800, 1801)
                                           << QStringList{items, QStringLiteral("Taxable value | 100.00"),
                                                  QStringLiteral("CGST @9% | 9.00"), QStringLiteral("SGST @9% | 9.01")};
        // Across states the tax is one IGST line at the full rate, so there is nothing to split or
        // round.
        QTest::newRow("inter-state") << inter
                                     << QStringList{
                                            items, QStringLiteral("Taxable value | 100.00"), QStringLiteral("IGST @18% | 18.00")};
        QTest::newRow("half of 5%") << oneLine(10500, 500, 500)
                                    << QStringList{items, QStringLiteral("Taxable value | 100.00"),
                                           QStringLiteral("CGST @2.50% | 2.50"), QStringLiteral("SGST @2.50% | 2.50")};
        // Both halves are odd here: 25 paise split into 12 and 13, and the rate prints with three
        // decimals.
        QTest::newRow("half of an odd rate") << oneLine(10025, 25, 25)
                                             << QStringList{items, QStringLiteral("Taxable value | 100.00"),
                                                    QStringLiteral("CGST @0.125% | 0.12"), QStringLiteral("SGST @0.125% | 0.13")};
        // Without tax the taxable value would just repeat the total, so the whole block is left
        // out.
        QTest::newRow("registered, no tax") << oneLine(10000, 0, 0) << QStringList{items};
        QTest::newRow("unregistered, tax included") << unregIncl << QStringList{items, QStringLiteral("Tax | 18.00")};
        // A subtotal appears when tax is added on top, because the item amounts alone do not reach
        // the total. With tax included, as in the row before, they do.
        QTest::newRow("unregistered, tax on top")
            << unregExcl << QStringList{items, QStringLiteral("Subtotal | 100.00"), QStringLiteral("Tax | 18.00")};
    }
    void taxLines()
    {
        QFETCH(ReceiptDoc, doc);
        QFETCH(QStringList, expected);
        const QStringList lines = receiptLayoutDescribe(receiptLayout(doc, false, 32), 32);
        // From the rule under the items to the "=" rule above the total.
        const qsizetype totalRule = lines.indexOf(rule(32, u'='), lines.indexOf(QStringLiteral("L..|Cashier: Ravi")));
        // Searching backwards from the total finds the nearest dashed rule, which is the one
        // closing the items. The "=" search starts at the cashier line because another "=" rule
        // stands under the shop block and would be found first.
        const qsizetype itemsRule = lines.lastIndexOf(rule(32, u'-'), totalRule);
        // Both rules are left out of the slice: it starts one past the first and its length stops
        // short of the second.
        QCOMPARE(squeezed(lines.mid(itemsRule + 1, totalRule - itemsRule - 1)), expected);
    }

    void unregisteredShop()
    {
        ReceiptDoc doc = sampleDoc();
        doc.seller.gstin.reset();
        const QStringList lines = receiptLayoutDescribe(receiptLayout(doc, false, 48), 48);
        QVERIFY(lines.contains(QStringLiteral("CB.|INVOICE")));
        QVERIFY(!lines.contains(QStringLiteral("CB.|TAX INVOICE")));
        // The forbidden texts are narrower than "GST" on purpose, because the note "Prices include
        // GST of 59.33." stays on an unregistered shop's bill.
        for (const QString& line : lines) {
            QVERIFY2(!line.contains(QStringLiteral("GSTIN")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("Place of supply")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("GST%")), qPrintable(line)); // no GST table
        }
        // The items lose their rate; the bill keeps its tax and the note.
        QVERIFY(lines.contains(QStringLiteral("L..|  HSN 1006")));
        QVERIFY(lines.contains(QStringLiteral("L..|  Less 10.00")));
        // The block runs to the "=" rule above the total. Taxable value, CGST and SGST have given
        // way to one Tax line with the undivided 59.33, which is 29.66 + 29.67.
        QCOMPARE(squeezed(section(lines, QStringLiteral("L..|Items 2                                    Qty 3"))),
            (QStringList{
                QStringLiteral("Gross | 1,018.00"), QStringLiteral("Discount | -10.00"), QStringLiteral("Tax | 59.33")}));
        QVERIFY(lines.contains(QStringLiteral("L..|Prices include GST of 59.33.")));
    }

    void shopNameAndTotal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("nameLine");
        QTest::addColumn<QString>("totalLine");
        // Big letters take two columns, so 24 of them fill a 48-column line exactly. The second
        // name is one character longer and sits just past that limit.
        const QString name24 = QStringLiteral("Sri Lakshmi Textile Hall");
        const QString name25 = QStringLiteral("Sri Lakshmi Textile Halls");
        // "TOTAL" and "Rs. 1,18,000.00" have 5 and 15 characters, so four spaces fill the 24 big
        // positions.
        QTest::newRow("24 characters big, big total") << name24 << qint64(11800000) << 48 << QStringLiteral("CB2|") + name24
                                                      << QStringLiteral("LB2|TOTAL    Rs. 1,18,000.00");
        // Name and total choose their size separately: the name drops to normal bold type while
        // the total stays big.
        QTest::newRow("25 characters centred") << name25 << qint64(11800000) << 48 << QStringLiteral("CB.|") + name25
                                               << QStringLiteral("LB2|TOTAL    Rs. 1,18,000.00");
        // 5 + 1 + 12 characters make 18, more than the 16 big positions at this width, so the
        // total uses normal size across all 32 columns.
        QTest::newRow("total too wide to be big") << QStringLiteral("Shop") << qint64(118000) << 32 << QStringLiteral("CB2|Shop")
                                                  << QStringLiteral("LB.|TOTAL               Rs. 1,180.00");
        // The largest amount that still prints big at 32 columns: 5 + 1 + 10 is exactly 16.
        QTest::newRow("big total at 32") << QStringLiteral("Shop") << qint64(99999) << 32 << QStringLiteral("CB2|Shop")
                                         << QStringLiteral("LB2|TOTAL Rs. 999.99");
        // At 33 characters the name is one too long even in normal size, so it wraps after "and".
        // The expected value is just the first of its lines.
        QTest::newRow("long name wraps") << QStringLiteral("Sri Lakshmi Textile Hall and Sons") << qint64(100) << 32
                                         << QStringLiteral("CB.|Sri Lakshmi Textile Hall and")
                                         << QStringLiteral("LB2|TOTAL   Rs. 1.00");
    }
    void shopNameAndTotal()
    {
        QFETCH(QString, name);
        QFETCH(qint64, total);
        QFETCH(int, width);
        QFETCH(QString, nameLine);
        QFETCH(QString, totalLine);
        // With no tax the amount passed in is the total, so each row sets the printed total
        // directly.
        ReceiptDoc doc = oneLine(total, 0, 0);
        doc.seller.name = name;
        const QStringList lines = receiptLayoutDescribe(receiptLayout(doc, false, width), width);
        QCOMPARE(lines.front(), nameLine);
        // The total stands right below the second "=" rule. Starting the search at the cashier
        // line skips the first one, under the shop block.
        QCOMPARE(lines[lines.indexOf(rule(width, u'='), lines.indexOf(QStringLiteral("L..|Cashier: Ravi"))) + 1], totalLine);
    }

    void itemLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("unitPrice");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("expected");
        // The limit for sharing a line at 48 columns: 19 characters of name leave at least one
        // space ahead of the quantity column.
        QTest::newRow("19 characters share the line")
            << QStringLiteral("Sunflower Oil 1 Ltr") << qint64(25000) << 48
            << QStringList{QStringLiteral("L..|Sunflower Oil 1 Ltr     1     250.00      250.00")};
        // One character more and the name takes a line of its own. The figures follow below in
        // their usual columns with the name part blank.
        QTest::newRow("20 characters on their own line")
            << QStringLiteral("Sunflower Oil 1 Ltr.") << qint64(25000) << 48
            << QStringList{QStringLiteral("L..|Sunflower Oil 1 Ltr."),
                   QStringLiteral("L..|                        1     250.00      250.00")};
        // Once the name has its own lines it may use the full width. The first 47 characters fit,
        // and "Bottle" goes to the next line.
        QTest::newRow("long name wraps at 48")
            << QStringLiteral("Organic Cold Pressed Virgin Coconut Oil 1 Litre Bottle") << qint64(25000) << 48
            << QStringList{QStringLiteral("L..|Organic Cold Pressed Virgin Coconut Oil 1 Litre"), QStringLiteral("L..|Bottle"),
                   QStringLiteral("L..|                        1     250.00      250.00")};
        // The same rule at 32 columns, where the figures below take the "1 x 250.00" form.
        QTest::newRow("long name wraps at 32")
            << QStringLiteral("Organic Cold Pressed Virgin Coconut Oil 1 Litre Bottle") << qint64(25000) << 32
            << QStringList{QStringLiteral("L..|Organic Cold Pressed Virgin"), QStringLiteral("L..|Coconut Oil 1 Litre Bottle"),
                   QStringLiteral("L..|  1 x 250.00              250.00")};
        // The printer writes the rupee sign as "Rs.": three characters.
        QTest::newRow("rupee sign counted as printed")
            << QStringLiteral("Offer ₹10 off pack") << qint64(25000) << 48
            << QStringList{QStringLiteral("L..|Offer Rs.10 off pack"),
                   QStringLiteral("L..|                        1     250.00      250.00")};
        // The name has 10 characters but prints as 12. Padding must count the printed ones, or the
        // figures would sit two columns too far right.
        QTest::newRow("rupee sign within the name column")
            << QStringLiteral("Tea ₹5 off") << qint64(25000) << 48
            << QStringList{QStringLiteral("L..|Tea Rs.5 off            1     250.00      250.00")};
        // The sign is replaced before wrapping, so eleven signs become one word of 33 characters.
        // It is cut after 32 like any long word, which parts the last "Rs" from its dot.
        QTest::newRow("rupee signs wrapped at 32")
            << QStringLiteral("₹₹₹₹₹₹₹₹₹₹₹") << qint64(25000) << 32
            << QStringList{QStringLiteral("L..|Rs.Rs.Rs.Rs.Rs.Rs.Rs.Rs.Rs.Rs.Rs"), QStringLiteral("L..|."),
                   QStringLiteral("L..|  1 x 250.00              250.00")};
        // One crore rupees takes 14 characters, more than the 11 and 12 columns of rate and
        // amount. Quantity, rate and amount then run together, each with all its digits, and the
        // line goes past 48 columns.
        QTest::newRow("wide figures are not cut")
            << QStringLiteral("Gold") << qint64(1000000000) << 48
            << QStringList{QStringLiteral("L..|Gold                    11,00,00,000.001,00,00,000.00")};
    }
    void itemLines()
    {
        QFETCH(QString, name);
        QFETCH(qint64, unitPrice);
        QFETCH(int, width);
        QFETCH(QStringList, expected);
        ReceiptDoc doc = oneLine(unitPrice, 0, 0);
        doc.seller.gstin.reset(); // no detail line
        doc.lines.front().name = name;
        const QStringList lines = receiptLayoutDescribe(receiptLayout(doc, false, width), width);
        // The lines under the column header and its rule.
        const qsizetype header = lines.indexOf(QRegularExpression(QStringLiteral("LB\\.\\|Item .*")));
        // header is the column heading and header + 1 the rule below it, so the section starts
        // with the item itself and ends at the next rule. The search pattern ends in ".*" because
        // a regular expression given to QStringList::indexOf must match the whole string.
        QCOMPARE(sectionAfter(lines, header + 1), expected);
    }

    void longDetailAndReference()
    {
        // The figures in this document need not agree with one another: the layout prints the line
        // discount and the payment it is given without checking them against the total.
        ReceiptDoc doc = oneLine(10000000, 1250, 0);
        // On one line the detail would be "  HSN 12345678  GST 12.50%  Less 1,00,000.00", 44
        // characters for 32 columns. Wrapping collapses white space, so the indent and the double
        // spaces are gone from the lines expected below.
        doc.lines.front().hsn = QStringLiteral("12345678");
        doc.lines.front().discountMinor = 10000000;
        // The reference has 30 characters. It fits a line by itself but not behind "Ref:", so the
        // label is left alone on the line above and the reference stays unbroken.
        doc.payments = {ReceiptPayment{QStringLiteral("upi"), 100, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123")}};
        const QStringList lines = receiptLayoutDescribe(receiptLayout(doc, false, 32), 32);
        // Too long for one line: wrapped like any plain text.
        QVERIFY(lines.contains(QStringLiteral("L..|HSN 12345678 GST 12.50% Less")));
        QVERIFY(lines.contains(QStringLiteral("L..|1,00,000.00")));
        const qsizetype paid = lines.indexOf(QStringLiteral("L..|Paid by UPI                 1.00"));
        // Without this check a failed search would give -1, and the comparison below would look at
        // the top of the receipt instead.
        QVERIFY(paid > 0);
        QCOMPARE(lines.mid(paid + 1, 2),
            (QStringList{QStringLiteral("L..|Ref:"), QStringLiteral("L..|ABCDEFGHIJKLMNOPQRSTUVWXYZ0123")}));
    }

    // Two forms of the block exist. A buyer with a GSTIN or an amount on account gets "Bill to"
    // and a GSTIN line; anyone else gets one "Customer" line, or none when neither name nor phone
    // is known. The documents are copied from one another, so each differs from its source by the
    // fields set after it.
    void buyerBlock_data()
    {
        QTest::addColumn<ReceiptDoc>("doc");
        QTest::addColumn<QStringList>("expected");
        const QString place = QStringLiteral("L..|Place of supply: Kerala (32)");
        ReceiptDoc nobody = sampleDoc();
        nobody.buyerName.reset();
        nobody.buyerPhone.reset();
        ReceiptDoc phoneOnly = nobody;
        phoneOnly.buyerPhone = QStringLiteral("+919876543210");
        // To the layout an account paid in full looks like a walk-in customer with a name, and it
        // is printed as one.
        ReceiptDoc paidAccount = nobody;
        paidAccount.buyerName = QStringLiteral("Mehta Traders");
        // The amount on account alone brings up the "Bill to" form. As no GSTIN is stored, that
        // line says "Unregistered" and is not dropped.
        ReceiptDoc creditAccount = paidAccount;
        creditAccount.onAccountMinor = 50000;
        // Nothing is on account here, so it is the GSTIN that selects the "Bill to" form. The
        // order reference adds a line of its own.
        ReceiptDoc gstAccount = paidAccount;
        gstAccount.buyerGstin = QStringLiteral("29AAACM5678K1Z2");
        gstAccount.customerPoRef = QStringLiteral("PO-77");
        gstAccount.placeOfSupply = QStringLiteral("Karnataka (29)");
        QTest::newRow("walk-in, nothing typed") << nobody << QStringList{place};
        QTest::newRow("walk-in, phone only") << phoneOnly << QStringList{QStringLiteral("L..|Customer: +919876543210"), place};
        QTest::newRow("account paid in full") << paidAccount << QStringList{QStringLiteral("L..|Customer: Mehta Traders"), place};
        QTest::newRow("account on credit, no GSTIN")
            << creditAccount
            << QStringList{QStringLiteral("LB.|Bill to: Mehta Traders"), QStringLiteral("L..|GSTIN: Unregistered"), place};
        QTest::newRow("registered account") << gstAccount
                                            << QStringList{QStringLiteral("LB.|Bill to: Mehta Traders"),
                                                   QStringLiteral("L..|GSTIN: 29AAACM5678K1Z2"),
                                                   QStringLiteral("L..|Your order: PO-77"),
                                                   QStringLiteral("L..|Place of supply: Karnataka (29)")};
    }
    void buyerBlock()
    {
        QFETCH(ReceiptDoc, doc);
        QFETCH(QStringList, expected);
        // The buyer block has no rule above it; it starts right after the cashier line and ends at
        // the rule over the item heading.
        QCOMPARE(section(receiptLayoutDescribe(receiptLayout(doc, false, 48), 48), QStringLiteral("L..|Cashier: Ravi")), expected);
    }

    // The bill of 5 March with 30 days of credit falls due on 4 April. A rebuilt document has no
    // due date, and the line then ends after the amount.
    void onAccountLine_data()
    {
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<QString>("expected");
        QTest::newRow("due date") << false << QStringLiteral("LB.|On account: Rs. 500.00, due 04-04-2026");
        QTest::newRow("rebuilt for a reprint") << true << QStringLiteral("LB.|On account: Rs. 500.00");
    }
    void onAccountLine()
    {
        QFETCH(bool, rebuilt);
        QFETCH(QString, expected);
        ReceiptDoc doc = sampleDoc();
        // The credit share is also listed as a payment, so it prints twice: once among the "Paid
        // by" lines and once as the bold line with the due date.
        doc.payments = {ReceiptPayment{QStringLiteral("cash"), 50800, std::nullopt},
            ReceiptPayment{QStringLiteral("on_account"), 50000, std::nullopt}};
        // buildReceipt is not involved here, so the on-account sum has to be set by hand to match
        // the payment above.
        doc.onAccountMinor = 50000;
        doc.rebuilt = rebuilt;
        if (!rebuilt)
            doc.dueDate = kLaidOutBillTime.addSecs(30 * 86400);
        // Without tendered cash, a footer or a barcode, nothing is printed after the on-account
        // line, so the last three lines of the receipt are the ones to compare.
        doc.cashTenderedMinor.reset();
        doc.seller.receiptFooter.reset();
        const QStringList lines = receiptLayoutDescribe(receiptLayout(doc, false, 48), 48);
        QCOMPARE(lines.mid(lines.size() - 3),
            (QStringList{QStringLiteral("L..|Paid by Cash                              508.00"),
                QStringLiteral("L..|Paid by On account                        500.00"), expected}));
    }

    void reprint()
    {
        // reprint() sets the reprint time and clears the tendered cash. The original sample prints
        // "Cash given" and "Change", so their absence below is due to the reprint.
        const ReceiptDoc doc = sampleDoc().reprint(QDateTime(QDate(2026, 3, 7), QTime(10, 30)));
        const QStringList lines = receiptLayoutDescribe(receiptLayout(doc, true, 48), 48);
        const qsizetype title = lines.indexOf(QStringLiteral("CB.|TAX INVOICE"));
        // The reprint mark must stand directly under the title. Its time is that of the reprint,
        // while the bill keeps its own date further down.
        QCOMPARE(lines[title + 1], QStringLiteral("C..|** REPRINT 07-03-2026 10:30 **"));
        for (const QString& line : lines)
            QVERIFY2(!line.contains(QStringLiteral("Cash given")) && !line.contains(QStringLiteral("Change")), qPrintable(line));
    }

    // A logo needs both the request and a known file. Rows two and three each take away one of the
    // two and expect no logo, and the barcode is switched separately from it.
    void logoAndBarcode_data()
    {
        QTest::addColumn<bool>("logo");
        QTest::addColumn<bool>("hasLogoFile");
        QTest::addColumn<bool>("barcode");
        QTest::addColumn<bool>("logoFirst");
        QTest::newRow("logo asked, file known") << true << true << false << true;
        QTest::newRow("logo asked, no file") << true << false << true << false;
        QTest::newRow("preview without logo") << false << true << true << false;
    }
    void logoAndBarcode()
    {
        QFETCH(bool, logo);
        QFETCH(bool, hasLogoFile);
        QFETCH(bool, barcode);
        QFETCH(bool, logoFirst);
        ReceiptDoc doc = sampleDoc();
        if (hasLogoFile)
            doc.seller.logoPath = QStringLiteral("/cache/logo.png");
        const QStringList lines = receiptLayoutDescribe(receiptLayout(doc, barcode, 48, logo), 48);
        QCOMPARE(lines.front() == QStringLiteral("logo"), logoFirst);
        // Counting as well as looking at the top catches a logo that is printed twice or further
        // down.
        QCOMPARE(lines.count(QStringLiteral("logo")), logoFirst ? 1 : 0);
        QCOMPARE(lines.contains(QStringLiteral("barcode|BLR1-T1/00042")), barcode);
        // The barcode comes after the footer and is followed by the bill number in plain text, so
        // that line ends the receipt. Without a barcode the footer is last.
        QCOMPARE(lines.back(), barcode ? QStringLiteral("C..|BLR1-T1/00042") : QStringLiteral("C..|Thank you! Visit again"));
    }
};

POS_TEST_GUILESS_MAIN(ReceiptLayoutTest)
#include "receipt_layout_test.moc"
