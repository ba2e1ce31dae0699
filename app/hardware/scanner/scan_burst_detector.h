#pragma once

#include "hardware/scanner/scan_read.h"

#include <QString>
#include <chrono>
#include <optional>

namespace pos {

// Turns key-downs into scanner codes: characters that arrive quickly one
// after another, finished by Enter, Tab or a pause (flush). Timestamps are
// the keyboard's own, from any origin.
class ScanBurstDetector {
public:
    using Stamp = std::chrono::microseconds;

    static constexpr int minLength = 4;
    static constexpr Stamp maxGap{80'000};

    // One key-down; the finished code, or none while the burst goes on.
    std::optional<QString> add(Stamp at, const std::optional<QString>& text, bool isEnter, bool isTab);
    // Finishes the burst without an ending key.
    std::optional<QString> flush();
    // Long enough to be a code if it ended now.
    bool pending() const { return m_buffer.size() >= minLength; }
    // Characters of the burst so far.
    int length() const { return int(m_buffer.size()); }
    const std::optional<ScanRead>& lastRead() const { return m_lastRead; }

private:
    std::optional<QString> finish(ScanEnding ending);
    void clear();

    QString m_buffer;
    std::optional<Stamp> m_last;
    std::optional<Stamp> m_first;
    Stamp m_slowest{0};
    int m_count = 0;
    std::optional<ScanRead> m_lastRead;
};

} // namespace pos
