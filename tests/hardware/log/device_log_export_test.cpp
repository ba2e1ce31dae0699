/*
 * Checks the header lines that go above an exported device log and the text that names the
 * operating system. Both functions are called directly with plain values, and no state passes
 * between the tests.
 */
#include "hardware/log/device_log_export.h"

#include <QSysInfo>
#include <QTest>

#include "support/test_main.h"

using namespace pos;

class DeviceLogExportTest : public QObject {
    Q_OBJECT

private slots:
    void headerOfAPairedTill()
    {
        TerminalConfig till;
        till.name = QStringLiteral("Counter 1");
        till.code = QStringLiteral("T1");
        till.branchName = QStringLiteral("MG Road");
        LabelPrinterSetup label;
        label.connection = LabelConnection::network;
        label.host = QStringLiteral("192.168.1.50");
        const QStringList header = deviceLogHeader(
            till, QStringLiteral("1.4.0"), QStringLiteral("linux 6.1.0"), label, QStringLiteral("win:0c2e:0b61"));
        // The printer line is built from technical() itself, so this fixes the words around that
        // text but not its own format.
        QCOMPARE(header,
            (QStringList{QStringLiteral("Till: Counter 1 (T1), MG Road"), QStringLiteral("App: 1.4.0, linux 6.1.0"),
                QStringLiteral("Label printer: ") + label.technical(), QStringLiteral("Scanner picked: win:0c2e:0b61")}));
    }

    // Unpaired, nothing picked, the label set-up not loaded: the defaults.
    void headerOfANewTill()
    {
        const QStringList header
            = deviceLogHeader(std::nullopt, QStringLiteral("1.4.0"), operatingSystemText(), LabelPrinterSetup{}, std::nullopt);
        // A mismatch ends the test here, which keeps the indexes 0 to 3 below in range.
        QCOMPARE(header.size(), 4);
        QCOMPARE(header[0], QStringLiteral("Till: not paired"));
        QCOMPARE(header[1], QStringLiteral("App: 1.4.0, ") + operatingSystemText());
        QCOMPARE(header[2], QStringLiteral("Label printer: ") + LabelPrinterSetup{}.technical());
        QCOMPARE(header[3], QStringLiteral("Scanner picked: none"));
        // A scanner id that is set but empty reads the same as no id at all: "none".
        QCOMPARE(deviceLogHeader(std::nullopt, {}, {}, {}, QString())[3], QStringLiteral("Scanner picked: none"));
    }

    void systemNameAndVersion()
    {
        const QString system = operatingSystemText();
#ifdef Q_OS_WIN
        // Only the first word is fixed on Windows. Elsewhere the text is the kernel type and
        // version with a space between, in the form "linux 6.1.0".
        QVERIFY(system.startsWith(QStringLiteral("windows ")));
#else
        QCOMPARE(system, QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion());
        QVERIFY(!QSysInfo::kernelVersion().isEmpty());
#endif
    }
};

POS_TEST_GUILESS_MAIN(DeviceLogExportTest)
#include "device_log_export_test.moc"
