/*
 * Collects a Linux PC's facts in one pass over a few small text files, with the host name and core
 * count taken from Qt instead. Files are looked up under the root folder, and a missing one leaves
 * its fact empty, unset or 0 rather than failing the read.
 */
#include "platform/linux_device_info_source.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

namespace pos {

namespace {

// A file that cannot be opened reads the same as an empty one, which is what the os-release
// fallback in read() tests for.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// One KEY=value line of os-release, quotes removed.
QString osReleaseValue(const QString& text, const QString& key)
{
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The "=" is part of the match, so looking for NAME does not stop at a line such as
        // NAME_EXTRA=x. The first matching line wins.
        if (!line.startsWith(key + QLatin1Char('='))) {
            continue;
        }
        QString value = line.mid(key.size() + 1).trimmed();
        // Quotes go only as a matching pair: "Debian" in double quotes loses both, while a lone
        // quote stays. The size check keeps a single quote character from pairing with itself.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
        }
        return value;
    }
    return {};
}

} // namespace

LinuxDeviceInfoSource::LinuxDeviceInfoSource(QString root) : m_root(std::move(root)) { }

PcFacts LinuxDeviceInfoSource::read() const
{
    const QDir root(m_root);
    PcFacts info;

    QString release = readText(root.filePath(QStringLiteral("etc/os-release")));
    if (release.isEmpty()) {
        release = readText(root.filePath(QStringLiteral("usr/lib/os-release")));
    }
    info.productName = osReleaseValue(release, QStringLiteral("PRETTY_NAME"));
    if (info.productName.isEmpty()) {
        info.productName = osReleaseValue(release, QStringLiteral("NAME"));
    }
    // The release's major number stands in for the Windows build.
    const auto major = QRegularExpression(QStringLiteral("^\\d+")).match(osReleaseValue(release, QStringLiteral("VERSION_ID")));
    // VERSION_ID "22.04" gives 22. A release without a leading number leaves the build unset.
    if (major.hasMatch()) {
        info.buildNumber = major.captured().toLongLong();
    }

    info.machineId = readText(root.filePath(QStringLiteral("etc/machine-id"))).trimmed();
    info.computerName = QSysInfo::machineHostName();
    const int cores = QThread::idealThreadCount();
    if (cores > 0) {
        info.cores = cores;
    }

    static const QRegularExpression memTotal(QStringLiteral("^MemTotal:\\s+(\\d+)\\s*kB"), QRegularExpression::MultilineOption);
    const auto mem = memTotal.match(readText(root.filePath(QStringLiteral("proc/meminfo"))));
    if (mem.hasMatch()) {
        // The kernel gives kB, and the division rounds down: 8388608 kB becomes 8192 MB.
        info.ramMb = mem.captured(1).toLongLong() / 1024;
    }
    return info;
}

} // namespace pos
