/*
 * Checks which spellings of a scanned code count as the same barcode, and that two codes match
 * across those spellings. The expected lists are ordered: first the cleaned code in upper case,
 * then the code without its AIM prefix, then the form with a leading zero taken off or put on. The
 * matching test repeats the main cases with a stored code on one side and a scanned one on the
 * other.
 */
#include "utils/barcode_variants.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

class BarcodeVariantsTest : public QObject {
    Q_OBJECT

private slots:
    void barcodeVariants_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("EAN-13 of a UPC-A with CR LF and a leading space") << " 0123456789012\r\n"
                                                                          << QStringList{"0123456789012", "123456789012"};
        QTest::newRow("UPC-A") << "123456789012" << QStringList{"123456789012", "0123456789012"};
        // The zero rule works on what follows the prefix: "]E0" goes, the 13 digits left begin
        // with 0, and dropping that gives the 12-digit form.
        QTest::newRow("AIM prefix, then EAN-13 of a UPC-A")
            << "]E00012345678905" << QStringList{"]E00012345678905", "0012345678905", "012345678905"};
        QTest::newRow("AIM prefix, then UPC-A")
            << "]E0123456789012" << QStringList{"]E0123456789012", "123456789012", "0123456789012"};
        QTest::newRow("AIM prefix, lower case") << "]C1abc" << QStringList{"]C1ABC", "ABC"};
        QTest::newRow("AIM prefix of two letters") << "]ABxyz" << QStringList{"]ABXYZ", "XYZ"};
        QTest::newRow("lower-case identifier letter") << "]e0abc" << QStringList{"]E0ABC", "ABC"};
        // Nothing is left behind the prefix, so no empty second variant may appear; an empty text
        // in the list could match other empty codes.
        QTest::newRow("AIM prefix alone") << "]C1" << QStringList{"]C1"};
        QTest::newRow("digit after the bracket is no prefix") << "]1A2345" << QStringList{"]1A2345"};
        QTest::newRow("only one prefix removed") << "]C1]C1x" << QStringList{"]C1]C1X", "]C1X"};
        // Trimming happens once, before the prefix goes.
        QTest::newRow("space after the prefix stays") << "]C1 ab" << QStringList{"]C1 AB", " AB"};
        QTest::newRow("letters and punctuation") << "ab-12" << QStringList{"AB-12"};
        QTest::newRow("13 digits not beginning with 0") << "1234567890123" << QStringList{"1234567890123"};
        QTest::newRow("11 digits") << "12345678901" << QStringList{"12345678901"};
        QTest::newRow("14 digits beginning with 0") << "01234567890123" << QStringList{"01234567890123"};
        // The literal is split because a hex escape takes every hex digit after it: "\x1d89012" in
        // one piece would be a single, far too large character. With tab and \x1d removed, 13
        // digits remain and the leading zero can go.
        QTest::newRow("control characters inside") << "0123\t4567\x1d"
                                                      "89012"
                                                   << QStringList{"0123456789012", "123456789012"};
        QTest::newRow("DEL removed") << "abc\x7f" << QStringList{"ABC"};
        // These are twelve digits to QChar::isDigit(), but only ASCII digits may count, or a
        // variant with a leading "0" would be added.
        QTest::newRow("non-ASCII digits are not digits")
            << QStringLiteral("١٢٣٤٥٦٧٨٩٠١٢") << QStringList{QStringLiteral("١٢٣٤٥٦٧٨٩٠١٢")};
        // Control characters have to go before trimming. DEL is not white space, so trimming first
        // would stop at it and leave a lone space as a code.
        QTest::newRow("only control characters and spaces") << "\r\n \t\x7f \x01" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void barcodeVariants()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, expected);
        // The pos:: is needed: inside the class the plain name finds this test method, which hides
        // the function under test. The same holds for sameBarcode() below.
        QCOMPARE(pos::barcodeVariants(code), expected);
    }

    void sameBarcode_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<bool>("expected");
        QTest::newRow("stored with spaces, other case") << " abc "
                                                        << "ABC" << true;
        QTest::newRow("stored EAN-13, scanned UPC-A") << "0123456789012"
                                                      << "123456789012" << true;
        QTest::newRow("stored UPC-A, scanned EAN-13") << "123456789012"
                                                      << "0123456789012" << true;
        // Adding or dropping a zero links only 12 and 13 digits. The scan's other form is
        // "0012345678901", and the stored 11 digits have none, so nothing is shared.
        QTest::newRow("no 11-digit variant") << "12345678901"
                                             << "012345678901" << false;
        QTest::newRow("scanned with AIM prefix") << "0012345678905"
                                                 << "]E00012345678905\r" << true;
        QTest::newRow("different codes") << "abc"
                                         << "abd" << false;
        // Both sides clean down to nothing, and that must not count as equal, or an empty scan
        // would find every item stored without a barcode.
        QTest::newRow("empty scan") << ""
                                    << "\r\n"
                                    << false;
    }
    void sameBarcode()
    {
        QFETCH(QString, stored);
        QFETCH(QString, scanned);
        QFETCH(bool, expected);
        QCOMPARE(pos::sameBarcode(stored, scanned), expected);
    }
};

// The functions under test only work on strings, so the entry runs without any application object.
POS_TEST_APPLESS_MAIN(BarcodeVariantsTest)
#include "barcode_variants_test.moc"
