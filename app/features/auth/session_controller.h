#pragma once

#include "core/providers/notifier.h"
#include "features/auth/login_result.h"
#include "features/auth/session.h"

#include <QCoroTask>
#include <chrono>
#include <functional>

namespace pos {

class CashierStore;
class Clock;

// How many wrong PINs a cashier gets and how long the lock-out lasts.
struct LoginLimits {
    int maxAttempts = 5;
    std::chrono::seconds lockout{30};
};

// What a login asks of the terminal's state; both may be empty.
struct LoginHooks {
    // The short terminal-status check; never fails.
    std::function<QCoro::Task<void>()> checkStatus;
    // Whether the terminal is revoked now.
    std::function<bool()> revoked;
};

// Holds the signed-in cashier and the screen-lock flag; signs in by PIN with
// a lock-out per cashier. Lives for the whole run; the session is never stored.
class SessionController final : public StateNotifier<SessionState> {
    Q_OBJECT
public:
    SessionController(CashierStore& store, const Clock& clock, LoginHooks hooks = {}, LoginLimits limits = {});

    // A database failure reading or writing the attempts reaches the caller.
    QCoro::Task<LoginResult> login(QString cashierId, QString pin);
    // Asks the same cashier for the PIN again; nothing without a session.
    void lock();
    void logout();

    const LoginLimits& limits() const { return m_limits; }

private:
    CashierStore& m_store;
    const Clock& m_clock;
    LoginHooks m_hooks;
    LoginLimits m_limits;
};

} // namespace pos
