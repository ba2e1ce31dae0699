#pragma once

#include <QDateTime>
#include <QString>

namespace pos {

// The backend's bearer token pair and when the access token runs out.
struct TokenPair {
    QString accessToken;
    QString refreshToken;
    QDateTime expiresAt;
};

} // namespace pos
