/*
 * Copies the last sync time out of the terminal row's state, announcing it only when it differs.
 */
#include "core/db/last_sync_notifier.h"

namespace pos {

LastSyncNotifier::LastSyncNotifier(std::shared_ptr<TerminalConfigNotifier> config) : m_config(std::move(config))
{
    connect(m_config.get(), &Notifier::changed, this, &LastSyncNotifier::follow);
    // Takes up a value loaded before the connection, which no later signal would report.
    follow();
}

void LastSyncNotifier::follow()
{
    const auto& state = m_config->state();
    if (!state.hasValue() || state.hasError()) {
        return;
    }
    std::optional<QDateTime> at;
    if (*state.value) {
        at = (*state.value)->lastSyncAt;
    }
    if (at == this->state()) {
        return;
    }
    setState(std::move(at));
}

} // namespace pos
