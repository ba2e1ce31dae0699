#include "features/gate/device_controller.h"

#include "core/db/terminal_config_store.h"
#include "core/storage/secure_store.h"
#include "features/gate/handover_controller.h"

namespace pos {

DeviceController::DeviceController(
    SecureStore& store, TerminalConfigStore& config, HandoverController& handover, std::function<void()> logout) :
    StateNotifier(std::nullopt), m_store(store), m_config(config), m_handover(handover), m_logout(std::move(logout))
{
}

QCoro::Task<void> DeviceController::restore()
{
    try {
        if (state()) {
            co_return;
        }
        if (co_await m_store.isRevoked()) {
            if (!state()) {
                setState(DeviceLockReason::revoked);
                m_handover.run();
            }
            co_return;
        }
        // Signed out while offline and then restarted: the row remains but
        // the tokens are gone, so the till must be paired again rather than
        // sell on until the grace period ends.
        const std::optional<TerminalConfig> row = co_await m_config.getConfig();
        if (!row || state()) {
            co_return;
        }
        const std::optional<TokenPair> tokens = co_await m_store.readTokens();
        if (!tokens && !state()) {
            setState(DeviceLockReason::sessionExpired);
        }
    } catch (...) {
        // The gate shows what it can; a failing store must not stop the start.
    }
}

QCoro::Task<void> DeviceController::lockDevice()
{
    setState(DeviceLockReason::revoked);
    if (m_logout) {
        m_logout();
    }
    co_await m_store.markRevoked();
    co_await m_handover.run();
}

QCoro::Task<void> DeviceController::expireSession()
{
    if (isRevoked()) {
        co_return;
    }
    setState(DeviceLockReason::sessionExpired);
    if (m_logout) {
        m_logout();
    }
    // The database stays: its unsent sales go up after the next pairing.
    co_await m_store.clearDeviceSecrets();
}

void DeviceController::block(const QString& code)
{
    if (state() == DeviceLockReason::revoked || state() == DeviceLockReason::sessionExpired) {
        return;
    }
    if (code == QLatin1String("branch_inactive")) {
        setState(DeviceLockReason::branchInactive);
    } else if (code == QLatin1String("tenant_inactive")) {
        setState(DeviceLockReason::tenantInactive);
    }
}

void DeviceController::clearBlock()
{
    if (state() == DeviceLockReason::branchInactive || state() == DeviceLockReason::tenantInactive) {
        setState(std::nullopt);
    }
}

void DeviceController::acknowledge()
{
    m_handover.reset();
    setState(std::nullopt);
}

} // namespace pos
