#pragma once

#include "core/db/active_users_provider.h"
#include "core/db/query_watch.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "features/auth/session_controller.h"
#include "features/settings/cashier_info.h"
#include "features/settings/connection_info.h"
#include "features/settings/settings_controller.h"
#include "features/sync/sync_controller.h"

#include <QCoroTask>
#include <QList>
#include <functional>

namespace pos {

// A new store over the built-in settings each time it is made: the memory-only
// parts start again whenever the database handle is new.
extern const Provider<SettingsRepository> settingsRepositoryProvider;
// The one source of settings for the screens, the scanner check and the
// device-log header; lives for the run.
extern const Provider<SettingsController> settingsControllerProvider;

// Follows the terminal row, the sync loop's status and the upload count.
class ConnectionInfoNotifier final : public StateNotifier<ConnectionInfo> {
    Q_OBJECT
public:
    explicit ConnectionInfoNotifier(ProviderContainer& container);

private:
    void follow();

    std::shared_ptr<TerminalConfigNotifier> m_config;
    std::shared_ptr<SyncController> m_sync;
    std::shared_ptr<QueryWatch<qint64>> m_pending;
};
extern const Provider<ConnectionInfoNotifier> connectionInfoProvider;

// The active cashiers in name order; empty while they load or failed.
class CashiersNotifier final : public StateNotifier<QList<CashierInfo>> {
    Q_OBJECT
public:
    explicit CashiersNotifier(std::shared_ptr<ActiveUsersNotifier> users);

private:
    void follow();

    std::shared_ptr<ActiveUsersNotifier> m_users;
};
extern const Provider<CashiersNotifier> cashiersProvider;

// Whether the signed-in cashier may change the branch-level settings; false
// with nobody signed in.
class CanEditSettingsNotifier final : public StateNotifier<bool> {
    Q_OBJECT
public:
    explicit CanEditSettingsNotifier(std::shared_ptr<SessionController> session);

private:
    void follow();

    std::shared_ptr<SessionController> m_session;
};
extern const Provider<CanEditSettingsNotifier> canEditBackendSettingsProvider;

// Runs one sync cycle now through the sync loop of that moment; returns when
// it has run.
using SyncNow = std::function<QCoro::Task<void>()>;
extern const Provider<SyncNow> syncNowProvider;

} // namespace pos
