#pragma once

#include "core/providers/provider_container.h"

#include <functional>
#include <map>
#include <memory>

namespace pos {

// One auto-dispose provider per key (a customer's detail, a list page): each
// key's object is made on first use and released when the last watcher of
// that key lets go, without touching the others. Declared once, like a
// provider; `family(key)` is the key's provider.
template <class Key, class T>
class ProviderFamily {
public:
    using Create = std::function<std::shared_ptr<T>(ProviderContainer&, const Key&)>;

    ProviderFamily(const char* name, Create create) : m_name(name), m_create(std::move(create)) { }
    ProviderFamily(const ProviderFamily&) = delete;
    ProviderFamily& operator=(const ProviderFamily&) = delete;

    const Provider<T>& operator()(const Key& key) const
    {
        auto it = m_members.find(key);
        if (it == m_members.end()) {
            // The container tells providers apart by address, so each key's
            // provider stays where it is for the family's life (it is a name
            // and a function; the object is what goes).
            auto made = std::make_unique<Provider<T>>(
                Provider<T>{m_name, [create = m_create, key](ProviderContainer& c) { return create(c, key); }, true});
            it = m_members.emplace(key, std::move(made)).first;
        }
        return *it->second;
    }

private:
    const char* m_name;
    Create m_create;
    mutable std::map<Key, std::unique_ptr<Provider<T>>> m_members;
};

} // namespace pos
