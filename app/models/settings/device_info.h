#pragma once

#include "models/settings/device_kind.h"

#include <QString>

namespace pos {

// A printer or scanner found on this computer.
struct DeviceInfo {
    // The print queue's id or the scanner candidate's id.
    QString id;
    QString name;
    DeviceKind kind = DeviceKind::printer;
    // The second line under the name.
    QString detail;
    // A keyboard-class device that did not say it is a scanner.
    bool keyboard = false;

    bool operator==(const DeviceInfo&) const = default;
};

} // namespace pos
