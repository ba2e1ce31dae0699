#pragma once

#include <QString>
#include <optional>

namespace pos {

// What the pairing screen shows: a request running, the sentence of the last
// failure, or the bills a pairing with another terminal would drop, waiting
// for the cashier's yes or no.
struct PairingState {
    bool busy = false;
    std::optional<QString> error;
    std::optional<qint64> confirmLoss;

    static PairingState running() { return {true, std::nullopt, std::nullopt}; }
    static PairingState failed(QString sentence) { return {false, std::move(sentence), std::nullopt}; }
    static PairingState asking(qint64 bills) { return {false, std::nullopt, bills}; }

    bool operator==(const PairingState&) const = default;
};

} // namespace pos
