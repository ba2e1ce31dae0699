#pragma once

#include "core/providers/fetch_notifier.h"
#include "core/providers/provider_container.h"
#include "features/dashboard/dashboard_data.h"

#include <QPointer>
#include <memory>
#include <optional>

namespace pos {

class AppDb;
class BackendApi;
class QueryWatchBase;
template <class T>
class QueryWatch;

// Builds the dashboard's figures: the server's with this till's unsent sales
// added, or, when the server cannot be reached (no connection, any error
// status), this till's own from its catalog and stored sales. A malformed
// answer or a failing database query is an error. The database is only
// followed, not kept: a build that outlives it ends with an error.
QCoro::Task<DashboardData> buildDashboard(QPointer<AppDb> db, std::shared_ptr<BackendApi> api, std::shared_ptr<Clock> clock);

// The dashboard's figures, built again 60 s after each build, when the
// number of pending uploads changes and when the last sync time changes.
// While a build runs the last figures stay; only the latest build counts.
class DashboardNotifier final : public FetchNotifier<DashboardData> {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds refreshEvery{60};

    // `pending`: the pending-upload count; `lastSync` the terminal row's
    // last sync time; both change-notifying, both read now and then on each
    // change.
    DashboardNotifier(Fetch build, const Clock& clock, const QueryWatch<qint64>* pending, const Notifier* terminal,
        std::function<std::optional<QDateTime>()> lastSync);

private:
    void rebuild();

    std::unique_ptr<ClockTimer> m_timer;
    std::optional<qint64> m_pending;
    std::optional<QDateTime> m_lastSync;
};

// The till's own figures at `now`: its catalog and the sales it stored since
// the 1st of the month eleven months back.
QCoro::Task<DashboardData> localDashboard(QPointer<AppDb> db, QDateTime now);
// `figures` with `sales` added, worked out on a pool thread.
QCoro::Task<DashboardData> mergeSales(DashboardData figures, QList<LocalSale> sales);

// Auto-disposed: the refresh timer stops when no screen watches.
extern const Provider<DashboardNotifier> dashboardProvider;

} // namespace pos
