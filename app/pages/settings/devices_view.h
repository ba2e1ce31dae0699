#pragma once

#include "models/settings/device_info.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace pos {

// What the devices section shows for a device list: the scanner choices,
// the rows of found devices and the keyboards button. Keyboard-class
// devices stand back while a real scanner is present (unless one is the
// chosen scanner or the cashier asked to see them).
struct DevicesView {
    // (id, "<name> (<detail>)") of the offered scanners, in found order.
    std::vector<std::pair<QString, QString>> scanners;
    QString scannerHint;
    QString scannerHelp;
    std::vector<DeviceInfo> rows;
    int keyboards = 0;
    bool realScanner = false;
    // The keyboards button's text; none when there is no button.
    std::optional<QString> keyboardsButton;

    static DevicesView of(const std::vector<DeviceInfo>& devices, const std::optional<QString>& chosen, bool showKeyboards);
    // The green line under the drop-down once a code was read.
    static QString lastScanLine(const QString& code);
    static QString nothingFoundText();
};

} // namespace pos
