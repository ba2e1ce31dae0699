#pragma once

#include <QString>
#include <optional>

namespace pos {

// What the pairing screen shows: a request running, the sentence of the last
// failure, or the bills (and kept returns and back-office entries) a pairing
// with another terminal would drop, waiting for the cashier's yes or no.
struct PairingState {
    bool busy = false;
    std::optional<QString> error;
    std::optional<qint64> confirmLoss; // the bills; set while asking
    qint64 lossReturns = 0; // returns and exchanges the office never answered
    qint64 lossOfficeWrites = 0; // back-office entries the office never answered

    static PairingState running() { return {true, std::nullopt, std::nullopt}; }
    static PairingState failed(QString sentence) { return {false, std::move(sentence), std::nullopt}; }
    static PairingState asking(qint64 bills, qint64 returns = 0, qint64 officeWrites = 0)
    {
        return {false, std::nullopt, bills, returns, officeWrites};
    }

    bool operator==(const PairingState&) const = default;
};

} // namespace pos
