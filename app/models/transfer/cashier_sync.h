#pragma once

#include "utils/json_fwd.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace pos {

// The server-made verifier of a cashier's PIN.
struct PinVerifier {
    // The design asks 210,000 iterations; one check of a count far above
    // this would hold a sign-in for minutes, so such a verifier is refused.
    static constexpr qint64 kMaxIterations = 2'000'000;

    QString scheme;
    qint64 iterations = 0;
    QString salt;
    QString hash;

    static PinVerifier fromJson(const Json& json);
};

// One cashier of the branch.
struct ServerCashier {
    QString id;
    QString name;
    QStringList roles;
    QStringList permissions;
    PinVerifier pin;
    qint64 pinVersion = 0;
    QDateTime updatedAt;

    static ServerCashier fromJson(const Json& json);
};

// The answer of GET "/terminal/cashiers".
struct CashierSync {
    QList<ServerCashier> cashiers;

    static CashierSync fromJson(const Json& json);
};

} // namespace pos
