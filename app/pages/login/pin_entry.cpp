/*
 * Works out the next state of the PIN pad as values: each transition copies the current state,
 * changes the copy and returns it, so the caller must store the result. A submit goes through
 * submitFor, then withSubmitted, which sets busy, and ends in withAnswer or withFailure, which
 * clear it. While busy, selecting, typing, deleting and dropping a scan change nothing.
 */
#include "pages/login/pin_entry.h"

namespace pos {

PinEntry PinEntry::select(const QString& cashierId) const
{
    if (busy) {
        return *this;
    }
    PinEntry next = *this;
    next.selected = cashierId;
    // Digits typed before the choice don't carry over to the chosen cashier.
    next.digits.clear();
    next.error.reset();
    return next;
}

PinEntry PinEntry::addDigit(QChar digit) const
{
    if (busy || digits.size() >= length || digit < u'0' || digit > u'9') {
        return *this;
    }
    PinEntry next = *this;
    next.digits.append(digit);
    next.error.reset();
    return next;
}

PinEntry PinEntry::removeDigit() const
{
    if (busy || digits.isEmpty()) {
        return *this;
    }
    PinEntry next = *this;
    next.digits.chop(1);
    return next;
}

PinEntry::Submit PinEntry::submitFor(const std::optional<QString>& lockedCashier) const
{
    // A missing cashier is reported before the digits are looked at, so even a full PIN gives
    // needCashier.
    if (!lockedCashier && !selected) {
        return Submit::needCashier;
    }
    return canSubmit() ? Submit::start : Submit::none;
}

PinEntry PinEntry::withSubmitted(Submit what) const
{
    PinEntry next = *this;
    if (what == Submit::needCashier) {
        next.error = QStringLiteral("Select your name first");
    } else if (what == Submit::start) {
        next.busy = true;
    }
    return next;
}

PinEntry PinEntry::withAnswer(const LoginResult& answer) const
{
    PinEntry next = *this;
    next.busy = false;
    next.digits.clear();
    const QString sentence = loginAnswerSentence(answer);
    next.error = sentence.isEmpty() ? std::nullopt : std::optional(sentence);
    return next;
}

PinEntry PinEntry::withFailure() const
{
    PinEntry next = *this;
    next.busy = false;
    next.digits.clear();
    next.error = QStringLiteral("Could not check the PIN. Try again.");
    return next;
}

PinEntry PinEntry::withScanDropped(int digits) const
{
    if (busy) {
        return *this;
    }
    PinEntry next = *this;
    // The count is held between 0 and what is on the pad: with 6 digits there, dropping 8 takes
    // off 6, and dropping 2 leaves the first 4.
    next.digits.chop(qMin<qsizetype>(qMax(digits, 0), next.digits.size()));
    next.error = QStringLiteral("Scanned code ignored. Type your PIN.");
    return next;
}

bool PinEntry::scannedBurst(const ScanRead& burst)
{
    if (burst.slowest > scanGap) {
        return false;
    }
    const qsizetype keys = burst.code.size();
    // With an ending six keys are enough; without one it takes seven, since six quick keys alone
    // could be a PIN.
    return burst.ending == ScanEnding::none ? keys > length : keys >= length;
}

QString loginAnswerSentence(const LoginResult& answer)
{
    struct Visit {
        QString operator()(const LoginOk&) const { return {}; }
        QString operator()(const LoginWrongPin& w) const
        {
            return QStringLiteral("Wrong PIN. %1 attempt%2 left.")
                .arg(w.attemptsLeft)
                .arg(w.attemptsLeft == 1 ? QString() : QStringLiteral("s"));
        }
        QString operator()(const LoginLockedOut& l) const
        {
            // Whole seconds plus one, so a last 300 ms reads 1s instead of 0s, and 4200 ms reads
            // 5s.
            const qint64 seconds = l.remaining.count() / 1000 + 1;
            return QStringLiteral("Too many attempts. Try again in %1s.").arg(seconds);
        }
        QString operator()(const LoginUnknownUser&) const { return QStringLiteral("This cashier is no longer active."); }
    };
    return std::visit(Visit{}, answer);
}

} // namespace pos
