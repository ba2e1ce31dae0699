/*
 * Carries the release from the checker to the screens. ReleaseController starts loading the kept
 * manifest when it is built, and check() later puts the result of a refresh in its place.
 * UpdateStatusNotifier follows the controller and publishes a status only when it differs from the
 * last one. The coroutines own a share of the checker and test a QPointer after waiting, because
 * the controller can be gone by then.
 */
#include "features/release/release_controller.h"

#include "features/release/update_checker.h"

#include <QPointer>
#include <QUrl>

namespace pos {

namespace {

// Takes the checker by value so that the coroutine frame keeps it alive during the wait. A failed
// read is passed on as text: the constructor does not await this task, so an exception would reach
// nobody.
QCoro::Task<void> loadHeld(std::shared_ptr<UpdateChecker> checker, QPointer<ReleaseController> self,
    std::function<void(std::optional<ReleaseInfo>, std::optional<QString>)> publish)
{
    std::optional<ReleaseInfo> kept;
    std::optional<QString> error;
    try {
        kept = co_await checker->held();
    } catch (const std::exception& e) {
        error = QString::fromStdString(e.what());
    }
    if (self) {
        publish(std::move(kept), std::move(error));
    }
}

} // namespace

ReleaseController::ReleaseController(std::shared_ptr<UpdateChecker> checker) : m_checker(std::move(checker))
{
    QPointer<ReleaseController> self(this);
    const auto publish = [self](std::optional<ReleaseInfo> kept, std::optional<QString> error) {
        // A check that finished first already gave a newer value.
        if (!self || !self->state().isLoading()) {
            return;
        }
        self->setState(error ? self->state().withError(*error) : self->state().withValue(std::move(kept)));
    };
    loadHeld(m_checker, self, publish);
}

QCoro::Task<void> ReleaseController::check(bool force)
{
    QPointer<ReleaseController> self(this);
    const std::shared_ptr<UpdateChecker> checker = m_checker;
    std::optional<ReleaseInfo> next = co_await checker->refresh(force);
    if (self) {
        self->setState(self->state().withValue(std::move(next)));
    }
}

std::optional<ReleaseInfo> ReleaseController::current() const
{
    // The value is an optional inside an optional: the outer one is empty until something was
    // loaded, the inner one when no release is kept. Both come out as none.
    if (state().hasError() || !state().value) {
        return std::nullopt;
    }
    return *state().value;
}

UpdateStatusNotifier::UpdateStatusNotifier(std::shared_ptr<ReleaseController> release, QString runningVersion) :
    m_release(std::move(release)), m_running(std::move(runningVersion))
{
    connect(m_release.get(), &Notifier::changed, this, &UpdateStatusNotifier::follow);
    follow();
}

void UpdateStatusNotifier::follow()
{
    UpdateStatus next = statusFor(m_running, m_release->current());
    if (!(next == state())) {
        setState(std::move(next));
    }
}

bool openDownload(const ReleaseInfo& release, const std::function<bool(const QUrl&)>& open)
{
    // The raw entry is read first to tell a platform without an installer, which fails quietly,
    // from a refused address, which is logged.
    const std::optional<QString> raw = release.rawUrlForThisDevice();
    if (!raw) {
        return false;
    }
    if (!release.urlForThisDevice()) {
        qWarning("The installer address is ignored: only HTTPS addresses are opened (%s)", qPrintable(*raw));
        return false;
    }
    const QUrl url(*raw, QUrl::StrictMode);
    if (!url.isValid() || !open) {
        return false;
    }
    try {
        return open(url);
    } catch (...) {
        return false;
    }
}

} // namespace pos
