#pragma once

#include <QString>

namespace pos {

// What a device found on this computer is taken for.
enum class DeviceKind { printer, receiptPrinter, labelPrinter, barcodeScanner };

QString label(DeviceKind value);

} // namespace pos
