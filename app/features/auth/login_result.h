#pragma once

#include <QMetaType>

#include <chrono>
#include <variant>

namespace pos {

// The PIN was right; the session is set.
struct LoginOk {
    bool operator==(const LoginOk&) const = default;
};

// The PIN was wrong; this many more wrong PINs are allowed before the lock-out.
struct LoginWrongPin {
    int attemptsLeft = 0;
    bool operator==(const LoginWrongPin&) const = default;
};

// The cashier is locked out for this much longer.
struct LoginLockedOut {
    std::chrono::milliseconds remaining{0};
    bool operator==(const LoginLockedOut&) const = default;
};

// Not an active cashier of this till, or the terminal is revoked.
struct LoginUnknownUser {
    bool operator==(const LoginUnknownUser&) const = default;
};

using LoginResult = std::variant<LoginOk, LoginWrongPin, LoginLockedOut, LoginUnknownUser>;

} // namespace pos

Q_DECLARE_METATYPE(pos::LoginResult)
