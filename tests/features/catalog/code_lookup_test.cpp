/*
 * Tables of codes, match counts and sources check two decisions, whether a search result may be
 * picked and whether a miss is logged, and a last slot checks the wording of the log entry.
 */
#include "features/catalog/code_lookup.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

// When the catalog search may stand in for a code that found no barcode or
// SKU, and when the miss goes to the device log.
class CodeLookupTest : public QObject {
    Q_OBJECT

private slots:
    void searchRule_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("matches");
        QTest::addColumn<bool>("fromScanner");
        QTest::addColumn<bool>("picks");
        QTest::addColumn<bool>("logsMiss");
        QTest::newRow("typed word, one match") << "rice" << 1 << false << true << false;
        QTest::newRow("typed word, many matches: the first") << "rice" << 5 << false << true << false;
        QTest::newRow("typed word, no match") << "coffee" << 0 << false << false << true;
        // Two matches exist, yet a scanned code never takes one, as a scan should name an exact
        // product.
        QTest::newRow("scanned word") << "rice" << 2 << true << false << true;
        QTest::newRow("typed digits: a label") << "1234567" << 1 << false << false << true;
        // Outer spaces don't turn digits into a word; one letter, as in the next row, does.
        QTest::newRow("typed digits with spaces") << " 1234567 " << 1 << false << false << true;
        QTest::newRow("digits and a letter: a word") << "1234567A" << 1 << false << true << false;
        QTest::newRow("scanned, no match") << "8901" << 0 << true << false << true;
    }
    void searchRule()
    {
        QFETCH(QString, code);
        QFETCH(int, matches);
        QFETCH(bool, fromScanner);
        QFETCH(bool, picks);
        QFETCH(bool, logsMiss);
        QCOMPARE(CodeLookup::searchMayPick(code, matches, fromScanner), picks);
        // The log rule is compared only where nothing is picked, so the last column has no effect
        // in the other rows.
        if (!picks) {
            QCOMPARE(CodeLookup::logsMiss(code, matches, fromScanner), logsMiss);
        }
    }

    void missLine()
    {
        QCOMPARE(CodeLookup::missLogMessage(QStringLiteral("8901")), QStringLiteral("Billing: no product matches \"8901\"."));
        // Only the start is fixed, with the product count filled in; the text may go on after it.
        QVERIFY(
            CodeLookup::missLogDetail(42).startsWith(QStringLiteral("Scanned or typed at billing; 42 products on this till.")));
    }
};

POS_TEST_APPLESS_MAIN(CodeLookupTest)
#include "code_lookup_test.moc"
