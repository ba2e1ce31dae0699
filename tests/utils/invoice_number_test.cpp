/*
 * Checks how a branch, a counter and a terminal code become an invoice number, and how a server
 * sequence is turned back into a counter. A terminal code that begins with the branch code is
 * printed as it is, with the plain counter; any other terminal gets the branch in front, its own
 * code reduced to ASCII letters and digits, and 10000 added to the counter. The reverse direction
 * takes the same 10000 off, and the last test joins both directions to show that numbering carries
 * on from the server.
 */
#include "utils/invoice_number.h"
#include "utils/record_format_exception.h"

#include <QTest>
#include <limits>

#include "support/test_main.h"

using namespace pos;

class InvoiceNumberTest : public QObject {
    Q_OBJECT

private slots:
    void invoiceNumber_data()
    {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("expected");
        // The casts to qint64 matter: QtTest compares the type of each value with its column at
        // run time, and a bare 42 would be an int.
        QTest::newRow("terminal under its branch") << "BLR1" << qint64(42) << "BLR1-T1"
                                                   << "BLR1-T1/00042";
        QTest::newRow("padding stops at five digits") << "BLR1" << qint64(1234567) << "BLR1-T1"
                                                      << "BLR1-T1/1234567";
        QTest::newRow("first invoice") << "BLR1" << qint64(1) << "BLR1-T1"
                                       << "BLR1-T1/00001";
        QTest::newRow("exactly five digits") << "BLR1" << qint64(99999) << "BLR1-T1"
                                             << "BLR1-T1/99999";
        QTest::newRow("terminal equal to branch") << "HQ" << qint64(7) << "HQ"
                                                  << "HQ/00007";
        QTest::newRow("empty branch begins every code") << "" << qint64(3) << "T-01"
                                                        << "T-01/00003";
        // T-01 does not begin with BLR1, so the hyphen goes and the counter is shifted: 42 + 10000
        // = 10042.
        QTest::newRow("other terminal code") << "BLR1" << qint64(42) << "T-01"
                                             << "BLR1/T01/10042";
        QTest::newRow("only letters and digits kept") << "HQ" << qint64(1) << "T 01/x"
                                                      << "HQ/T01x/10001";
        QTest::newRow("non-ASCII letters dropped") << "HQ" << qint64(5) << "Té-1"
                                                   << "HQ/T1/10005";
        // blr1 is not a prefix of BLR1-T1 when case counts, so this terminal takes the shifted
        // form although the codes differ in case alone.
        QTest::newRow("prefix test is case-sensitive") << "blr1" << qint64(5) << "BLR1-T1"
                                                       << "blr1/BLR1T1/10005";
        // The terminal has to begin with the branch, not the other way round. The row also shows
        // that counter 0 is accepted and gives 10000.
        QTest::newRow("branch longer than terminal") << "BLR1" << qint64(0) << "BLR"
                                                     << "BLR1/BLR/10000";
        QTest::newRow("largest counter") << "BLR1" << kMaxInvoiceCounter << "BLR1-T1"
                                         << "BLR1-T1/999999999999999";
        // The limit applies to the counter before the shift, so the printed number may exceed it:
        // 999999999999999 + 10000 = 1000000000009999.
        QTest::newRow("largest counter, offset") << "BLR1" << kMaxInvoiceCounter << "T-01"
                                                 << "BLR1/T01/1000000000009999";
    }
    void invoiceNumber()
    {
        QFETCH(QString, branch);
        QFETCH(qint64, counter);
        QFETCH(QString, terminal);
        QFETCH(QString, expected);
        QCOMPARE(pos::invoiceNumber(branch, counter, terminal), expected);
    }

    void invoiceCounterFromServer_data()
    {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<qint64>("serverSequence");
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("terminal under its branch") << "BLR1" << qint64(57) << "BLR1-T1" << qint64(57);
        QTest::newRow("empty branch") << "" << qint64(12) << "T-01" << qint64(12);
        QTest::newRow("other terminal code") << "BLR1" << qint64(10042) << "T-01" << qint64(42);
        // 5 - 10000 = -9995. A sequence below the shift gives a negative counter, which is
        // returned and not refused.
        QTest::newRow("may go below zero") << "BLR1" << qint64(5) << "T-01" << qint64(-9995);
        QTest::newRow("largest sequence") << "BLR1" << kMaxInvoiceCounter << "BLR1-T1" << kMaxInvoiceCounter;
        QTest::newRow("largest sequence, offset") << "BLR1" << kMaxInvoiceCounter << "T-01" << kMaxInvoiceCounter - 10000;
    }
    void invoiceCounterFromServer()
    {
        QFETCH(QString, branch);
        QFETCH(qint64, serverSequence);
        QFETCH(QString, terminal);
        QFETCH(qint64, expected);
        QCOMPARE(pos::invoiceCounterFromServer(branch, serverSequence, terminal), expected);
    }

    // Counters an invoice number cannot show are refused, in either form,
    // before any arithmetic on them can overflow.
    void countersOutOfRangeAreRefused_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("terminal");
        // With a terminal that needs the shift, highest + 10000 and lowest - 10000 would both
        // leave the 64-bit range, and signed overflow is undefined in C++. The range check
        // therefore has to come before the sum.
        constexpr qint64 lowest = std::numeric_limits<qint64>::min();
        constexpr qint64 highest = std::numeric_limits<qint64>::max();
        QTest::newRow("negative") << qint64(-1) << "BLR1-T1";
        QTest::newRow("negative, offset") << qint64(-1) << "T-01";
        QTest::newRow("one past the largest") << kMaxInvoiceCounter + 1 << "BLR1-T1";
        QTest::newRow("64-bit maximum, offset") << highest << "T-01";
        QTest::newRow("64-bit minimum, offset") << lowest << "T-01";
    }
    void countersOutOfRangeAreRefused()
    {
        QFETCH(qint64, value);
        QFETCH(QString, terminal);
        const QString branch = QStringLiteral("BLR1");
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, pos::invoiceNumber(branch, value, terminal));
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, pos::invoiceCounterFromServer(branch, value, terminal));
    }

    // The counter taken from the server continues the server's numbers.
    void counterFromServerContinuesNumbering_data()
    {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<qint64>("serverSequence");
        QTest::addColumn<QString>("next");
        QTest::newRow("other terminal code") << "BLR1"
                                             << "T-01" << qint64(10042) << "BLR1/T01/10043";
        QTest::newRow("terminal under its branch") << "BLR1"
                                                   << "BLR1-T1" << qint64(42) << "BLR1-T1/00043";
    }
    void counterFromServerContinuesNumbering()
    {
        QFETCH(QString, branch);
        QFETCH(QString, terminal);
        QFETCH(qint64, serverSequence);
        QFETCH(QString, next);
        // For T-01 the sequence 10042 becomes counter 42, and the next counter, 43, is printed as
        // 10043. If the two functions disagreed about when the shift applies, the number would
        // jump by 10000.
        const qint64 counter = pos::invoiceCounterFromServer(branch, serverSequence, terminal);
        QCOMPARE(pos::invoiceNumber(branch, counter + 1, terminal), next);
    }
};

POS_TEST_APPLESS_MAIN(InvoiceNumberTest)
#include "invoice_number_test.moc"
