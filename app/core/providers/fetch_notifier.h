#pragma once

#include "core/providers/async_state.h"
#include "core/providers/fetch_retry.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "utils/clock.h"

#include <QCoroTask>
#include <QMetaMethod>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace pos {

// A value read from the server. A read again (refresh, a dependency's
// change, a retry) keeps the last value and error and sets `refreshing`;
// the answer of a read that a newer one has overtaken is dropped. A failed
// read is retried on fetchRetryDelay's schedule while someone follows the
// state (a connection to changed()), never after an answer of the wrong
// shape. The first read starts when it is made.
template <class T>
class FetchNotifier : public StateNotifier<AsyncState<T>> {
public:
    using Fetch = std::function<QCoro::Task<T>()>;

    FetchNotifier(const Clock& clock, Fetch fetch, QObject* parent = nullptr) :
        StateNotifier<AsyncState<T>>({}, parent), m_fetch(std::move(fetch))
    {
        m_retry = clock.timer(std::chrono::milliseconds(0), TimerMode::SingleShot, this, [this] { retryDue(); });
        refresh();
    }

    // Reads again now, with a fresh retry schedule.
    void refresh()
    {
        m_retries = 0;
        m_retryOnWatch = false;
        m_retry->stop();
        startRead();
    }

    // Reads again whenever `source` changes (the session, a filter).
    void dependOn(const Notifier* source)
    {
        QObject::connect(source, &Notifier::changed, this, [this] { refresh(); });
    }

    // The same for a provider's object, which this notifier keeps alive: a
    // filter lives as long as the list that reads by it.
    template <class N>
    void dependOn(ProviderWatch<N> watch)
    {
        dependOn(static_cast<const Notifier*>(watch.get()));
        m_held.push_back(std::make_shared<ProviderWatch<N>>(std::move(watch)));
    }

    bool isWatched() const { return this->isSignalConnected(changedSignal()); }

    // For reads whose failure should stand until someone reads again (a
    // refresh or a dependency's change) rather than be retried on its own.
    void setRetrying(bool on)
    {
        m_retrying = on;
        if (!on) {
            m_retry->stop();
            m_retryOnWatch = false;
        }
    }

protected:
    void connectNotify(const QMetaMethod& signal) override
    {
        // A retry that fell due while nobody watched runs once someone does;
        // from the timer, not from inside connect().
        if (signal == changedSignal() && m_retryOnWatch) {
            m_retryOnWatch = false;
            m_retry->setInterval(std::chrono::milliseconds(0));
            m_retry->start();
        }
    }

private:
    static QMetaMethod changedSignal() { return QMetaMethod::fromSignal(&Notifier::changed); }

    void startRead()
    {
        const quint64 generation = ++m_generation;
        if (!this->state().isLoading()) {
            this->setState(this->state().withRefreshing(true));
        }
        read(this, m_fetch, generation);
    }

    void retryDue()
    {
        if (!isWatched()) {
            m_retryOnWatch = true;
            return;
        }
        ++m_retries;
        startRead();
    }

    void answered(quint64 generation, std::optional<T> value, std::exception_ptr failure)
    {
        if (generation != m_generation) {
            return; // a newer read has started
        }
        if (value) {
            m_retries = 0;
            this->setState(this->state().withValue(std::move(*value)));
            return;
        }
        this->setState(this->state().withError(fetchFailureText(failure), failure));
        const std::optional<std::chrono::milliseconds> wait
            = !m_retrying || isFormatFailure(failure) ? std::nullopt : fetchRetryDelay(m_retries);
        if (wait) {
            m_retry->setInterval(*wait);
            m_retry->start();
        }
    }

    // Static, holding a copy of the fetch: the notifier may go while the
    // read is on its way, and then nothing is called back.
    static QCoro::Task<void> read(QPointer<FetchNotifier> self, Fetch fetch, quint64 generation)
    {
        std::optional<T> value;
        std::exception_ptr failure;
        try {
            QCoro::Task<T> task = fetch();
            value.emplace(co_await task);
        } catch (...) {
            failure = std::current_exception();
        }
        if (self) {
            self->answered(generation, std::move(value), failure);
        }
    }

    Fetch m_fetch;
    std::vector<std::shared_ptr<void>> m_held;
    std::unique_ptr<ClockTimer> m_retry;
    quint64 m_generation = 0;
    int m_retries = 0;
    bool m_retryOnWatch = false;
    bool m_retrying = true;
};

} // namespace pos
