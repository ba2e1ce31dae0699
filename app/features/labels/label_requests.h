#pragma once

#include "core/providers/async_state.h"
#include "core/providers/fetch_notifier.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "features/labels/label_request.h"
#include "utils/clock_timer.h"

#include <QCoroTask>
#include <QList>
#include <chrono>
#include <memory>

namespace pos {

class BackendApi;
class Clock;
class LabelReportsNotifier;
class SessionController;

// The label requests waiting for this branch. Read again on every change of
// the session (sign-in, sign-out, lock, unlock) and 300 s after each read;
// the queued printed-label reports go out before every read, so the list
// already counts them. Nothing is read, and nothing sent, while the cashier
// may not print labels. A failed read stands until the next one.
class LabelRequestsNotifier final : public StateNotifier<AsyncState<QList<LabelRequest>>> {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kRefreshEvery{300};

    // A list that never changes, for screens shown without a backend.
    explicit LabelRequestsNotifier(AsyncState<QList<LabelRequest>> fixed = {});
    LabelRequestsNotifier(std::shared_ptr<SessionController> session, std::shared_ptr<LabelReportsNotifier> reports,
        std::shared_ptr<BackendApi> api, const Clock& clock);
    ~LabelRequestsNotifier() override;

    // Reads the list again now, as the labels page does on opening and
    // purchasing does after goods are received.
    void refresh();

    // One read: the report queue flushed, then the requests fetched.
    static QCoro::Task<QList<LabelRequest>> fetch(std::shared_ptr<LabelReportsNotifier> reports, std::weak_ptr<BackendApi> api);

private:
    bool mayPrint() const;
    void run();

    std::shared_ptr<SessionController> m_session;
    FetchNotifier<QList<LabelRequest>>* m_fetch = nullptr;
    std::unique_ptr<ClockTimer> m_timer;
};

// Made on first read and kept for the run.
extern const Provider<LabelRequestsNotifier> labelRequestsProvider;

} // namespace pos
