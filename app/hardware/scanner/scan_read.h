#pragma once

#include <QString>
#include <chrono>

namespace pos {

// What finished a burst of scanner keys.
enum class ScanEnding { enter, tab, none };

// The word used in device-log texts: "Enter", "Tab", "nothing".
QString scanEndingLabel(ScanEnding ending);

// One finished burst with its timing facts, for the device log and the
// scanner test.
struct ScanRead {
    QString code;
    ScanEnding ending = ScanEnding::none;
    std::chrono::microseconds average{0};
    std::chrono::microseconds slowest{0};
    bool capsLock = false;

    // Every code point lies between 32 and 126.
    bool plainText() const;
    // One line for the device log.
    QString detail() const;

    ScanRead withCapsLock(bool on) const
    {
        ScanRead r = *this;
        r.capsLock = on;
        return r;
    }
};

} // namespace pos
