#pragma once

#include "platform/device_info_source.h"

namespace pos {

// Device facts of a Linux PC: /etc/os-release for the product,
// /etc/machine-id for the machine, /proc/meminfo for the memory.
class LinuxDeviceInfoSource final : public DeviceInfoSource {
public:
    // `root` lets tests point the file reads at a folder of their own.
    explicit LinuxDeviceInfoSource(QString root = QStringLiteral("/"));
    PcFacts read() const override;

private:
    QString m_root;
};

} // namespace pos
