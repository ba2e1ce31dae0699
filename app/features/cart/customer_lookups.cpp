/*
 * Hands out one shared lookup per phone number, holding it only weakly so that its watchers decide
 * how long it lives.
 */
#include "features/cart/customer_lookups.h"

namespace pos {

CustomerLookups::CustomerLookups(std::shared_ptr<BackendApi> api) : m_api(std::move(api)) { }

std::shared_ptr<CustomerLookupNotifier> CustomerLookups::watch(const QString& phone)
{
    if (std::shared_ptr<CustomerLookupNotifier> live = m_live.value(phone).lock()) {
        return live;
    }
    // Drop the entries of lookups nobody watches any more.
    for (auto it = m_live.begin(); it != m_live.end();) {
        // erase() already returns the next entry, so the loop advances exactly once either way.
        it = it->expired() ? m_live.erase(it) : std::next(it);
    }
    auto made = std::make_shared<CustomerLookupNotifier>(m_api, phone);
    m_live.insert(phone, made);
    return made;
}

} // namespace pos
