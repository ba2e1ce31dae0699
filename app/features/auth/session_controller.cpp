/*
 * Signs cashiers in by PIN and holds the resulting session state. A login goes through the
 * terminal check, the lock-out, the user lookup and the PIN check in that order, and ends in a new
 * state or a stored failure count. Counts are kept in the CashierStore under the cashier's id,
 * while locking and logging out change only the state in memory.
 */
#include "features/auth/session_controller.h"

#include "core/db/cashier_store.h"
#include "features/auth/pin_hasher.h"
#include "utils/clock.h"

namespace pos {

namespace {

constexpr int kPinLength = 6;

} // namespace

SessionController::SessionController(CashierStore& store, const Clock& clock, LoginHooks hooks, LoginLimits limits) :
    m_store(store), m_clock(clock), m_hooks(std::move(hooks)), m_limits(limits)
{
}

QCoro::Task<LoginResult> SessionController::login(QString cashierId, QString pin)
{
    if (m_hooks.checkStatus) {
        co_await m_hooks.checkStatus();
    }
    if (m_hooks.revoked && m_hooks.revoked()) {
        LoginResult unknown = LoginUnknownUser{};
        co_return unknown;
    }

    // The lock-out is decided before any PIN work, so a locked cashier costs
    // no derivation.
    qint64 failed = 0;
    const std::optional<PinAttempt> attempt = co_await m_store.pinAttemptsFor(cashierId);
    if (attempt) {
        failed = attempt->failed;
        if (attempt->lockedUntil) {
            const qint64 left = m_clock.now().msecsTo(*attempt->lockedUntil);
            // A lock-out that ends at this very millisecond still holds, with 0 ms left. Once it
            // has passed, the stored attempts are cleared and counting starts again from 0.
            if (left >= 0) {
                LoginResult locked = LoginLockedOut{std::chrono::milliseconds(left)};
                co_return locked;
            }
            co_await m_store.clearPinAttempts(cashierId);
            failed = 0;
        }
    }

    const std::optional<AppUser> user = co_await m_store.findActiveUser(cashierId);
    if (!user) {
        LoginResult unknown = LoginUnknownUser{};
        co_return unknown;
    }

    bool right = false;
    // A PIN of another length skips the derivation but still counts as a wrong attempt below.
    if (pin.size() == kPinLength) {
        right = co_await PinHasher::verify(pin, user->pinHash, user->pinIterations, user->pinSalt, user->pinScheme);
    }
    pin.fill(QLatin1Char('0'));

    if (right) {
        co_await m_store.clearPinAttempts(cashierId);
        // Read after the awaits above, so a logout or another sign-in that happened meanwhile is
        // taken into account.
        std::shared_ptr<const Session> session = state().session;
        // Unlocking for the same cashier keeps the session as signed in.
        if (!session || session->cashierId != user->id) {
            auto fresh = std::make_shared<Session>();
            fresh->cashierId = user->id;
            fresh->name = user->name;
            fresh->role = user->role;
            fresh->permissions = Session::decodePermissions(user->permissionsJson);
            session = std::move(fresh);
        }
        setState(SessionState{std::move(session), false});
        LoginResult ok = LoginOk{};
        co_return ok;
    }

    // With maxAttempts 5 and 3 failures stored, this one is saved as 4 and the answer says 1 left.
    // The next finds 4 + 1 < 5 false and locks the cashier out.
    if (failed + 1 < m_limits.maxAttempts) {
        co_await m_store.savePinAttempts(cashierId, failed + 1, std::nullopt);
        LoginResult wrong = LoginWrongPin{int(m_limits.maxAttempts - 1 - failed)};
        co_return wrong;
    }
    const auto lockout = std::chrono::duration_cast<std::chrono::milliseconds>(m_limits.lockout);
    // The count goes back to 0 because the end time alone now blocks the cashier.
    co_await m_store.savePinAttempts(cashierId, 0, m_clock.now().addMSecs(lockout.count()));
    LoginResult locked = LoginLockedOut{lockout};
    co_return locked;
}

void SessionController::lock()
{
    if (!state().session) {
        return;
    }
    setState(SessionState{state().session, true});
}

void SessionController::logout() { setState(SessionState{}); }

} // namespace pos
