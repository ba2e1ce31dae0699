#pragma once

#include "core/providers/notifier.h"
#include "features/sync/sync_status.h"
#include "utils/clock_timer.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pos {

class AppDb;
class BackendApi;
class Clock;
class Connectivity;
class DeviceReporter;

// What a cycle asks of the rest of the till; any may be empty.
struct SyncHooks {
    // Both swallow their own failures.
    std::function<QCoro::Task<void>()> refreshLogo;
    std::function<QCoro::Task<void>()> checkRelease;
    // The signed-in cashier's id, none when nobody is signed in.
    std::function<std::optional<QString>()> signedInCashier;
    std::function<void()> logout;
    // A successful cycle ends a server block.
    std::function<void()> clearBlock;
    // The short terminal-status check of the 60 s timer; never fails.
    std::function<QCoro::Task<void>()> checkStatus;
    // Sends again the returns and exchanges whose answer was lost; never fails.
    std::function<QCoro::Task<void>()> settleReturns;
    // Sends again the back-office writes whose answer was lost; never fails.
    std::function<QCoro::Task<void>()> settleOfficeWrites;
};

// The sync loop: uploads the queued sales, pulls the terminal, cashiers,
// catalog, stock and wholesale data, stores them in one transaction, then
// refreshes the logo and the release and sends a heartbeat when due. One
// cycle at a time; requests during a cycle fold into one follow-up. Never
// throws to a person: a failed cycle becomes SyncStatus.
class SyncController final : public StateNotifier<SyncStatus> {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kCycleEvery{900};
    static constexpr std::chrono::seconds kStatusEvery{60};
    static constexpr std::chrono::seconds kGraceEvery{30};
    static constexpr qint64 kGraceSecs = 72LL * 60 * 60;
    static constexpr qint64 kFullStockEverySecs = 24LL * 60 * 60;
    static constexpr qint64 kHeartbeatEverySecs = 6LL * 60 * 60;
    static constexpr qint64 kStaleSecs = 30;
    // A pull ends with an error after this many times the pages its size
    // needs at the first page's size.
    static constexpr qint64 kPageLimitFactor = 100;
    // The most catalog items a till can hold: a catalog said to be larger is
    // refused at its first page rather than pulled into memory.
    static constexpr qint64 kMaxCatalogItems = 2'000'000;

    // baseAddress is quoted when the backend cannot be reached. connectivity
    // may be null.
    SyncController(std::shared_ptr<AppDb> db, std::shared_ptr<BackendApi> api, DeviceReporter& reporter, const Clock& clock,
        QString baseAddress, SyncHooks hooks = {}, std::shared_ptr<Connectivity> connectivity = {});
    // Stops the timers; a cycle in flight stops at its next step, publishes
    // nothing and completes its waiters.
    ~SyncController() override;

    // Starts the timers and the connectivity subscription, and schedules a
    // grace check followed by a cycle right after.
    void start();

    // Completes when the cycle it started, or the follow-up it joined, has
    // finished. Never fails.
    QCoro::Task<void> syncNow();
    // A cycle unless the last successful sync is less than 30 s old.
    QCoro::Task<void> refreshIfStale();
    QCoro::Task<void> evaluateGrace();

    bool isRunning() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<ClockTimer> m_cycleTimer;
    std::unique_ptr<ClockTimer> m_statusTimer;
    std::unique_ptr<ClockTimer> m_graceTimer;
    std::unique_ptr<ClockTimer> m_kickoff;
    std::shared_ptr<Connectivity> m_connectivity;
};

} // namespace pos
