#include "core/providers/provider_container.h"

#include <algorithm>

namespace pos {

ProviderContainer::Entry* ProviderContainer::find(const void* key)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [key](const Entry& e) { return e.key == key; });
    return it == m_entries.end() ? nullptr : &*it;
}

void ProviderContainer::disposeEntry(Entry& e)
{
    for (auto& fn : e.onDispose) {
        fn();
    }
    e.value.reset();
}

void ProviderContainer::release(const void* key)
{
    Entry* e = find(key);
    if (!e) {
        return;
    }
    if (--e->watchers <= 0 && e->autoDispose) {
        invalidate(key);
    }
}

void ProviderContainer::invalidate(const void* key)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [key](const Entry& e) { return e.key == key; });
    if (it == m_entries.end()) {
        return;
    }
    Entry e = std::move(*it);
    m_entries.erase(it);
    disposeEntry(e);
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
