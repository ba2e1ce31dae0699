#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace pos {

// What the PC tells about itself for the device report.
struct PcFacts {
    // The OS product name, e.g. "Windows 11 Pro".
    QString productName;
    std::optional<qint64> buildNumber;
    // Empty when the machine has none.
    QString machineId;
    QString computerName;
    std::optional<qint64> cores;
    // 0 when the OS does not tell.
    qint64 ramMb = 0;
};

// The OS's device facts. read() may throw; the reporter then leaves the
// device keys out.
class DeviceInfoSource {
public:
    virtual ~DeviceInfoSource() = default;
    virtual PcFacts read() const = 0;
};

// The source for the platform the program runs on.
std::shared_ptr<DeviceInfoSource> platformDeviceInfoSource();

// Windows keeps calling itself "Windows 10" in the registry on Windows 11
// (builds from 22000 on).
QString windowsProductName(const QString& registryName, qint64 build);

} // namespace pos
