#include "platform/device_info_source.h"

#include "platform/linux_device_info_source.h"

namespace pos {

std::shared_ptr<DeviceInfoSource> platformDeviceInfoSource()
{
    // The Windows source (registry, GetComputerNameExW, GlobalMemoryStatusEx)
    // comes with the Windows host; every other system reads /proc and /etc.
    return std::make_shared<LinuxDeviceInfoSource>();
}

QString windowsProductName(const QString& registryName, qint64 build)
{
    if (build < 22000) {
        return registryName;
    }
    QString name = registryName;
    return name.replace(QStringLiteral("10"), QStringLiteral("11"));
}

} // namespace pos
