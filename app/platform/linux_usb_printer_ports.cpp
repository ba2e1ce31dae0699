/*
 * Finds USB printers by scanning the device folder for lpN nodes and pairing each with its sysfs
 * entry, then writes raw bytes to a chosen node. list() builds a path that may end in "#" and the
 * ids; write() goes through devicePath(), which cuts that part off before opening. No descriptor
 * is kept between calls. A folder that cannot be opened, or a node that cannot be opened or
 * written, is reported as a PlatformCallException carrying the errno.
 */
#include "platform/linux_usb_printer_ports.h"

#include "platform/platform_call_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace pos {

namespace {

PlatformCallException osFailure(const char* function, int error)
{
    return PlatformCallException(
        QString::fromLatin1(function), QStringLiteral("Linux"), error, QString::fromLocal8Bit(std::strerror(error)));
}

// An attribute that cannot be opened reads as empty, so list() falls back to another text instead
// of failing. The trim drops the newline that ends a sysfs value.
QString readAttribute(const QString& dir, const QString& name)
{
    QFile f(dir + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(f.read(4096)).trimmed();
}

bool isHex4(const QString& s)
{
    // Keeps incomplete ids out of the path: "04b8" passes, "4b8" and an empty string do not.
    static const QRegularExpression re(QStringLiteral("^[0-9a-fA-F]{4}$"));
    return re.match(s).hasMatch();
}

} // namespace

LinuxUsbPrinterPorts::LinuxUsbPrinterPorts(QString devRoot, QString sysRoot) :
    m_devRoot(std::move(devRoot)), m_sysRoot(std::move(sysRoot))
{
}

std::vector<UsbPrinterPort> LinuxUsbPrinterPorts::list() const
{
    // No folder means no printer-class device has been plugged in since start.
    DIR* dir = ::opendir(QFile::encodeName(m_devRoot).constData());
    if (!dir) {
        if (errno == ENOENT) {
            return {};
        }
        throw osFailure("opendir", errno);
    }
    std::vector<int> numbers;
    static const QRegularExpression lp(QStringLiteral("^lp([0-9]+)$"));
    while (const dirent* e = ::readdir(dir)) {
        // The whole name must match: "lp0" gives 0, while "lp0x" is passed over.
        const QRegularExpressionMatch m = lp.match(QFile::decodeName(e->d_name));
        if (m.hasMatch()) {
            numbers.push_back(m.captured(1).toInt());
        }
    }
    ::closedir(dir);
    // readdir promises no order. Sorting the numbers puts lp2 before lp10, which sorting the names
    // would not.
    std::sort(numbers.begin(), numbers.end());

    std::vector<UsbPrinterPort> ports;
    for (int n : numbers) {
        const QString node = QStringLiteral("lp%1").arg(n);
        // sysfs: usbmisc/lpN/device is the USB interface; its parent is the
        // device, which holds the ids and the names.
        const QString iface = QFileInfo(m_sysRoot + QLatin1Char('/') + node + QStringLiteral("/device")).canonicalFilePath();
        QString vendor, product, name;
        if (!iface.isEmpty()) {
            // The canonical path has its symlinks resolved, so dropping the last component leads
            // from the interface to its real parent. It is empty when the sysfs entry does not
            // exist, and the port is then listed without ids.
            const QString device = QFileInfo(iface).path();
            vendor = readAttribute(device, QStringLiteral("idVendor")).toLower();
            product = readAttribute(device, QStringLiteral("idProduct")).toLower();
            name = readAttribute(device, QStringLiteral("product"));
            if (name.isEmpty()) {
                name = readAttribute(device, QStringLiteral("manufacturer"));
            }
        }
        UsbPrinterPort port;
        port.path = m_devRoot + QLatin1Char('/') + node;
        port.description = name.isEmpty() ? QStringLiteral("USB printer") : name;
        // Both ids or neither: 04b8 and 0202 turn /dev/usb/lp0 into /dev/usb/lp0#vid_04b8&pid_0202
        // and add ", VID_04B8 PID_0202" to the description. The ids are in lower case to match
        // what usbModel() returns.
        if (isHex4(vendor) && isHex4(product)) {
            const QString pair = QStringLiteral("vid_%1&pid_%2").arg(vendor, product);
            port.path += QLatin1Char('#') + pair;
            port.description += QStringLiteral(", ") + pair.toUpper().replace(QLatin1Char('&'), QLatin1Char(' '));
        }
        ports.push_back(port);
    }
    return ports;
}

void LinuxUsbPrinterPorts::write(const UsbPrinterPort& port, const QByteArray& bytes) const
{
    // Opened without blocking, so a node with nobody behind it fails at once
    // instead of hanging the worker; the writes themselves then block.
    const int fd = ::open(QFile::encodeName(port.devicePath()).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw osFailure("open", errno);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    qsizetype done = 0;
    // A write may take fewer bytes than offered: of 5000 bytes with 4096 taken, the next round
    // offers the last 904. An interrupted call is repeated from the same place.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A return of zero sets no errno, so EIO is reported for it. The code is saved before
            // close can overwrite it.
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            throw osFailure("write", error);
        }
        done += n;
    }
    // On Linux the descriptor is released even when close reports EINTR, so that result is not a
    // failure.
    if (::close(fd) != 0 && errno != EINTR) {
        throw osFailure("close", errno);
    }
}

} // namespace pos
