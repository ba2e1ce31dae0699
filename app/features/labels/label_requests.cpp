/*
 * Keeps the label request list current by running one fetch on session changes, on a timer and on
 * demand. All three go through run(), which first settles the timer and then refreshes the fetch;
 * the fetch's state is copied into this notifier whenever it changes. The print permission is
 * checked in two places: run() uses it to decide on the timer, and the read itself gives an empty
 * list without it.
 */
#include "features/labels/label_requests.h"

#include "core/api/backend_api.h"
#include "core/providers/clock_provider.h"
#include "features/auth/permitted.h"
#include "features/auth/session_controller.h"
#include "features/auth/session_controller_provider.h"
#include "features/gate/backend_provider.h"
#include "features/labels/label_reports_notifier.h"
#include "utils/json.h"

namespace pos {

namespace {

// The read lambda is no coroutine itself, so it needs an empty list already wrapped in a task.
QCoro::Task<QList<LabelRequest>> noLabelRequests() { co_return QList<LabelRequest>{}; }

} // namespace

const Provider<LabelRequestsNotifier> labelRequestsProvider{
    "labelRequestsProvider",
    [](ProviderContainer& c) {
        return std::make_shared<LabelRequestsNotifier>(
            c.read(sessionControllerProvider), c.read(labelReportsProvider), c.read(backendProvider), *c.read(clockProvider));
    },
};

LabelRequestsNotifier::LabelRequestsNotifier(AsyncState<QList<LabelRequest>> fixed) :
    StateNotifier<AsyncState<QList<LabelRequest>>>(std::move(fixed))
{
}

LabelRequestsNotifier::LabelRequestsNotifier(std::shared_ptr<SessionController> session,
    std::shared_ptr<LabelReportsNotifier> reports, std::shared_ptr<BackendApi> api, const Clock& clock) :
    m_session(std::move(session))
{
    // Captures no `this`: a read on its way may outlive the notifier.
    // The client is held weakly: a read on its way when the container goes
    // must not keep it past the container.
    auto read = [session = m_session, reports = std::move(reports),
                    api = std::weak_ptr<BackendApi>(api)]() -> QCoro::Task<QList<LabelRequest>> {
        if (!permitted(session->state().session, Permission::printLabels)) {
            return noLabelRequests();
        }
        // The arguments are passed by value, so the coroutine owns its copies and does not rely on
        // the lambda's captures.
        return fetch(reports, api);
    };
    m_timer = clock.timer(kRefreshEvery, TimerMode::SingleShot, this, [this] { run(); });
    m_fetch = new FetchNotifier<QList<LabelRequest>>(clock, std::move(read), this);
    m_fetch->setRetrying(false);
    connect(m_fetch, &Notifier::changed, this, [this] { setState(m_fetch->state()); });
    // Takes over the state the fetch has now, as the connection above only carries later changes.
    setState(m_fetch->state());
    if (mayPrint()) {
        m_timer->start();
    }
    connect(m_session.get(), &Notifier::changed, this, &LabelRequestsNotifier::run);
}

LabelRequestsNotifier::~LabelRequestsNotifier() = default;

void LabelRequestsNotifier::refresh()
{
    // Null when built with a fixed list, which a refresh leaves as it is.
    if (m_fetch) {
        run();
    }
}

bool LabelRequestsNotifier::mayPrint() const
{
    return m_session && permitted(m_session->state().session, Permission::printLabels);
}

void LabelRequestsNotifier::run()
{
    // At most one timer pending, counted from this read.
    if (mayPrint()) {
        m_timer->start();
    } else {
        m_timer->stop();
    }
    // Also called without the permission: the read then gives an empty list, which replaces the
    // one shown before.
    m_fetch->refresh();
}

QCoro::Task<QList<LabelRequest>> LabelRequestsNotifier::fetch(
    std::shared_ptr<LabelReportsNotifier> reports, std::weak_ptr<BackendApi> api)
{
    // If the flush throws, the read ends here and no request is made.
    QCoro::Task<void> flushing = reports->flush();
    co_await std::move(flushing);
    QCoro::Task<std::optional<Json>> reading;
    {
        // The strong reference ends with this block, so this coroutine does not hold the client
        // while it waits for the answer.
        const std::shared_ptr<BackendApi> client = api.lock();
        if (!client) {
            throw std::runtime_error("the backend client is gone");
        }
        reading = client->backOffice("GET", QStringLiteral("/label-requests"));
    }
    const std::optional<Json> answer = co_await std::move(reading);
    QList<LabelRequest> requests = LabelRequest::listFromJson(answer ? *answer : Json());
    co_return requests;
}

} // namespace pos
