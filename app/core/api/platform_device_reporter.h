#pragma once

#include "core/api/device_reporter.h"
#include "core/config/env.h"
#include "platform/device_info_source.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace pos {

// Collects the device report once per run and then hands out the same one.
class PlatformDeviceReporter final : public DeviceReporter {
public:
    // Where each part of the report comes from; each may throw, which only
    // leaves its keys out.
    struct Sources {
        std::function<PackageInfo()> package;
        std::function<QString()> locale;
        std::function<QString()> timeZone;
        std::shared_ptr<DeviceInfoSource> device;

        static Sources platform();
    };

    explicit PlatformDeviceReporter(Sources sources = Sources::platform());

    QCoro::Task<Json> collect() override;

private:
    Json build() const;

    Sources m_sources;
    std::optional<Json> m_cached;
};

} // namespace pos
