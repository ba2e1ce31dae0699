#pragma once

#include "hardware/scanner/scanner_device.h"

#include <QString>
#include <vector>

namespace pos {

// The keyboard listing's JSON (an array of {"name", "desc", "id"}, one such
// object, or nothing) to devices, in listed order, one per vendor and
// product. Entries without vendor and product ids, mice, touchpads and
// consumer or system controls are left out. Throws std::runtime_error when
// the text is not JSON.
std::vector<ScannerDevice> parseWindowsKeyboards(const QString& output);

} // namespace pos
