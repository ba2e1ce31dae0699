/*
 * Checks the device report from two sides: what the reporter makes of scripted sources, and what
 * the Linux source and the Windows name rule make of raw system values. The reporter tests start
 * from a working set of fake sources, break or empty one part, and look at which keys of the JSON
 * are left. The fakes count their calls, which is how caching shows. The Linux source is pointed
 * at a temporary folder instead of the real root, so its file contents are known.
 */
#include "core/api/platform_device_reporter.h"
#include "platform/linux_device_info_source.h"
#include "support/pending_task.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

using namespace pos;
using pos::test::settle;

namespace {

class ScriptedDevice final : public DeviceInfoSource {
public:
    PcFacts info;
    bool fail = false;
    // Mutable because read() is const. It goes up before the throw, so a failed read counts as
    // well.
    mutable int reads = 0;

    PcFacts read() const override
    {
        ++reads;
        if (fail) {
            throw std::runtime_error("WMI query failed");
        }
        return info;
    }
};

struct Setup {
    std::shared_ptr<ScriptedDevice> device = std::make_shared<ScriptedDevice>();
    PlatformDeviceReporter::Sources sources;
    int localeCalls = 0;

    Setup()
    {
        device->info
            = {QStringLiteral("Windows 11 Pro"), 22631, QStringLiteral("{4C4C4544-0042}"), QStringLiteral("COUNTER-1"), 8, 16234};
        sources.package = [] { return PackageInfo{QStringLiteral("1.4.2"), QStringLiteral("57")}; };
        // The lambda holds this object's address, so a copied Setup would go on counting in the
        // original.
        sources.locale = [this] {
            ++localeCalls;
            return QStringLiteral("en_IN");
        };
        sources.timeZone = [] { return QStringLiteral("Asia/Kolkata"); };
        sources.device = device;
    }

    // Builds a new reporter for each call, so nothing cached carries over. Changes to the sources
    // must be made before calling it.
    Json collect() { return settle(PlatformDeviceReporter(sources).collect()).value(); }
};

void write(const QDir& root, const QString& path, const QByteArray& text)
{
    QVERIFY(root.mkpath(QFileInfo(root.filePath(path)).path()));
    QFile file(root.filePath(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class DeviceReportTest : public QObject {
    Q_OBJECT

private slots:
    void fullReport();
    void collectedOncePerRun();
    void failingStepsLeaveOnlyTheirKeys();
    void linuxFacts();
    void windowsProductName_data();
    void windowsProductName();
};

void DeviceReportTest::fullReport()
{
    Setup s;
    const Json report = s.collect();
    // Comparing the dumped text pins the order of the keys as well as their values. The locale
    // goes in as en_IN and comes out as en-IN.
    QCOMPARE(report.dump(),
        std::string(R"x({"app_version":"1.4.2","app_build":"57","locale":"en-IN","timezone":"Asia/Kolkata",)x"
                    R"x("model":"Windows 11 Pro","os_version":"Windows 11 Pro (build 22631)",)x"
                    R"x("hardware_id":"{4C4C4544-0042}",)x"
                    R"x("device_info":{"computer_name":"COUNTER-1","cores":8,"ram_mb":16234}})x"));
}

void DeviceReportTest::collectedOncePerRun()
{
    Setup s;
    PlatformDeviceReporter reporter(s.sources);
    Json first = settle(reporter.collect()).value();
    // Changes the caller's result between the two calls. The second result must not show this key,
    // or callers would be sharing one cached object.
    first["refresh_token"] = "caller's own key";
    const Json second = settle(reporter.collect()).value();
    QCOMPARE(s.device->reads, 1);
    QCOMPARE(s.localeCalls, 1);
    QVERIFY(!second.contains("refresh_token"));
    QCOMPARE(second.value("app_version", ""), std::string("1.4.2"));
}

void DeviceReportTest::failingStepsLeaveOnlyTheirKeys()
{
    Setup noZone;
    noZone.sources.timeZone = []() -> QString { throw std::runtime_error("no tz database"); };
    Json report = noZone.collect();
    QVERIFY(!report.contains("timezone"));
    QVERIFY(report.contains("locale") && report.contains("model") && report.contains("device_info"));

    Setup noDevice;
    noDevice.device->fail = true;
    report = noDevice.collect();
    // These four keys come from the one device read, so a single throw drops them together while
    // the time zone stays.
    for (const char* key : {"model", "os_version", "hardware_id", "device_info"}) {
        QVERIFY2(!report.contains(key), key);
    }
    QCOMPARE(report.value("timezone", ""), std::string("Asia/Kolkata"));

    Setup bare;
    // Nothing throws here: an empty string or an unset optional drops just its own key, and ram_mb
    // stays beside the missing cores.
    bare.device->info.machineId.clear();
    bare.device->info.cores.reset();
    bare.sources.package = [] { return PackageInfo{QString(), QStringLiteral("57")}; };
    report = bare.collect();
    QVERIFY(!report.contains("hardware_id"));
    QVERIFY(!report.contains("app_version"));
    QVERIFY(!report["device_info"].contains("cores"));
    QCOMPARE(report["device_info"].value("ram_mb", -1), 16234);

    Setup nothing;
    // With no source set at all, the report is an empty object and not an error.
    nothing.sources = {};
    QVERIFY(nothing.collect() == Json::object());
}

void DeviceReportTest::linuxFacts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    write(root, QStringLiteral("etc/os-release"),
        "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n");
    write(root, QStringLiteral("etc/machine-id"), "0f1e2d3c4b5a69788796a5b4c3d2e1f0\n");
    write(root, QStringLiteral("proc/meminfo"), "MemTotal:       16314664 kB\nMemFree:         1234 kB\n");

    const PcFacts info = LinuxDeviceInfoSource(dir.path()).read();
    QCOMPARE(info.productName, QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    QCOMPARE(info.buildNumber, 12);
    QCOMPARE(info.machineId, QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0"));
    // MemTotal is in kB: 16314664 / 1024 is 15932.3, cut to 15932.
    QCOMPARE(info.ramMb, 15932);
    QVERIFY(info.cores.value_or(0) > 0);
    QVERIFY(!info.computerName.isEmpty());

    QTemporaryDir empty;
    // Missing files give empty or unset fields and zero memory, without an exception.
    const PcFacts none = LinuxDeviceInfoSource(empty.path()).read();
    QVERIFY(none.productName.isEmpty() && none.machineId.isEmpty() && !none.buildNumber);
    QCOMPARE(none.ramMb, 0);
}

void DeviceReportTest::windowsProductName_data()
{
    QTest::addColumn<QString>("registry");
    QTest::addColumn<qint64>("build");
    QTest::addColumn<QString>("name");
    QTest::newRow("windows 11") << "Windows 10 Pro" << qint64(22631) << "Windows 11 Pro";
    // Build 22000 is the boundary: from there on the 10 in the registry's name becomes 11, and the
    // edition after it is kept.
    QTest::newRow("first 11 build") << "Windows 10 Home" << qint64(22000) << "Windows 11 Home";
    QTest::newRow("windows 10") << "Windows 10 Pro" << qint64(19045) << "Windows 10 Pro";
}

void DeviceReportTest::windowsProductName()
{
    QFETCH(QString, registry);
    QFETCH(qint64, build);
    QFETCH(QString, name);
    QCOMPARE(pos::windowsProductName(registry, build), name);
}

POS_TEST_GUILESS_MAIN(DeviceReportTest)
#include "device_report_test.moc"
