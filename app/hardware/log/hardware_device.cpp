/*
 * Turns a device into its stored key or its shown label, and a stored key back into a device by
 * comparing it with the key of each device.
 */
#include "hardware/log/hardware_device.h"

namespace pos {

QString hardwareDeviceKey(HardwareDevice device)
{
    switch (device) {
    case HardwareDevice::labelPrinter:
        return QStringLiteral("label_printer");
    case HardwareDevice::receiptPrinter:
        return QStringLiteral("receipt_printer");
    case HardwareDevice::scanner:
        return QStringLiteral("scanner");
    }
    // Reached only by a value outside the enum; it gives the same fallback as
    // hardwareDeviceFrom().
    return QStringLiteral("label_printer");
}

QString hardwareDeviceLabel(HardwareDevice device)
{
    switch (device) {
    case HardwareDevice::labelPrinter:
        return QStringLiteral("Label printer");
    case HardwareDevice::receiptPrinter:
        return QStringLiteral("Receipt printer");
    case HardwareDevice::scanner:
        return QStringLiteral("Barcode scanner");
    }
    return QStringLiteral("Label printer");
}

HardwareDevice hardwareDeviceFrom(const QString& key)
{
    // A new device must be added to this list too, or its own key reads back as the label printer.
    // The match is exact, including upper and lower case.
    for (HardwareDevice d : {HardwareDevice::labelPrinter, HardwareDevice::receiptPrinter, HardwareDevice::scanner}) {
        if (hardwareDeviceKey(d) == key) {
            return d;
        }
    }
    return HardwareDevice::labelPrinter;
}

} // namespace pos
