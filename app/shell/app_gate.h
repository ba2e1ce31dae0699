#pragma once

#include "core/db/terminal_config_provider.h"
#include "core/providers/provider_container.h"
#include "features/auth/session_controller.h"
#include "features/gate/device_controller.h"
#include "features/gate/handover_controller.h"
#include "features/release/release_controller.h"
#include "features/sync/sync_controller.h"
#include "shell/gate_decision.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedLayout;

namespace pos {

class Clock;
class IdleLock;
class LockLayer;

// The top-level gate: shows the one screen the till's state calls for and
// rebuilds it whenever that state changes.
class AppGate : public QWidget {
    Q_OBJECT
public:
    // Makes the page a signed-in cashier works in.
    using ShellFactory = std::function<QWidget*(ProviderContainer&)>;

    AppGate(ProviderContainer& container, const Clock& clock, ShellFactory makeShell = {}, QWidget* parent = nullptr);
    ~AppGate() override;

    GateScreen screen() const { return m_screen; }
    // The shell's page while a cashier is signed in, else null.
    QWidget* shell() const { return m_shell; }
    IdleLock* idleLock() const { return m_idleLock; }

private:
    void rebuild();
    GateInputs inputs() const;
    void showScreen(GateScreen screen);
    QWidget* make(GateScreen screen);
    void update(GateScreen screen);
    void setOverlay(bool locked);
    void watchSync(bool paired);

    ProviderContainer& m_container;
    const Clock& m_clock;
    ShellFactory m_makeShell;
    ProviderWatch<DeviceController> m_device;
    ProviderWatch<HandoverController> m_handover;
    ProviderWatch<TerminalConfigNotifier> m_config;
    ProviderWatch<SessionController> m_session;
    ProviderWatch<UpdateStatusNotifier> m_update;
    // Watched only while the till is paired: the sync loop runs under it.
    ProviderWatch<SyncController> m_sync;
    QMetaObject::Connection m_syncConnection;

    QStackedLayout* m_stack;
    QWidget* m_current = nullptr;
    GateScreen m_screen = GateScreen::loading;
    bool m_built = false;
    bool m_rebuilding = false;
    bool m_again = false;
    QWidget* m_shell = nullptr;
    IdleLock* m_idleLock = nullptr;
    QStackedLayout* m_shellStack = nullptr;
    QPointer<LockLayer> m_lock;
    // The release the update-required screen was built for.
    std::optional<ReleaseInfo> m_shownRelease;
};

} // namespace pos
