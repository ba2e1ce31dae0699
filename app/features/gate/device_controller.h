#pragma once

#include "core/providers/notifier.h"
#include "features/gate/device_lock_reason.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace pos {

class HandoverController;
class SecureStore;
class TerminalConfigStore;

// Why this terminal may not sell, if at all. Fed by the backend's verdicts
// (through the client's callbacks), the status check, pairing and the
// disabled screen. Lives for the whole run.
class DeviceController final : public StateNotifier<std::optional<DeviceLockReason>> {
    Q_OBJECT
public:
    // logout signs the cashier out; it may be empty.
    DeviceController(
        SecureStore& store, TerminalConfigStore& config, HandoverController& handover, std::function<void()> logout = {});

    // At start: a stored revocation resumes the handover; a terminal row
    // whose tokens are gone is signed out. Failures are ignored.
    QCoro::Task<void> restore();

    // 401 "terminal_revoked": final until acknowledged.
    QCoro::Task<void> lockDevice();
    // The refresh token was refused.
    QCoro::Task<void> expireSession();
    // 403 "branch_inactive" / "tenant_inactive".
    void block(const QString& code);
    // The backend answered again: a block is over.
    void clearBlock();
    // Pairing, or "Pair again" after a handover.
    void acknowledge();

    std::optional<DeviceLockReason> reason() const { return state(); }
    bool isRevoked() const { return state() == DeviceLockReason::revoked; }

private:
    SecureStore& m_store;
    TerminalConfigStore& m_config;
    HandoverController& m_handover;
    std::function<void()> m_logout;
};

} // namespace pos
