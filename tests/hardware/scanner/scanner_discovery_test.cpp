/*
 * Follows a keyboard list from its raw text to the status of the scanner search. Windows answers
 * and the kernel's input device list both reach the finder as JSON, so the same rules name, merge
 * and judge the devices; a listing that throws or gives unreadable text becomes a failed status,
 * not an exception. Further tests run real shell commands through runProgram, with a fake clock
 * deciding when their time is up, and read Caps Lock from a made-up LED directory. The process
 * tests need sh and a Linux /proc.
 */
#include "hardware/scanner/keyboard_listing.h"
#include "hardware/scanner/program_run.h"
#include "hardware/scanner/scanner_finder.h"
#include "hardware/scanner/windows_keyboards.h"
#include "platform/keyboard_state.h"
#include "platform/linux_input_devices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;

// Lets the device list be a test data column. The macro has to stand outside any namespace and
// before the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(std::vector<pos::ScannerDevice>)

namespace {

ScannerDevice dev(const char* id, const char* name, const char* connection, bool scanner)
{
    return ScannerDevice{QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(connection), scanner};
}

// Writes one line per device, so a failed comparison shows readable text. The order of the devices
// counts in the comparison.
QString describe(const std::vector<ScannerDevice>& devices)
{
    QStringList out;
    for (const auto& d : devices) {
        // One arg() call fills all four places in a single pass, so a percent sign in a device
        // name is not taken for a placeholder.
        out << QStringLiteral("%1|%2|%3|%4").arg(d.id, d.name, d.connection, d.isScanner ? "scanner" : "keyboard");
    }
    return out.join(QLatin1Char('\n'));
}

// A listing that answers with set text or fails.
class ScriptedListing final : public KeyboardListing {
public:
    // While this is empty, list() fails with the text in failure.
    std::optional<QString> answer;
    QString failure;
    QCoro::Task<QString> list() override
    {
        // list() is a coroutine, so the exception is kept in the task and comes out when the task
        // is awaited.
        if (!answer) {
            throw std::runtime_error(failure.toStdString());
        }
        QString out = *answer;
        co_return out;
    }
    // The finder puts this in front of the error; failedSearchesBecomeAStatus looks for it there.
    QString errorPrefix() const override { return QStringLiteral("Asking the test for keyboards: "); }
};

// Still running (a zombie has ended; only its parent has not looked yet).
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process that is gone has no stat file.
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray text = stat.readAll();
    // The program name stands in parentheses and may itself hold spaces or a ')', so the last one
    // is taken.
    const qsizetype close = text.lastIndexOf(')');
    // The state letter follows the parenthesis and one space: in "123 (sh) S 1" the ')' is at 7
    // and the S at 9. Z is a zombie and X is dead.
    return close > 0 && text.size() > close + 2 && text.at(close + 2) != 'Z' && text.at(close + 2) != 'X';
}

// A recorded /proc/bus/input/devices: the built-in keyboard, the power
// button, a two-interface USB scanner, a wireless receiver with its mouse
// and consumer-control parts, a Bluetooth keyboard and a USB mouse.
const char* recordedInputDevices = R"(I: Bus=0011 Vendor=0001 Product=0001 Version=ab41
N: Name="AT Translated Set 2 keyboard"
P: Phys=isa0060/serio0/input0
S: Sysfs=/devices/platform/i8042/serio0/input/input3
U: Uniq=
H: Handlers=sysrq kbd leds event3
B: EV=120013

I: Bus=0019 Vendor=0000 Product=0001 Version=0000
N: Name="Power Button"
P: Phys=PNP0C0C/button/input0
S: Sysfs=/devices/LNXSYSTM:00/input/input0
U: Uniq=
H: Handlers=kbd event0
B: EV=3

I: Bus=0003 Vendor=0c2e Product=0b61 Version=0111
N: Name="Honeywell Imaging & Mobility 1900"
P: Phys=usb-0000:00:14.0-2/input0
S: Sysfs=/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:0C2E:0B61.0004/input/input12
U: Uniq=
H: Handlers=sysrq kbd leds event5
B: EV=120013

I: Bus=0003 Vendor=0c2e Product=0b61 Version=0111
N: Name="Honeywell Imaging & Mobility 1900"
P: Phys=usb-0000:00:14.0-2/input1
S: Sysfs=/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1/0003:0C2E:0B61.0005/input/input13
U: Uniq=
H: Handlers=sysrq kbd event6
B: EV=13

I: Bus=0003 Vendor=046d Product=c534 Version=0111
N: Name="Logitech USB Receiver"
P: Phys=usb-0000:00:14.0-3/input0
S: Sysfs=/devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/0003:046D:C534.0006/input/input14
U: Uniq=
H: Handlers=sysrq kbd leds event7
B: EV=120013

I: Bus=0003 Vendor=046d Product=c534 Version=0111
N: Name="Logitech USB Receiver Mouse"
P: Phys=usb-0000:00:14.0-3/input1
S: Sysfs=/devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.1/0003:046D:C534.0007/input/input15
U: Uniq=
H: Handlers=kbd mouse0 event8
B: EV=17

I: Bus=0003 Vendor=046d Product=c534 Version=0111
N: Name="Logitech USB Receiver Consumer Control"
P: Phys=usb-0000:00:14.0-3/input1
S: Sysfs=/devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.1/0003:046D:C534.0007/input/input16
U: Uniq=
H: Handlers=kbd event9
B: EV=1f

I: Bus=0005 Vendor=046d Product=b342 Version=0004
N: Name="Keyboard K380"
P: Phys=3c:58:c2:00:11:22
S: Sysfs=/devices/virtual/misc/uhid/0005:046D:B342.0008/input/input17
U: Uniq=e8:d1:16:00:aa:bb
H: Handlers=sysrq kbd leds event10
B: EV=12001f

I: Bus=0003 Vendor=1bcf Product=0005 Version=0014
N: Name="USB Optical Mouse"
P: Phys=usb-0000:00:14.0-4/input0
S: Sysfs=/devices/pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.0/0003:1BCF:0005.0009/input/input18
U: Uniq=
H: Handlers=mouse1 event11
B: EV=17
)";

} // namespace

class ScannerDiscoveryTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<std::vector<ScannerDevice>>("devices");

        // Blank output means no keyboards, not an error; the PowerShell script prints nothing in
        // that case.
        QTest::newRow("nothing") << "  \r\n " << std::vector<ScannerDevice>{};
        // ConvertTo-Json writes a single device as a bare object, so the parser has to take one
        // without the array. The interface part MI_00 is left out of the id.
        QTest::newRow("one object") << R"({"name":"HID Keyboard Device","desc":"HID Keyboard Device","id":"HID\\VID_0C2E&PID_0B61&MI_00\\7&1A2B"})"
                                    << std::vector{dev("win:0c2e:0b61", "HID Keyboard Device", "USB", true)};
        // Both 1A86 entries become one device, named by the first, with its trailing space
        // trimmed. The entry without a vendor id, the mouse, consumer control and touchpad entries
        // and the values that are not objects are dropped. A blank desc falls back to name, and
        // with neither the device is called "Keyboard".
        QTest::newRow("array: keyword, composite twice, built-in, skipped kinds")
            << R"([{"name":"HID Keyboard Device","desc":"Barcode Reader ","id":"HID\\VID_1A86&PID_E026\\1"},
                  {"name":"HID Keyboard Device","desc":"Other interface","id":"HID\\VID_1A86&PID_E026&MI_01\\2"},
                  {"name":"Standard PS/2 Keyboard","desc":null,"id":"ACPI\\PNP0303\\4&1D4"},
                  {"name":"HID Keyboard Device","desc":"USB Receiver Mouse","id":"HID\\VID_046D&PID_C52B&MI_01\\3"},
                  {"name":"HID Keyboard Device","desc":"HID-compliant consumer control","id":"HID\\VID_046D&PID_C52C\\3"},
                  {"name":"Touchpad","desc":"  ","id":"HID\\VID_06CB&PID_CE26\\5"},
                  {"name":"Dell KB216","desc":"   ","id":"hid\\vid_413c&pid_2113\\6"},
                  "junk", 42,
                  {"desc":null,"id":"USB\\VID_05E0&PID_1200\\7"}])"
            << std::vector{dev("win:1a86:e026", "Barcode Reader", "USB", true), dev("win:413c:2113", "Dell KB216", "USB", false),
                   dev("win:05e0:1200", "Keyboard", "USB", true)};
        // The vendor keeps all eight digits in the id, and this form of hardware id is reported as
        // Bluetooth.
        QTest::newRow("Bluetooth with an eight-digit vendor")
            << R"([{"name":"Bluetooth Keyboard","desc":"Keyboard K380","id":"HID\\{00001124-0000-1000-8000-00805F9B34FB}_VID&0002046D_PID&B342&COL01\\9"}])"
            << std::vector{dev("win:0002046d:b342", "Keyboard K380", "Bluetooth", false)};
        // The name "7" says nothing about scanners, so the vendor id decides here.
        QTest::newRow("non-text fields are taken as text")
            << R"({"name":7,"desc":null,"id":"HID\\VID_0536&PID_02E1\\1"})" << std::vector{dev("win:0536:02e1", "7", "USB", true)};
    }
    void parse()
    {
        QFETCH(QString, output);
        QFETCH(std::vector<ScannerDevice>, devices);
        QCOMPARE(describe(parseWindowsKeyboards(output)), describe(devices));
    }

    void junkIsAnError()
    {
        // An error message in place of JSON has to throw, or it would look like a till with no
        // keyboards.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, parseWindowsKeyboards(QStringLiteral("Get-PnpDevice : not found")));
        // Output that was cut off is an error too; no part of it is used.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, parseWindowsKeyboards(QStringLiteral("[{\"id\":")));
        // A lone value is one entry that is not an object.
        QVERIFY(parseWindowsKeyboards(QStringLiteral("\"text\"")).empty());
    }

    void looksLikeScanner_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("vendor");
        QTest::addColumn<bool>("scanner");
        QTest::newRow("maker's vendor id") << "HID Keyboard Device" << 0x1EABu << true;
        QTest::newRow("keyword, any case") << "NETUM Wireless" << 0x1234u << true;
        QTest::newRow("plain keyboard") << "Dell KB216" << 0x413Cu << false;
        QTest::newRow("eight-digit id is not a maker's") << "Keyboard K380" << 0x0002046Du << false;
    }
    void looksLikeScanner()
    {
        QFETCH(QString, name);
        QFETCH(uint, vendor);
        QFETCH(bool, scanner);
        // Without pos:: the name would mean this slot, which hides the function and takes no
        // arguments.
        QCOMPARE(pos::looksLikeScanner(name, vendor), scanner);
    }

    void activePrefersThePickedDevice()
    {
        const ScannerStatus status = ScannerStatus::listed({dev("win:413c:2113", "Dell KB216", "USB", false),
            dev("win:0c2e:0b61", "Honeywell", "USB", true), dev("win:05e0:1200", "Symbol", "USB", true)});
        // The picked device wins even though it does not look like a scanner and two others do.
        QCOMPARE(status.active(QStringLiteral("win:413c:2113"))->id, QStringLiteral("win:413c:2113"));
        // With nothing picked, the first device in the list that looks like a scanner is taken.
        QCOMPARE(status.active(std::nullopt)->id, QStringLiteral("win:0c2e:0b61"));
        // A picked device that is not plugged in falls back in the same way.
        QCOMPARE(status.active(QStringLiteral("win:dead:beef"))->id, QStringLiteral("win:0c2e:0b61"));
        const ScannerStatus keyboards = ScannerStatus::listed({dev("win:413c:2113", "Dell KB216", "USB", false)});
        // A plain keyboard is never used as a fallback; it has to be picked.
        QVERIFY(!keyboards.active(QStringLiteral("win:dead:beef")));
    }

    void facts_data()
    {
        // An index into the statuses array in facts(), so rows and array have to keep the same
        // order.
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QString>("facts");
        // A null QString stands for nothing picked; facts() turns it into an empty optional.
        QTest::newRow("none listed") << 0 << QString() << "Picked in Settings: none\nKeyboard-type devices plugged in: none";
        // The remark about looking like a scanner is added for the Honeywell alone.
        QTest::newRow("two listed")
            << 1 << "win:413c:2113"
            << "Picked in Settings: win:413c:2113\nKeyboard-type devices plugged in: Dell KB216 (USB, win:413c:2113); "
               "Honeywell (Bluetooth, win:0c2e:0b61, looks like a scanner)";
        QTest::newRow("failed") << 2 << QString()
                                << "Picked in Settings: none\nAsking Linux for keyboards: cannot read /proc/bus/input/devices";
        QTest::newRow("cannot list") << 3 << QString() << "Picked in Settings: none\nThis kind of device cannot list scanners.";
    }
    void facts()
    {
        QFETCH(int, shape);
        QFETCH(QString, preferred);
        QFETCH(QString, facts);
        const ScannerStatus statuses[] = {ScannerStatus::listed({}),
            ScannerStatus::listed(
                {dev("win:413c:2113", "Dell KB216", "USB", false), dev("win:0c2e:0b61", "Honeywell", "Bluetooth", true)}),
            ScannerStatus::failed(QStringLiteral("Asking Linux for keyboards: cannot read /proc/bus/input/devices")),
            ScannerStatus::unsupported()};
        // Tests for null and not for empty, so an empty but non-null string would still count as a
        // pick.
        QCOMPARE(scannerFacts(statuses[shape], preferred.isNull() ? std::nullopt : std::optional(preferred)), facts);
    }

    void linuxInputDevicesAreJudgedLikeAnyListing()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("devices")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(recordedInputDevices);
        // Puts the buffered text on disk before the finder opens the same file by name.
        file.close();

        ListingScannerFinder finder(std::make_shared<LinuxKeyboardListing>(file.fileName()));
        const ScannerStatus status = await(finder.status());
        QVERIFY(status.ok);
        // Nine recorded entries leave three devices. The two Honeywell interfaces merge, as do the
        // receiver's parts, and the built-in keyboard, power button and plain mouse drop out. Ids
        // keep the "win:" prefix here too, so a device is written the same way on both systems.
        QCOMPARE(describe(status.devices), describe({dev("win:0c2e:0b61", "Honeywell Imaging & Mobility 1900", "USB", true),
                                               dev("win:046d:c534", "Logitech USB Receiver", "USB", false),
                                               dev("win:046d:b342", "Keyboard K380", "Bluetooth", false)}));
        // Empty input still gives valid JSON, so the finder sees an empty list and not a parse
        // error.
        QVERIFY(keyboardsFromInputDevices(QString()) == QStringLiteral("[]"));
    }

    void failedSearchesBecomeAStatus_data()
    {
        // Chooses the listing in failedSearchesBecomeAStatus: 0 and 1 are scripted, 2 reads a
        // missing file, 3 starts PowerShell.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("errorStart");
        QTest::newRow("listing fails") << 0 << "Asking the test for keyboards: no keyboards today";
        QTest::newRow("answer is not JSON") << 1 << "Asking the test for keyboards: the answer is not valid JSON";
        QTest::newRow("kernel list unreadable") << 2 << "Asking Linux for keyboards: cannot read /nonexistent/devices";
        // This row needs a machine on which powershell cannot be started.
        QTest::newRow("PowerShell missing") << 3 << "Asking Windows (PowerShell) for keyboards: powershell did not start";
    }
    void failedSearchesBecomeAStatus()
    {
        QFETCH(int, kind);
        QFETCH(QString, errorStart);
        test::FakeClock clock;
        std::shared_ptr<KeyboardListing> listing;
        if (kind < 2) {
            auto scripted = std::make_shared<ScriptedListing>();
            scripted->failure = QStringLiteral("no keyboards today");
            // Kind 0 leaves answer empty, so list() throws. Kind 1 lists without trouble and fails
            // afterwards, when its text is parsed.
            if (kind == 1) {
                scripted->answer = QStringLiteral("Access denied");
            }
            listing = scripted;
        } else if (kind == 2) {
            listing = std::make_shared<LinuxKeyboardListing>(QStringLiteral("/nonexistent/devices"));
        } else {
            listing = std::make_shared<PowerShellKeyboardListing>(clock);
        }
        ListingScannerFinder finder(listing);
        const ScannerStatus status = await(finder.status());
        QVERIFY(!status.ok);
        QVERIFY(status.devices.empty());
        // Compares the start alone, as more detail may follow it. The error is tested first, so a
        // status without one fails the check instead of being dereferenced.
        QVERIFY2(status.error && status.error->startsWith(errorStart), qPrintable(status.error.value_or("(none)")));
    }

    void powerShellScriptIsSevenLines()
    {
        const QStringList lines = PowerShellKeyboardListing::script().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 8); // seven lines, each ended by a line feed
        QVERIFY(lines.last().isEmpty());
        // With no keyboards the script ends without output, which the parser reads as an empty
        // list.
        QCOMPARE(lines[1], QStringLiteral("if ($kb.Count -eq 0) { return }"));
        QVERIFY(lines[4].startsWith(QStringLiteral("  ForEach-Object")));
        QCOMPARE(lines[6], QStringLiteral("  ConvertTo-Json -Compress"));
    }

    void programOutputAndFailure()
    {
        test::FakeClock clock;
        // Counted on the fake clock, which this test never moves, so the limit cannot run out
        // however slow the machine is.
        const auto limit = std::chrono::milliseconds(25'000);
        QCOMPARE(await(runProgram("sh", {"-c", "printf '[]'"}, clock, limit)), QStringLiteral("[]"));
        try {
            // The exit code and the error output both have to reach the message, without the line
            // feed that echo adds.
            await(runProgram("sh", {"-c", "echo 'Get-PnpDevice failed' >&2; exit 3"}, clock, limit));
            // Reached when nothing was thrown; without it a run that wrongly succeeds would pass.
            QFAIL("a failing program must throw");
        } catch (const ProgramRunException& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("sh failed (exit code 3): Get-PnpDevice failed"));
        }
    }

    // A listing that hangs is ended at its limit with everything it started,
    // so repeated Retries leave no processes behind.
    void hungListingIsEndedWithItsChildren()
    {
        QTemporaryDir dir;
        const QString pids = dir.filePath(QStringLiteral("pids"));
        test::FakeClock clock;
        // The shell starts a sleep, notes its own process id and that of the sleep, then waits, so
        // both would outlast the limit. The ids go to a temporary file that is then renamed, so
        // the final name never shows a half-written file. The task is not awaited yet, as the
        // clock has to be moved while it runs.
        QCoro::Task<QString> run = runProgram(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $$ $! > '%1.tmp'; mv '%1.tmp' '%1'; wait").arg(pids)}, clock,
            std::chrono::milliseconds(2000));
        // Until the file is there, the shell may not have started its child, and there would be
        // nothing to check.
        POS_TRY_VERIFY(QFile::exists(pids));
        QFile file(pids);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> ids = file.readAll().trimmed().split(' ');
        QCOMPARE(ids.size(), 2);
        const qint64 shell = ids[0].toLongLong();
        const qint64 child = ids[1].toLongLong();
        QVERIFY(running(shell));
        QVERIFY(running(child));

        // One millisecond short of the 2000 ms limit, so nothing may have been ended yet.
        clock.advanceMs(1999);
        QVERIFY(running(child));
        clock.advanceMs(1);
        try {
            // A task can be moved but not copied. The timeout is rethrown here.
            await(std::move(run));
            QFAIL("a hung listing must fail");
        } catch (const ProgramRunException& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("sh did not answer within 2 seconds"));
        }
        // Ending the shell alone would leave the sleep running, so the child is checked by itself.
        // Both checks wait, since a process may take a moment to end.
        POS_TRY_VERIFY(!running(child));
        POS_TRY_VERIFY(!running(shell));
    }

    void capsLockFromTheKeyboardLeds()
    {
        QTemporaryDir dir;
        QDir root(dir.path());
        // Imitates the kernel's layout: one directory per LED, named after its input device, with
        // the value in a brightness file.
        const auto led = [&root](const QString& name, const char* value) {
            root.mkpath(name);
            QFile f(root.filePath(name + QStringLiteral("/brightness")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(value);
        };
        // Made before any LED exists, so the later checks pass only if the directory is read again
        // at each call.
        SysfsKeyboardState state(dir.path());
        // A machine without keyboard LEDs counts as Caps Lock off.
        QVERIFY(!state.capsLock());
        led(QStringLiteral("input3::capslock"), "0\n");
        // A lit Num Lock must not be mistaken for Caps Lock.
        led(QStringLiteral("input3::numlock"), "1\n");
        QVERIFY(!state.capsLock());
        led(QStringLiteral("input12::capslock"), "1\n");
        // One lit Caps Lock LED is enough: input3 still reads 0 while input12 reads 1.
        QVERIFY(state.capsLock());
    }
};

POS_TEST_GUILESS_MAIN(ScannerDiscoveryTest)
#include "scanner_discovery_test.moc"
