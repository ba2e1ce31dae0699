#pragma once

#include <QString>
#include <optional>

namespace pos {

// The handover of a revoked till's unsent bills.
struct HandoverState {
    qint64 waiting = 0; // upload entries still pending
    bool sending = false;
    bool done = false; // finished, and the till was wiped
    std::optional<QString> problem;
    bool canDiscard = false;
    qint64 lost = 0; // bills dropped by the wipe
    qint64 lostReturns = 0; // returns and exchanges the office never answered, dropped by the wipe
    qint64 lostOfficeWrites = 0; // back-office entries the office never answered, dropped by the wipe

    // done and lost change only at the end of a handover or at a reset.
    HandoverState copyWith(std::optional<qint64> waitingTo = std::nullopt, std::optional<bool> sendingTo = std::nullopt,
        std::optional<QString> problemTo = std::nullopt, std::optional<bool> canDiscardTo = std::nullopt,
        bool clearProblem = false) const
    {
        HandoverState next = *this;
        if (waitingTo) {
            next.waiting = *waitingTo;
        }
        if (sendingTo) {
            next.sending = *sendingTo;
        }
        if (clearProblem) {
            next.problem.reset();
        } else if (problemTo) {
            next.problem = problemTo;
        }
        if (canDiscardTo) {
            next.canDiscard = *canDiscardTo;
        }
        return next;
    }

    bool operator==(const HandoverState&) const = default;
};

} // namespace pos
