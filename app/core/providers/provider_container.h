#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace pos {

class ProviderContainer;

// A typed key for one app-wide object. Declared once beside what it holds;
// the container makes the object on first use with the factory, which may
// read other providers.
template <class T>
struct Provider {
    const char* name;
    std::function<std::shared_ptr<T>(ProviderContainer&)> create;
    // Disposed when the last watcher lets go, instead of living for the run.
    bool autoDispose = false;
};

// Providers whose object starts in its own default state and reads no other
// provider: a run-wide choice, or a screen's filter or selection, which goes
// when the last screen watching it does.
template <class T>
Provider<T> stateProvider(const char* name)
{
    return Provider<T>{name, [](ProviderContainer&) { return std::make_shared<T>(); }, false};
}

template <class T>
Provider<T> screenStateProvider(const char* name)
{
    return Provider<T>{name, [](ProviderContainer&) { return std::make_shared<T>(); }, true};
}

template <class T>
class ProviderWatch;

namespace detail {

// What a watch reaches its container through. The container clears it when
// it goes, so a watch that outlives it lets go of nothing.
struct ContainerLink {
    ProviderContainer* container;
};

} // namespace detail

// The app-wide container. Objects are disposed in reverse order of creation,
// so nothing outlives what it was built from. An object whose factory read
// another provider goes whenever that one goes, so nothing keeps using an
// object that has been replaced.
class ProviderContainer {
public:
    ProviderContainer() = default;
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    // The object, made now when missing. Reading does not keep an
    // auto-dispose object alive; watching does.
    template <class T>
    std::shared_ptr<T> read(const Provider<T>& p)
    {
        return std::static_pointer_cast<T>(readEntry(&p, p.name, p.autoDispose, [&p, this]() -> std::shared_ptr<void> {
            if (auto it = m_overrides.find(&p); it != m_overrides.end()) {
                return it->second;
            }
            return p.create(*this);
        }).value);
    }

    // Several objects, read in the order given, so disposed in its reverse.
    template <class... T>
    std::tuple<std::shared_ptr<T>...> readAll(const Provider<T>&... p)
    {
        // The elements of a braced list are read left to right.
        return std::tuple<std::shared_ptr<T>...>{read(p)...};
    }

    template <class T>
    ProviderWatch<T> watch(const Provider<T>& p);

    // Runs when the provider's object is disposed (before it is released).
    template <class T>
    void onDispose(const Provider<T>& p, std::function<void()> fn)
    {
        if (Entry* e = find(&p)) {
            e->onDispose.push_back(std::move(fn));
        }
    }

    // Tests replace a provider's object before anything reads it.
    template <class T>
    void overrideWith(const Provider<T>& p, std::shared_ptr<T> value)
    {
        m_overrides[&p] = std::move(value);
    }

    template <class T>
    bool exists(const Provider<T>& p) const
    {
        return const_cast<ProviderContainer*>(this)->find(&p) != nullptr;
    }

    // Disposes one provider's object now, and every object built from it;
    // the next read makes new ones.
    void invalidate(const void* key);
    template <class T>
    void invalidate(const Provider<T>& p)
    {
        invalidate(static_cast<const void*>(&p));
    }
    void dispose();

private:
    template <class T>
    friend class ProviderWatch;

    using Id = std::uint64_t;

    struct Entry {
        const void* key;
        // One object's life: a provider made again after an invalidation
        // gets a new id, so watches of the old object cannot touch it.
        Id id;
        std::shared_ptr<void> value;
        int watchers;
        bool autoDispose;
        std::vector<std::function<void()>> onDispose;
        // Objects the factory read while it ran.
        std::vector<Id> dependsOn;
    };

    Entry& readEntry(const void* key, const char* name, bool autoDispose, const std::function<std::shared_ptr<void>()>& make);
    Entry* find(const void* key);
    Entry* findId(Id id);
    void release(Id id);
    void invalidateId(Id id);
    static void disposeEntry(Entry& e);

    std::vector<Entry> m_entries; // in order of creation
    std::map<const void*, std::shared_ptr<void>> m_overrides;
    // One frame per factory running now, collecting what it reads.
    std::vector<std::vector<Id>> m_building;
    std::vector<const void*> m_buildingKeys;
    Id m_nextId = 1;
    std::shared_ptr<detail::ContainerLink> m_link = std::make_shared<detail::ContainerLink>(detail::ContainerLink{this});
};

// Keeps a provider's object alive while held; an auto-dispose object goes
// when its last watch is dropped. A watch that outlives its container is
// harmless: dropping it then only drops the object.
template <class T>
class ProviderWatch {
public:
    ProviderWatch() = default;
    ProviderWatch(ProviderWatch&& o) noexcept { *this = std::move(o); }
    ProviderWatch& operator=(ProviderWatch&& o) noexcept
    {
        if (this != &o) {
            reset();
            m_link = std::move(o.m_link);
            m_id = std::exchange(o.m_id, 0);
            m_value = std::move(o.m_value);
        }
        return *this;
    }
    ~ProviderWatch() { reset(); }

    T* operator->() const { return m_value.get(); }
    T& operator*() const { return *m_value; }
    T* get() const { return m_value.get(); }
    explicit operator bool() const { return m_value != nullptr; }

    void reset()
    {
        m_value.reset();
        std::weak_ptr<detail::ContainerLink> link = std::exchange(m_link, {});
        if (auto l = link.lock(); l && l->container) {
            l->container->release(std::exchange(m_id, 0));
        }
    }

private:
    friend class ProviderContainer;
    ProviderWatch(std::weak_ptr<detail::ContainerLink> link, std::uint64_t id, std::shared_ptr<T> value) :
        m_link(std::move(link)), m_id(id), m_value(std::move(value))
    {
    }

    std::weak_ptr<detail::ContainerLink> m_link;
    std::uint64_t m_id = 0;
    std::shared_ptr<T> m_value;
};

template <class T>
ProviderWatch<T> ProviderContainer::watch(const Provider<T>& p)
{
    auto value = read(p);
    Entry* e = find(&p);
    e->watchers++;
    return ProviderWatch<T>(m_link, e->id, std::move(value));
}

} // namespace pos
