/*
 * Gets the dashboard's figures and keeps them current. A build asks the server first, then either
 * adds this till's stored sales on a pool thread or, after a failed request, reads the till's own
 * figures in the background. The notifier starts a new build when its timer fires, the pending
 * count changes or the last sync time changes, and each of these starts the wait afresh.
 */
#include "features/dashboard/dashboard_provider.h"

#include "core/api/backend_api.h"
#include "core/api/request_failure.h"
#include "core/db/app_db.h"
#include "core/db/database_exception.h"
#include "core/db/db_provider.h"
#include "core/db/outbox_providers.h"
#include "core/db/terminal_config_provider.h"
#include "core/providers/clock_provider.h"
#include "features/dashboard/local_dashboard.h"
#include "features/gate/backend_provider.h"
#include "features/sales/local_sales.h"
#include "utils/json.h"
#include "utils/work_pool.h"

namespace pos {

QCoro::Task<DashboardData> mergeSales(DashboardData figures, QList<LocalSale> sales)
{
    // A year of sales takes longer to add up than a frame: off the screen's
    // thread, where the list is also let go.
    auto merge = [figures = std::move(figures), sales = std::move(sales)]() mutable {
        // Moving the list out of the closure ties its life to this call, so it is freed when the
        // call returns and not whenever the closure goes. The lambda is mutable for these moves.
        const QList<LocalSale> mine = std::move(sales);
        return figures.withSales(mine);
    };
    QCoro::Task<DashboardData> merging = WorkPool::interactive().run(std::move(merge));
    DashboardData result = co_await std::move(merging);
    co_return result;
}

QCoro::Task<DashboardData> localDashboard(QPointer<AppDb> db, QDateTime now)
{
    if (!db) {
        throw DatabaseException(QStringLiteral("The database is closed"));
    }
    // Summed where the sales are stored: a year of them never comes into
    // memory whole.
    const auto read = [now](Connection& c) { return LocalDashboard::readIn(c, now); };
    QCoro::Task<DashboardData> reading = db->runInBackground(read);
    DashboardData result = co_await std::move(reading);
    co_return result;
}

QCoro::Task<DashboardData> buildDashboard(QPointer<AppDb> db, std::shared_ptr<BackendApi> api, std::shared_ptr<Clock> clock)
{
    // Declared outside the try because co_await isn't allowed in a catch block: the handler only
    // leaves this empty, and the fallback runs further down.
    std::optional<Json> answer;
    try {
        QCoro::Task<Json> asking = api->dashboard();
        answer = co_await std::move(asking);
    } catch (const RequestFailure&) {
        // Unreachable or refusing: the till's own figures follow.
    }
    // The database can go away while the request is awaited, so the pointer is tested after
    // resuming and before its use below.
    if (!db) {
        throw DatabaseException(QStringLiteral("The database is closed"));
    }
    if (!answer) {
        QCoro::Task<DashboardData> local = localDashboard(db, clock->now());
        DashboardData result = co_await std::move(local);
        co_return result;
    }
    // Parsed outside the try, so a malformed answer ends the build with an error and doesn't fall
    // back to local figures.
    DashboardData figures = DashboardData::fromJson(*answer);
    QCoro::Task<QList<LocalSale>> loading = loadLocalSales(*db, true);
    QList<LocalSale> sales = co_await std::move(loading);
    QCoro::Task<DashboardData> merging = mergeSales(std::move(figures), std::move(sales));
    DashboardData result = co_await std::move(merging);
    co_return result;
}

DashboardNotifier::DashboardNotifier(Fetch build, const Clock& clock, const QueryWatch<qint64>* pending, const Notifier* terminal,
    std::function<std::optional<QDateTime>()> lastSync) :
    FetchNotifier<DashboardData>(clock, std::move(build))
{
    // Single-shot: it fires again only because rebuild starts it each time.
    m_timer = clock.timer(refreshEvery, TimerMode::SingleShot, this, [this] { rebuild(); });
    m_timer->start();
    if (pending) {
        m_pending = pending->value();
        QObject::connect(pending, &QueryWatchBase::updated, this, [this, pending] {
            const std::optional<qint64> now = pending->value();
            // The first count known is where the figures started from.
            if (!m_pending) {
                m_pending = now;
                return;
            }
            // An update that brings the same count starts no build.
            if (now != m_pending) {
                m_pending = now;
                rebuild();
            }
        });
    }
    if (terminal) {
        // Read before connecting, so the first notification is compared with the time known now
        // and doesn't rebuild without need.
        m_lastSync = lastSync();
        QObject::connect(terminal, &Notifier::changed, this, [this, lastSync] {
            const std::optional<QDateTime> now = lastSync();
            if (now != m_lastSync) {
                m_lastSync = now;
                rebuild();
            }
        });
    }
}

void DashboardNotifier::rebuild()
{
    // Starting the timer here puts the next timed build a full interval away: a change at 40 s
    // moves it from 60 s to 100 s.
    refresh();
    m_timer->start();
}

const Provider<DashboardNotifier> dashboardProvider{
    "dashboardProvider",
    [](ProviderContainer& c) {
        auto [db, api, clock, pending, terminal]
            = c.readAll(dbProvider, backendProvider, clockProvider, pendingCountProvider, terminalConfigProvider);
        // The build shares ownership of the client and the clock, so both outlast a running
        // request, but holds the database only through a QPointer that turns null when it is
        // destroyed.
        auto build = [db = QPointer<AppDb>(db.get()), api, clock] { return buildDashboard(db, api, clock); };
        // Absent while the row loads without an earlier value, or is missing.
        auto lastSync = [t = terminal.get()]() -> std::optional<QDateTime> {
            const auto& row = t->state().value;
            return row && *row ? (*row)->lastSyncAt : std::nullopt;
        };
        return std::make_shared<DashboardNotifier>(build, *clock, pending.get(), terminal.get(), lastSync);
    },
    true,
};

} // namespace pos
