#pragma once

#include "hardware/scanner/scanner_device.h"

#include <optional>
#include <vector>

namespace pos {

// The result of one search for scanners. ok false with an error: the
// search failed; ok false without one: this computer cannot list them.
struct ScannerStatus {
    bool ok = false;
    std::vector<ScannerDevice> devices;
    std::optional<QString> error;

    static ScannerStatus listed(std::vector<ScannerDevice> devices);
    static ScannerStatus failed(QString error);
    static ScannerStatus unsupported() { return {}; }

    // The scanner in use: the preferred one when plugged in (whatever it
    // looks like), else the first that looks like a scanner.
    std::optional<ScannerDevice> active(const std::optional<QString>& preferredId) const;
};

// Diagnostic lines for the device log and the no-scanner dialog.
QString scannerFacts(const ScannerStatus& status, const std::optional<QString>& preferredId);

} // namespace pos
