/*
 * Fixes the exact text of the device log export, for one row and for the whole file, and the
 * mapping between stored keys and enum values. The rows are built in memory, with no database
 * behind them. One rule shows at both levels: an unknown device key reads as the label printer,
 * and an unknown outcome reads as failed.
 */
#include "hardware/log/hardware_device.h"
#include "hardware/log/hardware_log_text.h"
#include "hardware/log/hardware_outcome.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// Id, time, action and message are the same for all rows, so the expected texts differ only by the
// three arguments.
HardwareEventRow row(QString device, QString outcome, std::optional<QString> detail)
{
    HardwareEventRow r;
    r.id = 1;
    r.at = QDateTime(QDate(2025, 3, 2), QTime(9, 5, 1));
    r.device = std::move(device);
    r.action = QStringLiteral("scanner_check");
    r.outcome = std::move(outcome);
    r.message = QStringLiteral("No scanner answered.");
    r.detail = std::move(detail);
    return r;
}

} // namespace

class HardwareLogTextTest : public QObject {
    Q_OBJECT

private slots:
    // Fills the table for oneRow(), which runs once for each line of it.
    void oneRow_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<std::optional<QString>>("detail");
        QTest::addColumn<QString>("text");

        // Two lines, each ended by a line feed, with the message indented by two spaces. Detail
        // lines are added behind this, each starting with "  | ".
        const QString head
            = QStringLiteral("2025-03-02 09:05:01  Barcode scanner  FAILED  scanner_check\n  No scanner answered.\n");
        QTest::newRow("no detail") << "scanner"
                                   << "failed" << std::optional<QString>() << head;
        // A detail that is set but empty prints like no detail, although an empty piece inside a
        // longer detail does get a line of its own.
        QTest::newRow("empty detail is two lines") << "scanner"
                                                   << "failed" << std::optional<QString>(QString()) << head;
        // Splitting "a\n\nb" at its line feeds gives "a", an empty piece and "b", hence three
        // detail lines.
        QTest::newRow("empty pieces kept") << "scanner"
                                           << "failed" << std::optional<QString>("a\n\nb") << head + "  | a\n  | \n  | b\n";
        // The line feed at the end leaves an empty second piece, and that is printed too.
        QTest::newRow("trailing line feed") << "scanner"
                                            << "failed" << std::optional<QString>("x\n") << head + "  | x\n  | \n";
        // Keys are matched exactly, case included: "OK" is not "ok" and so reads as FAILED, and
        // "printer" falls back to the label printer.
        QTest::newRow("unknown keys") << "printer"
                                      << "OK" << std::optional<QString>()
                                      << "2025-03-02 09:05:01  Label printer  FAILED  scanner_check\n  No scanner answered.\n";
        QTest::newRow("worked") << "receipt_printer"
                                << "ok" << std::optional<QString>()
                                << "2025-03-02 09:05:01  Receipt printer  WORKED  scanner_check\n  No scanner answered.\n";
        QTest::newRow("cancelled") << "label_printer"
                                   << "cancelled" << std::optional<QString>()
                                   << "2025-03-02 09:05:01  Label printer  CANCELLED  scanner_check\n  No scanner answered.\n";
    }
    void oneRow()
    {
        QFETCH(QString, device);
        QFETCH(QString, outcome);
        QFETCH(std::optional<QString>, detail);
        QFETCH(QString, text);
        QCOMPARE(hardwareEventText(row(device, outcome, detail)), text);
    }

    void wholeExport()
    {
        const QDateTime saved(QDate(2025, 3, 3), QTime(18, 0, 0));
        // With no rows the export still has its header and an empty line, then one sentence in
        // place of the entries.
        QCOMPARE(hardwareLogText({QStringLiteral("Till: T1"), QStringLiteral("Version: 1.2")}, {}, saved),
            QStringLiteral(
                "Calvix POS - device log\nSaved: 2025-03-03 18:00:00\nTill: T1\nVersion: 1.2\n\nNothing logged yet.\n"));

        const std::vector<HardwareEventRow> rows{
            row("scanner", "failed", QStringLiteral("jam")), row("receipt_printer", "ok", std::nullopt)};
        // Rows keep the order they are given in. Each row's text ends with a line feed and one
        // more is added, so an empty line follows every entry, the last one too.
        QCOMPARE(hardwareLogText({}, rows, saved),
            QStringLiteral("Calvix POS - device log\nSaved: 2025-03-03 18:00:00\n\n"
                           "2025-03-02 09:05:01  Barcode scanner  FAILED  scanner_check\n  No scanner answered.\n  | jam\n\n"
                           "2025-03-02 09:05:01  Receipt printer  WORKED  scanner_check\n  No scanner answered.\n\n"));
    }

    void keysAndLabels()
    {
        QCOMPARE(hardwareOutcomeFrom(QStringLiteral("OK")), HardwareOutcome::failed);
        QCOMPARE(hardwareOutcomeFrom(QStringLiteral("cancelled")), HardwareOutcome::cancelled);
        QCOMPARE(hardwareDeviceFrom(QStringLiteral("printer")), HardwareDevice::labelPrinter);
        QCOMPARE(hardwareDeviceFrom(QStringLiteral("scanner")), HardwareDevice::scanner);
        // Each key must read back as the device it was made from. If a scanner or receipt printer
        // key changed in one function only, it would come back as the label printer.
        for (auto d : {HardwareDevice::labelPrinter, HardwareDevice::receiptPrinter, HardwareDevice::scanner}) {
            QCOMPARE(hardwareDeviceFrom(hardwareDeviceKey(d)), d);
        }
    }
};

POS_TEST_GUILESS_MAIN(HardwareLogTextTest)
#include "hardware_log_text_test.moc"
