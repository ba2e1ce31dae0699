#pragma once

#include "core/providers/async_state.h"
#include "core/db/sql_database.h"
#include "core/providers/notifier.h"

#include <memory>

namespace pos {

// A state holder that follows a watched query: loading until the first
// result, then every new result or failure as it comes.
template <class T>
class WatchNotifier : public StateNotifier<AsyncState<T>> {
public:
    // `keepAlive` is what the watch reads from (the database), held so it
    // outlives the watch.
    WatchNotifier(std::unique_ptr<QueryWatch<T>> watch, std::shared_ptr<void> keepAlive = {}) :
        m_keepAlive(std::move(keepAlive)), m_watch(std::move(watch))
    {
        QueryWatch<T>* w = m_watch.get();
        QObject::connect(w, &QueryWatchBase::updated, this, [this, w] { this->setState(this->state().withValue(*w->value())); });
        QObject::connect(
            w, &QueryWatchBase::failed, this, [this](const QString& error) { this->setState(this->state().withError(error)); });
        // The first result may already be in.
        if (w->hasValue()) {
            this->setState(this->state().withValue(*w->value()));
        }
    }

private:
    std::shared_ptr<void> m_keepAlive;
    std::unique_ptr<QueryWatch<T>> m_watch;
};

} // namespace pos
