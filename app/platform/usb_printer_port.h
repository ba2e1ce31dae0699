#pragma once

#include <QString>
#include <optional>

namespace pos {

// The vendor and product pair in a device path, "vid_xxxx&pid_xxxx" in
// lower case, or none.
std::optional<QString> usbModel(const QString& text);

// One USB printer present on this PC.
//
// `path` is what a printer setup stores: the device node, then "#" and the
// vendor and product pair when the device tells them
// ("/dev/usb/lp0#vid_0416&pid_5011"). The node number changes when the
// printer is plugged in again; the pair does not, and finds it again.
struct UsbPrinterPort {
    QString path;
    // The product name, else "USB printer"; then ", " and the pair as
    // "VID_0416 PID_5011" when known.
    QString description;

    // usbModel(path), or the whole path without a pair.
    QString model() const;
    // The node to write to: a device node without its "#" part; a Windows
    // interface path whole.
    QString devicePath() const { return devicePathOf(path); }

    static QString devicePathOf(const QString& path);
    // Tells a stored USB device path from a spooler queue name. A path
    // stored by the Windows till ("\\?\usb#...") still counts as one.
    static bool isPath(const QString& text);

    bool operator==(const UsbPrinterPort&) const = default;
};

} // namespace pos
