#pragma once

#include <QString>

namespace pos {

// The device a log row is about. The order matters to the log panel.
enum class HardwareDevice { labelPrinter, receiptPrinter, scanner };

// The stored key ("label_printer", "receipt_printer", "scanner").
QString hardwareDeviceKey(HardwareDevice device);
// The label shown and exported ("Label printer", ...).
QString hardwareDeviceLabel(HardwareDevice device);
// The device of a stored key; a key not listed reads as the label printer.
HardwareDevice hardwareDeviceFrom(const QString& key);

} // namespace pos
