#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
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

template <class T>
class ProviderWatch;

// The app-wide container. Objects are disposed in reverse order of creation,
// so nothing outlives what it was built from.
class ProviderContainer {
public:
    ProviderContainer() = default;
    ~ProviderContainer() { dispose(); }
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    // The object, made now when missing. Reading does not keep an
    // auto-dispose object alive; watching does.
    template <class T>
    std::shared_ptr<T> read(const Provider<T>& p)
    {
        if (Entry* e = find(&p)) {
            return std::static_pointer_cast<T>(e->value);
        }
        std::shared_ptr<T> value = m_overrides.contains(&p) ? std::static_pointer_cast<T>(m_overrides.at(&p)) : p.create(*this);
        m_entries.push_back(Entry{&p, value, 0, p.autoDispose, {}});
        return value;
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

    // Disposes one provider's object now; the next read makes a new one.
    void invalidate(const void* key);
    void dispose();

private:
    template <class T>
    friend class ProviderWatch;

    struct Entry {
        const void* key;
        std::shared_ptr<void> value;
        int watchers;
        bool autoDispose;
        std::vector<std::function<void()>> onDispose;
    };

    Entry* find(const void* key);
    void release(const void* key);
    static void disposeEntry(Entry& e);

    std::vector<Entry> m_entries; // in order of creation
    std::map<const void*, std::shared_ptr<void>> m_overrides;
};

// Keeps a provider's object alive while held; an auto-dispose object goes
// when its last watch is dropped.
template <class T>
class ProviderWatch {
public:
    ProviderWatch() = default;
    ProviderWatch(ProviderContainer* c, const void* key, std::shared_ptr<T> value) :
        m_container(c), m_key(key), m_value(std::move(value))
    {
    }
    ProviderWatch(ProviderWatch&& o) noexcept { *this = std::move(o); }
    ProviderWatch& operator=(ProviderWatch&& o) noexcept
    {
        reset();
        m_container = std::exchange(o.m_container, nullptr);
        m_key = o.m_key;
        m_value = std::move(o.m_value);
        return *this;
    }
    ~ProviderWatch() { reset(); }

    T* operator->() const { return m_value.get(); }
    T& operator*() const { return *m_value; }
    T* get() const { return m_value.get(); }

    void reset()
    {
        m_value.reset();
        if (auto* c = std::exchange(m_container, nullptr)) {
            c->release(m_key);
        }
    }

private:
    ProviderContainer* m_container = nullptr;
    const void* m_key = nullptr;
    std::shared_ptr<T> m_value;
};

template <class T>
ProviderWatch<T> ProviderContainer::watch(const Provider<T>& p)
{
    auto value = read(p);
    find(&p)->watchers++;
    return ProviderWatch<T>(this, &p, std::move(value));
}

} // namespace pos
