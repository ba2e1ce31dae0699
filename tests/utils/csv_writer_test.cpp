/*
 * Checks how single cells are written and how rows are joined into one CSV text. Text cells may be
 * changed on the way out, by quoting and by a leading apostrophe, while figures made with money()
 * and count() are written as bare numbers. The tables exercise cells one at a time, and rows()
 * then runs both kinds through a CsvWriter.
 */
#include "utils/csv_writer.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

class CsvWriterTest : public QObject {
    Q_OBJECT

private slots:
    // Two separate rules are at work. A comma, double quote, line feed or carriage return puts the
    // cell in quotes. A first character of =, +, -, @, tab or carriage return, which a spreadsheet
    // might take as the start of a formula, gets an apostrophe before it.
    void textCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Cash"
                               << "Cash";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("comma") << "MG Road, Kochi"
                               << "\"MG Road, Kochi\"";
        QTest::newRow("double quote") << "12\" pipe"
                                      << "\"12\"\" pipe\"";
        QTest::newRow("line feed") << "two\nlines"
                                   << "\"two\nlines\"";
        QTest::newRow("carriage return") << "two\rlines"
                                         << "\"two\rlines\"";
        // Both rules apply, the apostrophe first: it ends up inside the surrounding quotes, and
        // the quotes around x are doubled.
        QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                                 << "\"'=HYPERLINK(\"\"x\"\")\"";
        QTest::newRow("plus") << "+91 98450"
                              << "'+91 98450";
        QTest::newRow("minus") << "-2+3"
                               << "'-2+3";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        // A tab calls for the apostrophe but not for quotes, unlike the carriage return in the
        // next row, which needs both.
        QTest::newRow("tab") << "\tcmd"
                             << "'\tcmd";
        QTest::newRow("carriage return first") << "\rcmd"
                                               << "\"'\rcmd\"";
        QTest::newRow("equals later is plain") << "a=b"
                                               << "a=b";
        // Only the very first character counts, so a space ahead of the equals sign leaves the
        // cell as it is.
        QTest::newRow("space before equals") << " =1"
                                             << " =1";
        QTest::newRow("guard and comma") << "-1,2"
                                         << "\"'-1,2\"";
    }
    void textCells()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(CsvCell(text).written(), written);
    }

    // Figures are written as numbers: a negative amount keeps its sign.
    void figures_data()
    {
        QTest::addColumn<qint64>("paise");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("count");
        QTest::newRow("zero") << qint64(0) << "0.00"
                              << "0";
        QTest::newRow("250") << qint64(250) << "2.50"
                             << "250";
        // The same number is read two ways: as paise it is -0.05, as a count -5. Neither gets the
        // apostrophe that the text "-2+3" does.
        QTest::newRow("-5") << qint64(-5) << "-0.05"
                            << "-5";
        QTest::newRow("-250") << qint64(-250) << "-2.50"
                              << "-250";
        QTest::newRow("lakhs, no grouping") << qint64(12345678) << "123456.78"
                                            << "12345678";
        // This value has no positive counterpart in a qint64, so simply negating it to split off
        // the sign would overflow.
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << "-92233720368547758.08"
                                << "-9223372036854775808";
    }
    void figures()
    {
        QFETCH(qint64, paise);
        QFETCH(QString, money);
        QFETCH(QString, count);
        QCOMPARE(CsvCell::money(paise).written(), money);
        QCOMPARE(CsvCell::count(paise).written(), count);
    }

    void rows()
    {
        CsvWriter csv;
        csv.row({"Report", "Anand Nagar, Kochi", "2025-03-01 to 2025-03-31"})
            .emptyRow()
            .row({"Tax collected", CsvCell::money(-250)})
            .row({"Orders", CsvCell::count(3)});
        // Line feeds stand between rows, with none after the last. The empty row shows up as two
        // line feeds together.
        QCOMPARE(csv.text(),
            QStringLiteral("Report,\"Anand Nagar, Kochi\",2025-03-01 to 2025-03-31\n\nTax collected,-2.50\nOrders,3"));
        // The bytes must not begin with a UTF-8 byte order mark; a caller that wants one has to
        // add it.
        QVERIFY(!csv.utf8().startsWith("\xEF\xBB\xBF"));
        QCOMPARE(CsvWriter().text(), QString());
    }
};

POS_TEST_APPLESS_MAIN(CsvWriterTest)
#include "csv_writer_test.moc"
