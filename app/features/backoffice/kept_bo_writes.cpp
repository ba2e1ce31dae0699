#include "features/backoffice/kept_bo_writes.h"

namespace pos {

std::optional<KeyedBoSend> KeptBoWrites::kept(const QString& write) const
{
    const auto it = m_kept.find(write);
    if (it == m_kept.end() || !(it->second.outcomeUnknown() || it->second.inFlight())) {
        return std::nullopt;
    }
    return it->second;
}

void KeptBoWrites::follow(const QString& write, const KeyedBoSend& send)
{
    if (send.outcomeUnknown() || send.inFlight()) {
        m_kept.insert_or_assign(write, send);
    } else {
        m_kept.erase(write);
    }
    emit followed(write);
}

const Provider<KeptBoWrites> keptBoWritesProvider = stateProvider<KeptBoWrites>("keptBoWritesProvider");

} // namespace pos
