#include "core/providers/provider_container.h"

#include <QString>
#include <algorithm>
#include <stdexcept>

namespace pos {

ProviderContainer::~ProviderContainer()
{
    // Watches still held elsewhere must not reach back into a dead container.
    m_link->container = nullptr;
    dispose();
}

ProviderContainer::Entry& ProviderContainer::readEntry(
    const void* key, const char* name, bool autoDispose, const std::function<std::shared_ptr<void>()>& make)
{
    Entry* found = find(key);
    if (!found) {
        if (std::find(m_buildingKeys.begin(), m_buildingKeys.end(), key) != m_buildingKeys.end()) {
            throw std::logic_error(
                QStringLiteral("Provider %1 reads itself while it is being made").arg(QLatin1String(name)).toStdString());
        }
        // Collects the reads of this factory; popped however it ends.
        struct Frame {
            ProviderContainer& c;
            Frame(ProviderContainer& container, const void* key) : c(container)
            {
                c.m_building.emplace_back();
                c.m_buildingKeys.push_back(key);
            }
            ~Frame()
            {
                c.m_building.pop_back();
                c.m_buildingKeys.pop_back();
            }
        };
        std::shared_ptr<void> value;
        std::vector<Id> reads;
        {
            Frame frame(*this, key);
            value = make();
            reads = std::move(m_building.back());
        }
        m_entries.push_back(Entry{key, m_nextId++, std::move(value), 0, autoDispose, {}, std::move(reads)});
        found = &m_entries.back();
    }
    if (!m_building.empty()) {
        m_building.back().push_back(found->id);
    }
    return *found;
}

ProviderContainer::Entry* ProviderContainer::find(const void* key)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [key](const Entry& e) { return e.key == key; });
    return it == m_entries.end() ? nullptr : &*it;
}

ProviderContainer::Entry* ProviderContainer::findId(Id id)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    return it == m_entries.end() ? nullptr : &*it;
}

void ProviderContainer::disposeEntry(Entry& e)
{
    for (auto& fn : e.onDispose) {
        fn();
    }
    e.value.reset();
}

void ProviderContainer::release(Id id)
{
    // A watch of an object already replaced finds nothing to release.
    Entry* e = findId(id);
    if (!e) {
        return;
    }
    if (--e->watchers <= 0 && e->autoDispose) {
        invalidateId(id);
    }
}

void ProviderContainer::invalidate(const void* key)
{
    if (Entry* e = find(key)) {
        invalidateId(e->id);
    }
}

void ProviderContainer::invalidateId(Id id)
{
    // The object and everything built from it, directly or not. A dependent
    // always comes after what it read, so one pass in creation order finds
    // them all.
    std::vector<Id> doomed{id};
    bool started = false;
    for (const Entry& e : m_entries) {
        if (e.id == id) {
            started = true;
            continue;
        }
        if (started && std::any_of(e.dependsOn.begin(), e.dependsOn.end(), [&doomed](Id d) {
                return std::find(doomed.begin(), doomed.end(), d) != doomed.end();
            })) {
            doomed.push_back(e.id);
        }
    }
    // Taken out first, so disposal code that reaches the container (a watch
    // dropped by a disposed object) sees a consistent list.
    std::vector<Entry> gone;
    auto keep = std::stable_partition(m_entries.begin(), m_entries.end(),
        [&doomed](const Entry& e) { return std::find(doomed.begin(), doomed.end(), e.id) == doomed.end(); });
    std::move(keep, m_entries.end(), std::back_inserter(gone));
    m_entries.erase(keep, m_entries.end());
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        disposeEntry(*it);
    }
}

void ProviderContainer::dispose()
{
    while (!m_entries.empty()) {
        Entry e = std::move(m_entries.back());
        m_entries.pop_back();
        disposeEntry(e);
    }
}

} // namespace pos
