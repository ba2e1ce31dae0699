#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

namespace pos {

// What the backend's verdicts on this terminal call; each is awaited. An
// empty hook is skipped.
struct AuthCallbacks {
    // 403 "branch_inactive" or "tenant_inactive", with that code.
    std::function<QCoro::Task<void>(QString code)> onBlocked;
    // 401 "terminal_revoked".
    std::function<QCoro::Task<void>()> onRevoked;
    // The refresh token was refused.
    std::function<QCoro::Task<void>()> onSessionExpired;
};

} // namespace pos
