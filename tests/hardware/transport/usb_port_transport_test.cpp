/*
 * Tests USB printing on a temporary folder tree, from listing the ports through finding the stored
 * printer again to writing to its node. plugIn() makes a FIFO as the node and, when ids are given,
 * the sysfs entries that LinuxUsbPrinterPorts reads; init() starts each test with empty folders.
 * UsbPortTransport lists the ports, picks one by path or model and writes the bytes to it. A FIFO
 * can be opened for writing without blocking only while it has a reader, so the tests that expect
 * data to flow open the reading end before they send.
 */
#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "hardware/transport/usb_port_transport.h"
#include "platform/linux_usb_printer_ports.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/await.h"
#include "support/fake_clock.h"
#include "support/pending_task.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::failureOf;

namespace {

// QVERIFY returns from the function it stands in, so this helper and plugIn() have to return void.
void writeText(const QString& path, const QString& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The line end imitates sysfs attribute files, so the listing has to strip it from ids and
    // names.
    f.write(text.toUtf8() + '\n');
}

// For the find() tests, where only the path counts; the name is a filler.
UsbPrinterPort port(QString path) { return UsbPrinterPort{std::move(path), QStringLiteral("x")}; }

} // namespace

// A /dev/usb folder of FIFOs standing in for the printer nodes, and a sysfs
// tree whose usbmisc entries link to USB devices with ids and names.
class UsbPortTransportTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The folder of the lpN nodes, and below it the matching sysfs class folder. Both lie inside
    // m_dir and vanish with it.
    QString m_dev;
    QString m_sys;
    std::shared_ptr<LinuxUsbPrinterPorts> m_ports;

    // A printer node lpN; with ids, a USB device in sysfs behind it.
    void plugIn(int n, QString vendor = {}, QString product = {}, QString name = {}, QString maker = {})
    {
        const QString node = m_dev + QStringLiteral("/lp%1").arg(n);
        // A FIFO can be made without root rights, and like a stuck printer it blocks a writer once
        // it is full.
        QCOMPARE(::mkfifo(QFile::encodeName(node).constData(), 0600), 0);
        if (vendor.isEmpty()) {
            return;
        }
        // As in sysfs, the ids belong to the device folder 1-N, while the class entry links to the
        // interface folder 1-N:1.0 inside it. The listing therefore has to go up one level from
        // the link to find them.
        const QString device = m_dir->filePath(QStringLiteral("sys/devices/usb1/1-%1").arg(n));
        QVERIFY(QDir().mkpath(device + QStringLiteral("/1-%1:1.0").arg(n)));
        writeText(device + "/idVendor", vendor);
        writeText(device + "/idProduct", product);
        // Without a name no file is written at all, which is how the tests reach the fallback
        // names.
        if (!name.isEmpty()) {
            writeText(device + "/product", name);
        }
        if (!maker.isEmpty()) {
            writeText(device + "/manufacturer", maker);
        }
        const QString entry = m_sys + QStringLiteral("/lp%1").arg(n);
        QVERIFY(QDir().mkpath(entry));
        QVERIFY(QFile::link(device + QStringLiteral("/1-%1:1.0").arg(n), entry + "/device"));
    }
    QString node(int n) const { return m_dev + QStringLiteral("/lp%1").arg(n); }

private slots:
    void init()
    {
        // init() runs before each test and each data row. Replacing the pointer deletes the
        // previous folder with all its nodes.
        m_dir = std::make_unique<QTemporaryDir>();
        m_dev = m_dir->filePath("dev/usb");
        m_sys = m_dir->filePath("sys/class/usbmisc");
        QVERIFY(QDir().mkpath(m_dev));
        QVERIFY(QDir().mkpath(m_sys));
        m_ports = std::make_shared<LinuxUsbPrinterPorts>(m_dev, m_sys);
    }

    void listsThePortsWithTheirNamesAndIds()
    {
        // Plugged in out of order and with number 10, because sorting by name would put lp10
        // before lp2.
        plugIn(10, "0416", "5011", "TM-T82");
        // Without a product name the maker is used, and without either the text "USB printer". The
        // ids are written here in capitals, yet the path holds them in small letters and the shown
        // name in capitals.
        plugIn(0, "0FE6", "811E", {}, "Rongta");
        plugIn(1, "0483", "5743");
        plugIn(2);
        const std::vector<UsbPrinterPort> listed = m_ports->list();
        QCOMPARE(listed.size(), std::size_t(4));
        // Numbered order, not name order.
        QCOMPARE(listed[0], (UsbPrinterPort{node(0) + "#vid_0fe6&pid_811e", "Rongta, VID_0FE6 PID_811E"}));
        QCOMPARE(listed[1], (UsbPrinterPort{node(1) + "#vid_0483&pid_5743", "USB printer, VID_0483 PID_5743"}));
        QCOMPARE(listed[2], (UsbPrinterPort{node(2), "USB printer"}));
        QCOMPARE(listed[3], (UsbPrinterPort{node(10) + "#vid_0416&pid_5011", "TM-T82, VID_0416 PID_5011"}));
        // The model is the part of the path after the #. A port without ids has no such part, so
        // its whole path serves as the model.
        QCOMPARE(listed[3].model(), QStringLiteral("vid_0416&pid_5011"));
        QCOMPARE(listed[2].model(), node(2));
        QVERIFY(UsbPrinterPort::isPath(QStringLiteral("/dev/usb/lp0#vid_0416&pid_5011")));
        QVERIFY(!UsbPrinterPort::isPath(QStringLiteral("POS-80")));
    }

    void noUsbFolderMeansNoPrinters()
    {
        // A missing folder gives an empty list and no error. A folder path that cannot be opened
        // as a directory is an error, see the "cannot list" row of failures_data().
        LinuxUsbPrinterPorts none(m_dir->filePath("nothing"), m_sys);
        QVERIFY(none.list().empty());
    }

    void findsTheStoredPrinter_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("found"); // index in the list, -1 for none

        const QString a = QStringLiteral("/dev/usb/lp0#vid_0416&pid_5011");
        QTest::newRow("same path") << a << 1;
        QTest::newRow("other letter case") << QStringLiteral("/DEV/usb/LP0#VID_0416&PID_5011") << 1;
        // lp7 is not in the list, but lp0 and lp3 both have the model; the earlier entry wins, at
        // index 1.
        QTest::newRow("moved socket, first of the model") << QStringLiteral("/dev/usb/lp7#vid_0416&pid_5011") << 1;
        // Only the ids between the # signs can match here, as the rest of the path has no
        // counterpart in the list.
        QTest::newRow("windows path of the model") << QStringLiteral("\\\\?\\usb#vid_0416&pid_5011#5&1a2b#{28d78fad}") << 1;
        // Without ids only the exact path can match, here the last entry. In the next row lp9 is
        // not listed and there is no model to fall back on.
        QTest::newRow("path without ids") << QStringLiteral("/dev/usb/lp2") << 3;
        QTest::newRow("gone, without ids") << QStringLiteral("/dev/usb/lp9") << -1;
        // lp0 is in the list, but with other ids: the same node is not enough when a different
        // model sits on it.
        QTest::newRow("other model") << QStringLiteral("/dev/usb/lp0#vid_1234&pid_0001") << -1;
    }
    void findsTheStoredPrinter()
    {
        QFETCH(QString, stored);
        QFETCH(int, found);
        const std::vector<UsbPrinterPort> listed{port("/dev/usb/lp1#vid_0fe6&pid_811e"), port("/dev/usb/lp0#vid_0416&pid_5011"),
            port("/dev/usb/lp3#vid_0416&pid_5011"), port("/dev/usb/lp2")};
        const std::optional<UsbPrinterPort> p = UsbPortTransport::find(listed, stored);
        // The -1 of the table means that nothing may be found; otherwise the index below is valid.
        QCOMPARE(p.has_value(), found >= 0);
        if (p) {
            QCOMPARE(p->path, listed[std::size_t(found)].path);
        }
    }

    void writesTheExactBytesToTheNodeFoundAgain()
    {
        plugIn(1, "0416", "5011", "TM-T82");
        // Stored when the printer sat on lp4; now it is lp1.
        UsbPortTransport transport(" " + node(4) + "#vid_0416&pid_5011 ", m_ports);
        // Opening the reading end with O_NONBLOCK succeeds at once, even with no writer yet. It
        // has to come before the send, which needs a reader on the node.
        const int reader = ::open(QFile::encodeName(node(1)).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        // The length is given because the data holds NUL bytes, the first of them in third place.
        QByteArray bytes("\x1b@\x00\xff\x1b\x70\x00\x19\xfa", 9);
        // Together 4009 bytes, which fit into a FIFO's default 64 KiB on Linux, so the send can
        // end before anything is read.
        bytes += QByteArray(4000, 'z');
        QVERIFY(await(transport.reachable()));
        await(transport.send(bytes));
        // Ten bytes of spare room, so that surplus data would raise n above the expected size
        // instead of being cut off.
        QByteArray got(bytes.size() + 10, '\0');
        const ssize_t n = ::read(reader, got.data(), size_t(got.size()));
        ::close(reader);
        QCOMPARE(qsizetype(n), bytes.size());
        got.truncate(n);
        QVERIFY(got == bytes);
    }

    // A printer that stops taking data blocks the write in the driver (here
    // a node nobody reads): the print fails at the write limit, and the write
    // ends by itself once the printer takes data again.
    void aPrinterThatStopsTakingDataFailsAtTheWriteLimit()
    {
        plugIn(0, "0416", "5011", "TM-T82");
        const int reader = ::open(QFile::encodeName(node(0)).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        pos::test::FakeClock clock;
        UsbPortTransport transport(node(0) + "#vid_0416&pid_5011", m_ports, UsbPortTransport::Limits{}, clock);
        // 1 MiB is far more than the default 64 KiB a FIFO holds, so the write gets stuck part of
        // the way through.
        const QByteArray bytes(1024 * 1024, 'x');
        pos::test::PendingTask<void> sending(transport.send(bytes));
        // FIONREAD tells how many bytes wait in the FIFO without taking them out. The -1 for a
        // failed call keeps the check below from passing.
        const auto queued = [reader] {
            int n = 0;
            return ::ioctl(reader, FIONREAD, &n) == 0 ? n : -1;
        };
        // Data in the FIFO proves that the write has begun, so the clock steps that follow count
        // towards its limit.
        POS_TRY_VERIFY(queued() > 0);
        clock.advanceMs(19999);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!sending.finished());
        clock.advanceMs(1);
        // Kept and checked only after the drain: a failing check returns from the test, which
        // would leave the writer blocked and the reader open.
        const bool ended = sending.wait(pos::test::kWaitMs);
        qint64 drained = 0;
        QByteArray chunk(64 * 1024, '\0');
        // Each poll empties the FIFO until the non-blocking read has nothing more to give. The
        // total must reach all 1048576 bytes, which shows that the write goes on to its end after
        // the caller was told it had failed.
        const auto drain = [&] {
            for (ssize_t n; (n = ::read(reader, chunk.data(), size_t(chunk.size()))) > 0;)
                drained += n;
            return drained == bytes.size();
        };
        POS_TRY_VERIFY(drain());
        ::close(reader);
        QVERIFY(ended);
        const auto e = sending.failure<PrintFailedException>();
        QVERIFY(e);
        QCOMPARE(e->message(),
            QStringLiteral("The USB receipt printer did not take the bill. Switch it off and on, and check the paper."));
        QCOMPARE(e->detail(), "Writing 1048576 bytes to " + node(0) + "#vid_0416&pid_5011: No answer within 20000 ms");
    }

    void failures_data()
    {
        QTest::addColumn<QString>("stored");
        // Set to make the listing itself fail: the node folder is then a path that is not a
        // directory.
        QTest::addColumn<bool>("devRootIsAFile");
        QTest::addColumn<bool>("noPrinter");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail"); // %1 is the folder of the nodes

        // The detail names what was searched for: the model when the stored path has ids, as here,
        // and the whole path when it has none, as in the next row.
        QTest::newRow("model not plugged in") << "/dev/usb/lp0#vid_1234&pid_0001" << false << true
                                              << "The USB receipt printer is not plugged in or is switched off."
                                              << "No USB printer with path or model vid_1234&pid_0001.";
        QTest::newRow("path without ids gone")
            << "/dev/usb/lp5" << false << true << "The USB receipt printer is not plugged in or is switched off."
            << "No USB printer with path or model /dev/usb/lp5.";
        QTest::newRow("cannot list") << "/dev/usb/lp0#vid_0416&pid_5011" << true << true
                                     << "The till could not look for USB printers."
                                     << "Listing USB printers (sysfs): opendir failed (Linux error 20: Not a directory)";
        // The port is listed and its ids match, so the printer counts as reachable. No test code
        // holds the reading end, so opening the FIFO for writing fails with ENXIO, error 6.
        QTest::newRow("nobody behind the node")
            << "/dev/usb/lp0#vid_0416&pid_5011" << false << false
            << "The USB receipt printer did not take the bill. Switch it off and on, and check the paper."
            << "Writing 3 bytes to %1/lp0#vid_0416&pid_5011: open failed (Linux error 6: No such device or address)";
    }
    void failures()
    {
        QFETCH(QString, stored);
        QFETCH(bool, devRootIsAFile);
        QFETCH(bool, noPrinter);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        plugIn(0, "0416", "5011", "TM-T82");
        auto ports = m_ports;
        if (devRootIsAFile) {
            // node(0) is the FIFO that plugIn() just made, so opendir() on it fails with ENOTDIR,
            // error 20.
            ports = std::make_shared<LinuxUsbPrinterPorts>(node(0), m_sys);
        }
        UsbPortTransport transport(stored, ports);
        // reachable() has to agree with the kind of failure: false where the send raises
        // NoPrinterException, true where only the write fails.
        QVERIFY(noPrinter ? !await(transport.reachable()) : await(transport.reachable()));
        try {
            await(transport.send("abc"));
            QFAIL("sent");
        } catch (const NoPrinterException& e) {
            QVERIFY(noPrinter);
            QCOMPARE(e.message(), message);
            QCOMPARE(e.detail(), detail);
        } catch (const PrintFailedException& e) {
            QVERIFY(!noPrinter);
            QCOMPARE(e.message(), message);
            // Only the write failure's detail contains %1, because the temporary folder is not
            // known when the table is built.
            QCOMPARE(e.detail(), detail.arg(m_dev));
        }
    }
};

POS_TEST_GUILESS_MAIN(UsbPortTransportTest)
#include "usb_port_transport_test.moc"
