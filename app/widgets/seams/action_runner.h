#pragma once

#include "widgets/seams/user_error.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

class QWidget;

namespace pos {

class BusyButton;

namespace detail {

template <class T>
struct TaskValue;
template <class T>
struct TaskValue<QCoro::Task<T>> {
    using type = T;
};

// What an action gives its continuation: its value, or nothing for void.
// Chosen per value type, since void(T) is not a type for T = void.
template <class T>
struct DoneFnOf {
    using type = std::function<void(T)>;
};
template <>
struct DoneFnOf<void> {
    using type = std::function<void()>;
};
template <class T>
using DoneFn = typename DoneFnOf<T>::type;

} // namespace detail

// Runs a screen's actions (a coroutine started by a button) for as long as
// its owner lives. One action at a time: a second press while the first
// runs is ignored, and the busy state lets the button show it. When the
// owner is gone the action runs on to its end (half a save is worse than a
// closed dialog) but nothing of the screen is called back, so an action
// must not capture the widget itself.
class ActionRunner : public QObject {
    Q_OBJECT
public:
    explicit ActionRunner(QObject* owner);

    bool isBusy() const { return m_busy; }

    // The control is disabled while an action runs.
    void disableWhileBusy(QWidget* control);
    // The button shows its turning circle, and is disabled, while an action
    // runs: the way a button that starts work shows it.
    void showBusyOn(BusyButton* button);

    // Starts action(), a callable returning QCoro::Task<T>; false when one
    // is already running. onDone gets the value; a failure becomes a
    // UserError for onError, or for failed() when there is no onError.
    template <class Action, class T = typename detail::TaskValue<std::invoke_result_t<Action&>>::type>
    bool run(
        Action action, std::type_identity_t<detail::DoneFn<T>> onDone = {}, std::function<void(const UserError&)> onError = {})
    {
        if (m_busy) {
            return false;
        }
        setBusy(true);
        // The driver keeps the callable alive: a coroutine lambda's captures
        // live in it, not in the coroutine.
        drive<T, Action>(this, std::move(action), std::move(onDone), std::move(onError), true);
        return true;
    }

    // Starts action() beside any other, without the one-at-a-time rule and
    // without showing busy: for work each input starts anew (a quantity
    // step, a rebuilt index) where the newest input decides. The owner's
    // lifetime and the failure rule are the same as run's.
    template <class Action, class T = typename detail::TaskValue<std::invoke_result_t<Action&>>::type>
    void start(
        Action action, std::type_identity_t<detail::DoneFn<T>> onDone = {}, std::function<void(const UserError&)> onError = {})
    {
        drive<T, Action>(this, std::move(action), std::move(onDone), std::move(onError), false);
    }

    // Starts action() once every action queued before it has ended, in the
    // order queued, without showing busy: for inputs that each count and
    // must not overtake one another (a second product tapped while the
    // first is being added). Queued work runs on when the owner goes; only
    // the callbacks are dropped.
    template <class Action, class T = typename detail::TaskValue<std::invoke_result_t<Action&>>::type>
    void enqueue(
        Action action, std::type_identity_t<detail::DoneFn<T>> onDone = {}, std::function<void(const UserError&)> onError = {})
    {
        m_queue->waiting.append([self = QPointer<ActionRunner>(this), action = std::move(action), onDone = std::move(onDone),
                                    onError = std::move(onError)]() mutable {
            return drive<T, Action>(self, std::move(action), std::move(onDone), std::move(onError), false);
        });
        if (!m_queue->running) {
            m_queue->running = true;
            drain(m_queue);
        }
    }
    // Queued actions not yet ended, the running one included.
    bool hasQueued() const { return m_queue->running; }

signals:
    void busyChanged(bool busy);
    void failed(const pos::UserError& error);

private:
    template <class T, class Action>
    static QCoro::Task<void> drive(QPointer<ActionRunner> self, Action action, detail::DoneFn<T> onDone,
        std::function<void(const UserError&)> onError, bool exclusive)
    {
        using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
        std::optional<Value> value;
        std::exception_ptr error;
        try {
            QCoro::Task<T> task = action();
            if constexpr (std::is_void_v<T>) {
                co_await task;
                value.emplace();
            } else {
                value.emplace(co_await task);
            }
        } catch (...) {
            error = std::current_exception();
        }
        if (!self) {
            co_return;
        }
        if (exclusive) {
            self->setBusy(false);
            // Whoever heard busyChanged may have closed the screen.
            if (!self) {
                co_return;
            }
        }
        if (error) {
            self->report(error, onError);
            co_return;
        }
        try {
            if (onDone) {
                if constexpr (std::is_void_v<T>) {
                    onDone();
                } else {
                    onDone(std::move(*value));
                }
            }
        } catch (...) {
            // The screen's own handling failed; the cashier hears of it the same way.
            if (self) {
                self->report(std::current_exception(), onError);
            }
        }
    }

    void setBusy(bool busy);
    void report(const std::exception_ptr& error, const std::function<void(const UserError&)>& onError);

    // Shared with the running drain, which may outlive the runner.
    struct Queue {
        QList<std::function<QCoro::Task<void>()>> waiting;
        bool running = false;
    };
    static QCoro::Task<void> drain(std::shared_ptr<Queue> queue);

    bool m_busy = false;
    std::shared_ptr<Queue> m_queue = std::make_shared<Queue>();
};

} // namespace pos
