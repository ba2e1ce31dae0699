#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace pos {

class Clock;

// The backend's bearer token pair and when the access token runs out.
struct TokenPair {
    QString accessToken;
    QString refreshToken;
    QDateTime expiresAt;

    // Reads the answer of pairing or of a token refresh: "access_token",
    // "refresh_token" and "expires_in" seconds counted from the clock's now.
    static TokenPair fromJson(const nlohmann::ordered_json& json, const Clock& clock);
};

} // namespace pos
