#include "hardware/log/hardware_events_notifier.h"

#include "core/db/db_provider.h"

namespace pos {

const Provider<HardwareEventsNotifier> hardwareEventsProvider{
    "hardwareEventsProvider",
    [](ProviderContainer& c) {
        return std::make_shared<HardwareEventsNotifier>(c.read(dbProvider), c.read(hardwareLogProblemsOnlyProvider));
    },
    true,
};

HardwareEventsNotifier::HardwareEventsNotifier(std::shared_ptr<AppDb> db, std::shared_ptr<HardwareLogFilterNotifier> filter) :
    m_db(std::move(db)), m_filter(std::move(filter))
{
    connect(m_filter.get(), &Notifier::changed, this, [this] { follow(); });
    follow();
}

void HardwareEventsNotifier::follow()
{
    // A new watch for the new switch; the old one's late answers are dropped
    // with it, so a list of the other filter never shows.
    m_watch = m_db->watchHardwareEvents(m_filter->state());
    DeviceLogStore::EventsWatch* w = m_watch.get();
    connect(w, &QueryWatchBase::updated, this, [this, w] { setState(state().withValue(*w->value())); });
    connect(w, &QueryWatchBase::failed, this, [this](const QString& error) { setState(state().withError(error)); });
}

} // namespace pos
