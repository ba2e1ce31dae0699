#pragma once

#include "core/db/query_watch.h"
#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace pos {

// One widget's hold on what it shows: the watch or provider object it
// follows and the connections that call it back. A child of the widget, so
// it goes with it: the watch is released and no callback comes afterwards.
// Made by bindState() below.
class Binding : public QObject {
    Q_OBJECT
public:
    explicit Binding(QObject* owner);
    ~Binding() override;

    // Kept until the binding goes, then released in reverse order.
    void hold(std::shared_ptr<void> keep);
    void track(QMetaObject::Connection connection);

private:
    std::vector<QMetaObject::Connection> m_connections;
    std::vector<std::shared_ptr<void>> m_held;
};

template <class T>
using StateCallback = std::function<void(const AsyncState<T>&)>;

namespace detail {

template <class T>
inline constexpr bool isAsyncState = false;
template <class T>
inline constexpr bool isAsyncState<AsyncState<T>> = true;

template <class T>
AsyncState<T> stateOf(const QueryWatch<T>& watch)
{
    AsyncState<T> state;
    state.value = watch.value();
    if (!watch.error().isEmpty()) {
        state.error = watch.error();
    }
    return state;
}

template <class T>
Binding* follow(Binding* binding, const StateNotifier<AsyncState<T>>& notifier, std::type_identity_t<StateCallback<T>> onState)
{
    const auto* source = &notifier;
    binding->track(QObject::connect(source, &Notifier::changed, binding, [source, onState] { onState(source->state()); }));
    onState(notifier.state());
    return binding;
}

// A state holder whose state is always there (a controller's status).
template <class T>
requires(!isAsyncState<T>) Binding* follow(
    Binding* binding, const StateNotifier<T>& notifier, std::type_identity_t<std::function<void(const T&)>> onState)
{
    const auto* source = &notifier;
    binding->track(QObject::connect(source, &Notifier::changed, binding, [source, onState] { onState(source->state()); }));
    onState(notifier.state());
    return binding;
}

template <class T>
Binding* follow(Binding* binding, const QueryWatch<T>& watch, std::type_identity_t<StateCallback<T>> onState)
{
    const auto* source = &watch;
    const auto emitState = [source, onState] { onState(stateOf(*source)); };
    binding->track(QObject::connect(source, &QueryWatchBase::updated, binding, emitState));
    binding->track(QObject::connect(source, &QueryWatchBase::failed, binding, emitState));
    onState(stateOf(watch));
    return binding;
}

} // namespace detail

// Named apart from std::bind, which argument-dependent lookup would
// otherwise prefer for a std::unique_ptr argument.

// The widget follows a state holder that lives longer than it does. The
// callback sees the state now and after every change, until the widget goes.
template <class T>
Binding* bindState(QObject* owner, const StateNotifier<AsyncState<T>>& notifier, std::type_identity_t<StateCallback<T>> onState)
{
    return detail::follow<T>(new Binding(owner), notifier, std::move(onState));
}

// The widget follows a state holder whose state is never loading or failed.
template <class T>
requires(!detail::isAsyncState<T>) Binding* bindState(
    QObject* owner, const StateNotifier<T>& notifier, std::type_identity_t<std::function<void(const T&)>> onState)
{
    return detail::follow<T>(new Binding(owner), notifier, std::move(onState));
}

// The widget follows a watched query someone else owns.
template <class T>
Binding* bindState(QObject* owner, const QueryWatch<T>& watch, std::type_identity_t<StateCallback<T>> onState)
{
    return detail::follow<T>(new Binding(owner), watch, std::move(onState));
}

// The widget owns the watched query: it stops with the widget, and a run
// still on the worker then reports to no one.
template <class T>
Binding* bindState(QObject* owner, std::unique_ptr<QueryWatch<T>> watch, std::type_identity_t<StateCallback<T>> onState)
{
    auto* binding = new Binding(owner);
    const QueryWatch<T>& source = *watch;
    binding->hold(std::shared_ptr<QueryWatch<T>>(std::move(watch)));
    return detail::follow<T>(binding, source, std::move(onState));
}

// The widget follows a provider's object (a state holder or a watched
// query), watching the provider for its own lifetime: an auto-dispose
// provider lives as long as the widget.
template <class N, class F>
Binding* bindState(QObject* owner, ProviderContainer& container, const Provider<N>& provider, F onState)
{
    auto* binding = new Binding(owner);
    auto watch = std::make_shared<ProviderWatch<N>>(container.watch(provider));
    const N& source = **watch;
    binding->hold(std::move(watch));
    return detail::follow(binding, source, std::move(onState));
}

} // namespace pos
