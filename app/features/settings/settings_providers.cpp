/*
 * Builds the settings screen's repository, controller and derived notifiers. The notifiers share
 * one pattern: connect to their sources, compute once in the constructor, then recompute in
 * follow() on a signal and publish only a value that differs. That way a screen is not redrawn for
 * source changes it does not show.
 */
#include "features/settings/settings_providers.h"

#include "core/api/base_address.h"
#include "core/config/env.h"
#include "core/db/db_provider.h"
#include "core/db/outbox_providers.h"
#include "features/auth/permitted.h"
#include "features/auth/session_controller_provider.h"
#include "features/settings/device_prefs_settings_repository.h"
#include "features/sync/sync_providers.h"

namespace pos {

namespace {

// Finishes when the sync cycle does, so whoever awaits it also receives an exception thrown by the
// cycle.
QCoro::Task<void> syncOnceNow(ProviderContainer& container)
{
    // Held, so the loop of this moment outlives the cycle whatever the screens do.
    std::shared_ptr<SyncController> sync = container.read(syncControllerProvider);
    QCoro::Task<void> cycle = sync->syncNow();
    co_await std::move(cycle);
}

} // namespace

const Provider<SettingsRepository> settingsRepositoryProvider{
    "settingsRepositoryProvider",
    [](ProviderContainer& c) -> std::shared_ptr<SettingsRepository> {
        // The database gets the device picks, the in-memory repository the rest; the latter is
        // owned by the outer one and shared with nobody.
        return std::make_shared<DevicePrefsSettingsRepository>(c.read(dbProvider), std::make_unique<MockSettingsRepository>());
    },
};

// Supplies both optional parts of the controller, so branch details are laid over and the scanner
// pick is handed on.
const Provider<SettingsController> settingsControllerProvider{
    "settingsControllerProvider",
    [](ProviderContainer& c) {
        return std::make_shared<SettingsController>(
            c.read(settingsRepositoryProvider), c.read(terminalConfigProvider), c.read(scannerChoiceProvider));
    },
};

ConnectionInfoNotifier::ConnectionInfoNotifier(ProviderContainer& container) :
    m_config(container.read(terminalConfigProvider)),
    m_sync(container.read(syncControllerProvider)),
    m_pending(container.read(pendingCountProvider))
{
    connect(m_config.get(), &Notifier::changed, this, &ConnectionInfoNotifier::follow);
    connect(m_sync.get(), &Notifier::changed, this, &ConnectionInfoNotifier::follow);
    // The pending count is a query watch with separate signals for a result and a failure. Both
    // are needed: without the second, a count that fails after showing 4 would stay at 4 instead
    // of dropping to 0.
    connect(m_pending.get(), &QueryWatchBase::updated, this, &ConnectionInfoNotifier::follow);
    connect(m_pending.get(), &QueryWatchBase::failed, this, &ConnectionInfoNotifier::follow);
    // The signals tell of later changes only, so the first value is computed here.
    follow();
}

void ConnectionInfoNotifier::follow()
{
    const auto& row = m_config->state().value;
    // A failed count reads as 0 like one still loading.
    const std::optional<qint64> pending = m_pending->error().isEmpty() ? m_pending->value() : std::nullopt;
    // Put together afresh from the three sources, whichever of them fired, so the facts shown
    // belong to the same moment.
    ConnectionInfo next
        = ConnectionInfo::of(row ? *row : std::nullopt, m_sync->state(), pending, backendBaseAddress(), Env::appVersion);
    if (next != state()) {
        setState(std::move(next));
    }
}

const Provider<ConnectionInfoNotifier> connectionInfoProvider{
    "connectionInfoProvider",
    [](ProviderContainer& c) { return std::make_shared<ConnectionInfoNotifier>(c); },
};

// Follows the active users and republishes them as the shorter CashierInfo list.
CashiersNotifier::CashiersNotifier(std::shared_ptr<ActiveUsersNotifier> users) : m_users(std::move(users))
{
    connect(m_users.get(), &Notifier::changed, this, &CashiersNotifier::follow);
    follow();
}

void CashiersNotifier::follow()
{
    QList<CashierInfo> next;
    const AsyncState<std::vector<AppUser>>& users = m_users->state();
    // An error empties the list even if an earlier value is still held, and so does a load without
    // a first result.
    if (users.value && !users.error) {
        for (const AppUser& u : *users.value) {
            // Just the name and role are passed on, so a change to something else about a user
            // compares equal below and is not announced.
            next.append(CashierInfo{u.name, u.role});
        }
    }
    if (next != state()) {
        setState(std::move(next));
    }
}

const Provider<CashiersNotifier> cashiersProvider{
    "cashiersProvider",
    [](ProviderContainer& c) { return std::make_shared<CashiersNotifier>(c.read(activeUsersProvider)); },
};

// Starts from false, so editing stays off until the session has been checked.
CanEditSettingsNotifier::CanEditSettingsNotifier(std::shared_ptr<SessionController> session) :
    StateNotifier<bool>(false), m_session(std::move(session))
{
    connect(m_session.get(), &Notifier::changed, this, &CanEditSettingsNotifier::follow);
    follow();
}

void CanEditSettingsNotifier::follow()
{
    // Worked out again from the session at each change, so signing in or out, or a switch of user,
    // takes effect without reopening the screen.
    const bool next = permitted(m_session->state().session, Permission::editSettings);
    if (next != state()) {
        setState(next);
    }
}

const Provider<CanEditSettingsNotifier> canEditBackendSettingsProvider{
    "canEditBackendSettingsProvider",
    [](ProviderContainer& c) { return std::make_shared<CanEditSettingsNotifier>(c.read(sessionControllerProvider)); },
};

// The callback keeps a reference to the container, which must outlive the SyncNow made here. The
// sync controller is looked up when the callback runs, so a call uses the one current at that
// time.
const Provider<SyncNow> syncNowProvider{
    "syncNowProvider",
    [](ProviderContainer& c) { return std::make_shared<SyncNow>([&c] { return syncOnceNow(c); }); },
};

} // namespace pos
