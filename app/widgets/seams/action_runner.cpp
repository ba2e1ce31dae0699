/*
 * Holds the busy state that controls follow, works through queued actions one at a time and hands
 * failures to whoever asked for them.
 */
#include "widgets/seams/action_runner.h"

#include "widgets/controls/busy_button.h"

#include <QWidget>

namespace pos {

ActionRunner::ActionRunner(QObject* owner) : QObject(owner) { }

void ActionRunner::disableWhileBusy(QWidget* control)
{
    // Set once by hand, as busyChanged comes only with the next change.
    control->setEnabled(!m_busy);
    connect(this, &ActionRunner::busyChanged, control, [control](bool busy) { control->setEnabled(!busy); });
}

void ActionRunner::showBusyOn(BusyButton* button)
{
    button->setBusy(m_busy);
    connect(this, &ActionRunner::busyChanged, button, [button](bool busy) { button->setBusy(busy); });
}

void ActionRunner::setBusy(bool busy)
{
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    emit busyChanged(busy);
}

QCoro::Task<void> ActionRunner::drain(std::shared_ptr<Queue> queue)
{
    while (!queue->waiting.isEmpty()) {
        // Taken off the list but kept here, so the callable outlives its coroutine. Actions added
        // during the await are found by the next loop test.
        const std::function<QCoro::Task<void>()> next = queue->waiting.takeFirst();
        QCoro::Task<void> running = next();
        co_await std::move(running);
    }
    queue->running = false;
}

void ActionRunner::report(const std::exception_ptr& error, const std::function<void(const UserError&)>& onError)
{
    const UserError shown = userErrorFrom(error);
    if (onError) {
        onError(shown);
    } else {
        emit failed(shown);
    }
}

} // namespace pos
