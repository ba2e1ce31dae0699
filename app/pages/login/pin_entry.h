#pragma once

#include "features/auth/login_result.h"
#include "hardware/scanner/scan_read.h"

#include <QString>
#include <optional>

namespace pos {

// The login screen's state and its rules, apart from the widgets.
struct PinEntry {
    static constexpr int length = 6;

    std::optional<QString> selected;
    QString digits;
    std::optional<QString> error;
    bool busy = false;

    // Each gives the state after the input; an input that does not apply
    // gives the same state.
    PinEntry select(const QString& cashierId) const;
    PinEntry addDigit(QChar digit) const;
    PinEntry removeDigit() const;

    // Whether the submit key is enabled.
    bool canSubmit() const { return !busy && digits.size() == length; }

    enum class Submit { none, needCashier, start };
    // What a press of submit does, for the cashier of the overlay (given) or
    // the selected one.
    Submit submitFor(const std::optional<QString>& lockedCashier) const;
    PinEntry withSubmitted(Submit what) const;
    // The answer came: busy and the digits go.
    PinEntry withAnswer(const LoginResult& answer) const;
    // The login failed with an error instead of an answer.
    PinEntry withFailure() const;
    // A scanner's burst was taken off the pad: the `digits` it entered go
    // and the pad says why.
    PinEntry withScanDropped(int digits) const;

    // On the PIN pad a burst is a scanner's only by its signature: at least
    // a PIN's length of keys, every one far faster than a person types,
    // ended by Enter or Tab, or without an ending more keys than a PIN
    // holds. A fast typist's PIN (keys 60 ms apart) is never one.
    static bool scannedBurst(const ScanRead& burst);
    static constexpr std::chrono::milliseconds scanGap{30};
};

QString loginAnswerSentence(const LoginResult& answer);

} // namespace pos
