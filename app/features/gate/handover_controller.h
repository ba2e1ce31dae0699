#pragma once

#include "core/providers/notifier.h"
#include "features/gate/handover_state.h"
#include "utils/clock_timer.h"

#include <QCoroTask>
#include <chrono>
#include <exception>
#include <memory>

namespace pos {

class AppDb;
class BackendApi;
class Clock;
class SecureStore;

// Sends a revoked till's unsent bills to the backend, and only when all are
// confirmed, discarded by the user, or closed by the backend deletes the
// tokens and wipes the database. Problems become state, never exceptions.
class HandoverController final : public StateNotifier<HandoverState> {
    Q_OBJECT
public:
    static constexpr int kBatch = 50;

    HandoverController(AppDb& db, SecureStore& store, BackendApi& api, const Clock& clock,
        std::chrono::milliseconds retryDelay = std::chrono::seconds(30));
    ~HandoverController() override;

    // One run at a time; nothing once done.
    QCoro::Task<void> run();
    // Drops the bills still waiting and wipes the till; only when discarding
    // is offered and nothing is being sent, so it never overlaps a send.
    QCoro::Task<void> discard();
    void reset();

    // The short description of a failure used in the retry sentence.
    static QString describeProblem(const std::exception_ptr& error);

    bool retryPending() const;

private:
    enum class Next { stop, retry, close };

    QCoro::Task<void> drain();
    // Updates the state; answers what follows.
    Next explain(const std::exception_ptr& error);
    // Wipes the till; the bills still pending then are the ones lost.
    QCoro::Task<void> finish();
    // finish for a discard or a closed handover: a failure becomes the problem.
    QCoro::Task<void> finishDropping();

    AppDb& m_db;
    SecureStore& m_store;
    BackendApi& m_api;
    const Clock& m_clock;
    std::chrono::milliseconds m_retryDelay;
    // A run or a discard is under way: neither starts while the other runs.
    bool m_running = false;
    std::unique_ptr<ClockTimer> m_retry;
};

} // namespace pos
