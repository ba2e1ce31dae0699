/*
 * Checks the ESC/POS byte stream made from receipt items, down to the single byte. Expected
 * streams are put together from short hex pieces, and escposLines turns a stream back into
 * readable lines with their alignment, boldness and size. Small item lists test one rule at a
 * time, such as copies, barcode width, font or logo, while two tests send a whole bill through
 * receiptLayout first. Paper width comes in two units: dots for barcodes and the font, characters
 * for rules and text lines.
 */
#include "features/receipts/receipt_layout.h"
#include "hardware/printer/escpos.h"
#include "support/escpos_text.h"
#include "support/test_main.h"

#include <QTest>

using namespace pos;
using pos::test::escposLines;

namespace {

// The spaces only group the bytes by command and are removed before decoding.
QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// Compares decoded lines first, so a failure shows text, then every byte.
#define COMPARE_BYTES(actual, expected)                                                                                          \
    do {                                                                                                                         \
        const QByteArray a_ = (actual);                                                                                          \
        const QByteArray e_ = (expected);                                                                                        \
        QCOMPARE(escposLines(a_), escposLines(e_));                                                                              \
        QCOMPARE(a_.toHex(' '), e_.toHex(' '));                                                                                  \
    } while (false)

// ESC @ resets the printer and ESC t 0 picks code page 0. Each copy starts with both, so no bold,
// size or font setting carries over from an earlier one.
const QByteArray kInit = hex("1b40 1b7400");
// Bold and size go back to normal ahead of the cut. GS V 66 feeds the paper before cutting, so the
// last line is not cut through.
const QByteArray kCut = hex("1b4500 1d2100 1d564204");
// ESC p goes out twice, for connector pin 0 and then pin 1, so a drawer wired to either one gets
// the pulse.
const QByteArray kKick = hex("1b70 00 19 fa 1b70 01 19 fa");

} // namespace

class EscposTest : public QObject {
    Q_OBJECT

private slots:
    void oneLine()
    {
        const QList<RItem> items = {RText{QStringLiteral("A")}};
        // Written out in full instead of using the constants above, so an error in them would show
        // here. Between set-up and cut come alignment, bold and size, then 41 for "A" and 0A for
        // the line feed.
        COMPARE_BYTES(escposReceipt(items, 1, kDots58mm, std::nullopt, false, 32),
            hex("1B 40 1B 74 00 1B 61 00 1B 45 00 1D 21 00 41 0A 1B 45 00 1D 21 00 1D 56 42 04"));
    }

    void smallBill()
    {
        // The two flags after the alignment are bold and double size, so SHOP decodes as CB2 and
        // TOTAL as LB with a dot.
        const QList<RItem> items = {
            RText{QStringLiteral("SHOP"), RAlign::center, true, true},
            RText{QStringLiteral("Tea  1 x 10.00"), RAlign::left, false, false},
            RRule{u'-'},
            RText{QStringLiteral("TOTAL Rs. 10"), RAlign::left, true, false},
            RBarcode{QStringLiteral("B-7")},
            RText{QStringLiteral("B-7"), RAlign::center, false, false},
        };
        const QByteArray bytes = escposReceipt(items, 1, kDots58mm, std::nullopt, false, 16);
        // A text line decodes to an alignment letter, B or a dot for bold, 2 or a dot for size,
        // then "|" and the text. The rule has 16 dashes because 16 is the characters per line
        // passed in.
        QCOMPARE(escposLines(bytes),
            (QStringList{
                QStringLiteral("init"),
                QStringLiteral("codepage 0"),
                QStringLiteral("CB2|SHOP"),
                QStringLiteral("L..|Tea  1 x 10.00"),
                QStringLiteral("L..|----------------"),
                QStringLiteral("LB.|TOTAL Rs. 10"),
                QStringLiteral("barcode128 module=2 height=60 hri=0 data={BB-7"),
                QStringLiteral("CB.|"), // the barcode's own line feed: centred, still bold from the line before
                QStringLiteral("C..|B-7"),
                QStringLiteral("cut 66 4"),
            }));
        QByteArray expected = kInit;
        // Alignment, bold and size are sent ahead of every text line, changed or not, so no text
        // line depends on the one before. 1d2111 doubles both width and height.
        expected += hex("1b6101 1b4501 1d2111") + "SHOP\n";
        expected += hex("1b6100 1b4500 1d2100") + "Tea  1 x 10.00\n";
        expected += hex("1b6100 1b4500 1d2100") + "----------------\n";
        expected += hex("1b6100 1b4501 1d2100") + "TOTAL Rs. 10\n";
        // Centred, 3c is a height of 60 dots, 02 the module width, and 4800 turns off the printed
        // digits. The data length is 05: the two bytes "{B" that choose code set B, plus the three
        // of "B-7". No bold or size command is among these bytes.
        expected += hex("1b6101 1d683c 1d7702 1d4800 1d6b49 05 7b42") + "B-7\n";
        expected += hex("1b6101 1b4500 1d2100") + "B-7\n";
        expected += kCut;
        COMPARE_BYTES(bytes, expected);
    }

    void copiesAndDrawer_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<int>("bodies");
        QTest::newRow("one") << 1 << false << 1;
        QTest::newRow("two") << 2 << false << 2;
        // Copies are held between 1 and 3: 0 becomes 1, and 5 becomes 3.
        QTest::newRow("zero prints once") << 0 << false << 1;
        QTest::newRow("five prints three") << 5 << false << 3;
        QTest::newRow("drawer once ahead of copies") << 2 << true << 2;
    }
    void copiesAndDrawer()
    {
        QFETCH(int, copies);
        QFETCH(bool, drawer);
        QFETCH(int, bodies);
        const QList<RItem> items = {RText{QStringLiteral("A")}};
        const QByteArray body = kInit + hex("1b6100 1b4500 1d2100") + "A\n" + kCut;
        // The drawer pulse goes out once, ahead of the first reset, however many copies follow.
        // Each copy is a complete body with its own reset and cut.
        const QByteArray expected = (drawer ? kKick : QByteArray()) + body.repeated(bodies);
        COMPARE_BYTES(escposReceipt(items, copies, kDots80mm, std::nullopt, drawer, 48), expected);
    }

    void laidOutBill()
    {
        // A small bill from the layout through to the printer, 58 mm paper.
        ReceiptDoc doc;
        doc.seller.name = QStringLiteral("Tea Stall");
        doc.billNo = QStringLiteral("T1/00007");
        doc.issuedAt = QDateTime(QDate(2026, 3, 5), QTime(8, 30));
        doc.cashierName = QStringLiteral("Anu");
        // Amounts are in minor units: quantity 2 at 1500 makes 3000, printed as "2 x 15.00" and
        // "30.00".
        doc.lines = {ReceiptLine{QStringLiteral("Masala Tea"), std::nullopt, 2, 1500, 0, 3000, 0, 3000, 0}};
        doc.grossMinor = 3000;
        doc.taxableMinor = 3000;
        doc.totalMinor = 3000;
        doc.taxRows = {TaxRow{0, 3000, 0}};
        doc.payments = {ReceiptPayment{QStringLiteral("cash"), 3000, std::nullopt}};
        // receiptLayout sets its columns to this width and escposReceipt draws the rules to it, so
        // both calls need the same number.
        const QByteArray bytes = escposReceipt(receiptLayout(doc, true, 32), 1, kDots58mm, std::nullopt, false, 32);
        const QString dash(32, u'-');
        const QString equals(32, u'=');
        // The big TOTAL line is exactly 16 characters, half of 32, because double width halves the
        // room. The empty line after the barcode is not bold here, since the payment line before
        // it was plain.
        QCOMPARE(escposLines(bytes),
            (QStringList{
                QStringLiteral("init"),
                QStringLiteral("codepage 0"),
                QStringLiteral("CB2|Tea Stall"),
                QStringLiteral("L..|") + equals,
                QStringLiteral("CB.|INVOICE"),
                QStringLiteral("L..|Bill: T1/00007  05-03-2026 08:30"),
                QStringLiteral("L..|Cashier: Anu"),
                QStringLiteral("L..|") + dash,
                QStringLiteral("LB.|Item                      Amount"),
                QStringLiteral("L..|") + dash,
                QStringLiteral("L..|Masala Tea"),
                QStringLiteral("L..|  2 x 15.00                30.00"),
                QStringLiteral("L..|") + dash,
                QStringLiteral("L..|Items 1                    Qty 2"),
                QStringLiteral("L..|") + equals,
                QStringLiteral("LB2|TOTAL  Rs. 30.00"),
                QStringLiteral("L..|Rupees Thirty Only"),
                QStringLiteral("L..|") + dash,
                QStringLiteral("L..|Paid by Cash               30.00"),
                QStringLiteral("barcode128 module=2 height=60 hri=0 data={BT1/00007"),
                QStringLiteral("C..|"),
                QStringLiteral("C..|T1/00007"),
                QStringLiteral("cut 66 4"),
            }));
    }

    // The kick on its own has no reset and no cut around it, so no paper moves.
    void drawerKick() { COMPARE_BYTES(escposDrawerKick(), hex("1B 70 00 19 FA 1B 70 01 19 FA")); }

    void barcodeWidth_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("dots");
        QTest::addColumn<int>("module"); // 0: no barcode
        // In code set B, n characters take 11n + 35 modules with start, check and stop. 13
        // characters make 178 modules, or 356 dots at module 2. 15 make 200, or 400 dots, and that
        // is too wide for this paper, so the module drops to 1.
        QTest::newRow("13 on 58 mm") << 13 << kDots58mm << 2;
        QTest::newRow("15 on 58 mm") << 15 << kDots58mm << 1;
        // 23 characters make 288 modules, or 576 dots at module 2, and still fit. One more makes
        // 598 dots and needs module 1.
        QTest::newRow("23 on 80 mm") << 23 << kDots80mm << 2;
        QTest::newRow("24 on 80 mm") << 24 << kDots80mm << 1;
        QTest::newRow("40 on 80 mm") << 40 << kDots80mm << 1;
        // Past 40 characters the barcode is left out altogether, as it is for empty data. The
        // stream is then just set-up and cut, without an empty line in its place.
        QTest::newRow("41 left out") << 41 << kDots80mm << 0;
        QTest::newRow("empty left out") << 0 << kDots80mm << 0;
    }
    void barcodeWidth()
    {
        QFETCH(int, length);
        QFETCH(int, dots);
        QFETCH(int, module);
        const QString data(length, u'7');
        const QByteArray bytes = escposReceipt({RBarcode{data}}, 1, dots, std::nullopt, false, 32);
        QByteArray expected = kInit;
        // The length byte also counts the two bytes of "{B", so 13 digits are sent with a length
        // of 15.
        if (module > 0)
            expected += hex("1b6101 1d683c 1d77") + char(module) + hex("1d4800 1d6b49") + char(length + 2) + "{B"
                + data.toLatin1() + '\n';
        expected += kCut;
        COMPARE_BYTES(bytes, expected);
    }

    // Branch codes come from the server, so a bill number may hold "{",
    // which starts a command inside the barcode data: it must scan back as
    // printed, at the width its characters take.
    void aBraceInTheBillNumberScansBack_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("module");
        QTest::newRow("brace in the branch code") << QStringLiteral("BLR{1-T2/0007") << 2;
        // Sent as it stands, "{C" would switch to code set C and be missing from the scanned text.
        // In the same way "{1" in the next row would become a function character. A literal brace
        // is written as "{{".
        QTest::newRow("brace before a code-set letter") << QStringLiteral("{C1234") << 2;
        QTest::newRow("brace before a function digit") << QStringLiteral("A{1/7") << 2;
        QTest::newRow("two braces") << QStringLiteral("{{") << 2;
        QTest::newRow("brace at the end") << QStringLiteral("T1/0007{") << 2;
        // A brace takes two bytes in the command but one character in the bars, so the width has
        // to go by characters: 14 make 189 modules, or 378 dots at module 2, and 15 make 400 dots.
        QTest::newRow("14 braces still fit 58 mm") << QStringLiteral("{{{{{{{{{{{{{{") << 2;
        QTest::newRow("15 braces do not") << QStringLiteral("{{{{{{{{{{{{{{{") << 1;
    }
    void aBraceInTheBillNumberScansBack()
    {
        QFETCH(QString, number);
        QFETCH(int, module);
        const QByteArray bytes = escposReceipt({RBarcode{number}}, 1, kDots58mm, std::nullopt, false, 32);
        // The number read back from the stream must equal the one passed in, with no doubled brace
        // left and none lost.
        QCOMPARE(pos::test::escposBarcodes(bytes), QStringList{number});
        // The space after the number keeps "module=1" from matching a longer number that starts
        // with 1.
        QVERIFY2(escposLines(bytes).join('\n').contains(QStringLiteral("barcode128 module=%1 ").arg(module)),
            qPrintable(escposLines(bytes).join('\n')));
    }

    // Lines are measured as the printer writes them: a rupee sign anywhere
    // in the bill takes its three printed characters, so no line of the
    // stream runs past the roll (a big line holds half as many).
    void everyPrintedLineFitsTheRoll_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("32") << 32;
        QTest::newRow("42") << 42;
        QTest::newRow("48") << 48;
    }
    void everyPrintedLineFitsTheRoll()
    {
        QFETCH(int, width);
        ReceiptDoc doc;
        doc.seller.name = QStringLiteral("₹10 Store");
        // This is 36 characters as typed, but each of the nine signs prints as "Rs." and adds two,
        // which makes 54. Counted as typed it would seem to fit 42 and 48, while printed it is too
        // long for each width tested.
        doc.seller.addressLines = {QStringLiteral("Shop ₹1 ₹2 ₹3 ₹4 ₹5 ₹6 ₹7 ₹8 ₹9 Lane")};
        doc.seller.gstin = QStringLiteral("32AABCA1234F1Z5");
        doc.seller.receiptHeader = QStringLiteral("Everything ₹99 or less, ₹₹₹ savings every day");
        doc.seller.receiptFooter = QStringLiteral("Spend ₹500 and get ₹50 off next time");
        doc.billNo = QStringLiteral("T1/00007");
        doc.issuedAt = QDateTime(QDate(2026, 3, 5), QTime(8, 30));
        doc.cashierName = QStringLiteral("Anu");
        doc.lines = {
            ReceiptLine{QStringLiteral("Offer ₹10 off pack"), QStringLiteral("0902"), 1, 5000, 1000, 4000, 500, 3810, 190},
            ReceiptLine{QStringLiteral("₹₹₹₹₹₹"), std::nullopt, 2, 1500, 0, 3000, 500, 2857, 143},
            ReceiptLine{QStringLiteral("Tea ₹5 off"), std::nullopt, 1, 1500, 0, 1500, 1800, 1271, 229},
        };
        // These totals follow from the three lines: 5000 + 3000 + 1500 is 9500, less 1000 is 8500,
        // and 7938 + 562 gives 8500 again. Change a line and the totals and tax rows must change
        // with it.
        doc.grossMinor = 9500;
        doc.discountMinor = 1000;
        doc.taxableMinor = 7938;
        doc.taxMinor = 562;
        doc.totalMinor = 8500;
        doc.taxRows = {TaxRow{500, 6667, 333}, TaxRow{1800, 1271, 229}};
        doc.payments = {ReceiptPayment{QStringLiteral("upi"), 8500, QStringLiteral("₹-REF-1234567890-1234567890")}};
        doc.buyerName = QStringLiteral("Meena ₹ Traders");

        const QByteArray bytes = escposReceipt(receiptLayout(doc, true, width), 1, kDots80mm, std::nullopt, false, width);
        const QStringList lines = escposLines(bytes);
        for (const QString& line : lines) {
            // Only text lines have "|" as their fourth character. The decoded set-up, barcode and
            // cut lines are skipped, and the size test comes first so that at(3) is in range.
            if (line.size() < 4 || line.at(3) != u'|')
                continue;
            // The four characters of the prefix are not printed, hence size() - 4 below. At width
            // 42 a big line has room for 21.
            const int room = line.at(2) == u'2' ? width / 2 : width;
            QVERIFY2(line.size() - 4 <= room,
                qPrintable(
                    QStringLiteral("%1 characters in a room of %2:\n").arg(line.size() - 4).arg(room) + lines.join(u'\n')));
        }
        // Shows that the sign was replaced and the name kept whole: the printed form is 20
        // characters, short enough for one line even at 32.
        QVERIFY(lines.join(u'\n').contains(QStringLiteral("Offer Rs.10 off pack")));
    }

    void text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        // The sign becomes "Rs." without a space of its own. The space before 50 is the one in the
        // text.
        QTest::newRow("rupee, dash, times") << QStringLiteral("₹ 50 – 2 × 3") << QByteArray("Rs. 50 - 2 x 3");
        QTest::newRow("em dash") << QStringLiteral("a—b") << QByteArray("a-b");
        QTest::newRow("curly quotes") << QStringLiteral("‘a’ “b”") << QByteArray("'a' \"b\"");
        // A letter outside ASCII is not reduced to its base letter but becomes a question mark.
        QTest::newRow("accented letter") << QStringLiteral("café") << QByteArray("caf?");
        // The emoji is two UTF-16 units in a QString, a surrogate pair, but must give a single
        // question mark.
        QTest::newRow("emoji is one character") << QStringLiteral("a😀b") << QByteArray("a?b");
        // Half a pair gives one question mark and must not swallow the character after it.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u'x' << QByteArray("?x");
        // Control characters are replaced too, as the printer takes bytes in that range for
        // commands.
        QTest::newRow("controls") << QStringLiteral("a\tb\x7f") << QByteArray("a?b?");
        // Space is 0x20 and "~" is 0x7e, the two ends of the printable range, so both limits are
        // covered.
        QTest::newRow("printable ASCII kept") << QStringLiteral(" ~!") << QByteArray(" ~!");
    }
    void text()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(escposText(text), expected);
    }

    void smallFont_data()
    {
        QTest::addColumn<int>("dots");
        QTest::addColumn<int>("chars");
        QTest::addColumn<bool>("smallFont");
        QTest::newRow("32 on 58 mm") << kDots58mm << 32 << false;
        // The choice depends on paper and characters together: 42 needs the small font on 58 mm
        // paper but not on 80 mm.
        QTest::newRow("42 on 58 mm") << kDots58mm << 42 << true;
        QTest::newRow("48 on 58 mm") << kDots58mm << 48 << true;
        QTest::newRow("42 on 80 mm") << kDots80mm << 42 << false;
        QTest::newRow("48 on 80 mm") << kDots80mm << 48 << false;
    }
    void smallFont()
    {
        QFETCH(int, dots);
        QFETCH(int, chars);
        QFETCH(bool, smallFont);
        const QByteArray rule = hex("1b6100 1b4500 1d2100") + QByteArray(chars, '=') + '\n';
        // ESC M 1 picks the small font right after set-up. The reset at the start of each copy
        // undoes it, so the second copy must send it again.
        QByteArray expected = kInit + (smallFont ? hex("1b4d01") : QByteArray()) + rule + kCut;
        COMPARE_BYTES(escposReceipt({RRule{u'='}}, 2, dots, std::nullopt, false, chars), expected.repeated(2));
    }

    void logo()
    {
        const QList<RItem> items = {RLogo{}, RText{QStringLiteral("A"), RAlign::right}};
        const QByteArray text = hex("1b6102 1b4500 1d2100") + "A\n";
        // Without an image the logo leaves no trace.
        COMPARE_BYTES(escposReceipt(items, 1, kDots58mm, std::nullopt, false, 32), kInit + text + kCut);

        // 16 dots wide and 2 rows high, one bit per dot with the highest bit leftmost. 80 01 sets
        // the first and last dot of the top row, ff 00 the left eight of the second.
        MonoImage image{16, 2, hex("80 01 ff 00")};
        const QByteArray bytes = escposReceipt(items, 1, kDots58mm, image, false, 32);
        QCOMPARE(escposLines(bytes).mid(2, 3),
            (QStringList{
                QStringLiteral("raster 16x2 m=0"), QStringLiteral("#..............#"), QStringLiteral("########........")}));
        // GS v 0 takes the width in bytes and the height in rows, low byte first: 0200 is 2 bytes,
        // or 16 dots, and the next 0200 is 2 rows. The logo centres itself, and the text after it
        // sets right alignment again.
        COMPARE_BYTES(bytes, kInit + hex("1b6101 1d7630 00 0200 0200 8001ff00 0a") + text + kCut);
    }
};

POS_TEST_GUILESS_MAIN(EscposTest)
#include "escpos_test.moc"
