#pragma once

#include "hardware/scanner/scan_read.h"

#include <QString>
#include <optional>
#include <vector>

namespace pos {

// Something wrong with a test scan or the scanner's settings, with what to do.
struct ScanProblem {
    QString title;
    QString hint;

    bool operator==(const ScanProblem&) const = default;
};

// What a test scan shows to be wrong, in the order the cashier should fix
// it: no product, the ending key, Caps Lock, the keyboard language, speed.
std::vector<ScanProblem> scanProblems(const ScanRead& read, const std::optional<QString>& product);

} // namespace pos
