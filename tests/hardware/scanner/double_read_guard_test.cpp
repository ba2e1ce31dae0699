/*
 * Replays timed reads through a DoubleReadGuard and checks which are taken, then checks the
 * wording it logs for a dropped one. The guard remembers the last read it took, so the order of
 * the reads within a row matters.
 */
#include "hardware/scanner/double_read_guard.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

class DoubleReadGuardTest : public QObject {
    Q_OBJECT

private slots:
    // Reads as "code@milliseconds"; which of them are taken.
    void accept_data()
    {
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<QList<bool>>("taken");
        QTest::newRow("same code 100 ms apart") << QStringList{"A@0", "A@100"} << QList<bool>{true, false};
        QTest::newRow("349 ms is a repeat") << QStringList{"A@0", "A@349"} << QList<bool>{true, false};
        QTest::newRow("350 ms is a new read") << QStringList{"A@0", "A@350"} << QList<bool>{true, true};
        // The window runs from the last taken read: 360 is only 20 ms after the read at 340, but
        // 360 ms after the one at 0, so it is taken.
        QTest::newRow("repeats do not move the window")
            << QStringList{"A@0", "A@200", "A@340", "A@360"} << QList<bool>{true, false, false, true};
        QTest::newRow("A, B, A: only a code in a row") << QStringList{"A@0", "B@50", "A@100"} << QList<bool>{true, true, true};
        // The difference is -1000 ms, which is below 350, so it counts as a repeat.
        QTest::newRow("clock set back") << QStringList{"A@1000", "A@0"} << QList<bool>{true, false};
    }
    void accept()
    {
        QFETCH(QStringList, reads);
        QFETCH(QList<bool>, taken);
        const QDateTime start(QDate(2025, 3, 7), QTime(10, 0));
        // New for each row, so no row sees the last code of another.
        DoubleReadGuard guard;
        QList<bool> got;
        for (const QString& read : reads) {
            const QStringList parts = read.split(u'@');
            got.append(guard.accept(parts[0], start.addMSecs(parts[1].toLongLong())));
        }
        QCOMPARE(got, taken);
    }

    void logLine()
    {
        // The %2 in the code must come through unchanged and not be filled in as a placeholder.
        QCOMPARE(DoubleReadGuard::logMessage(QStringLiteral("Billing"), QStringLiteral("8901%2")),
            QStringLiteral("Billing: \"8901%2\" came twice within 350 ms; added once."));
        QVERIFY(DoubleReadGuard::logDetail().contains(QStringLiteral("\"same code delay\"")));
    }
};

POS_TEST_APPLESS_MAIN(DoubleReadGuardTest)
#include "double_read_guard_test.moc"
