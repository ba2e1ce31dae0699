/*
 * Fetches the report for the chosen range and keeps it current. The fetch function given to the
 * base class reads the range when a fetch starts, and the range is registered as a dependency. The
 * terminal row is watched separately: when its last sync time changes, the report is read again.
 */
#include "features/reports/report_notifier.h"

#include "core/providers/clock_provider.h"
#include "features/gate/backend_provider.h"
#include "utils/json.h"

#include <QPointer>

namespace pos {

namespace {

// Two levels of none: the outer one means the row has no value yet, the inner one that the row was
// read but holds no sync time, or that there is no row.
std::optional<std::optional<QDateTime>> lastSyncOf(const TerminalConfigNotifier& terminal)
{
    const auto& row = terminal.state().value;
    if (!row) {
        return std::nullopt;
    }
    return *row ? (*row)->lastSyncAt : std::nullopt;
}

} // namespace

ReportNotifier::ReportNotifier(const Clock& clock, ProviderWatch<ReportRangeNotifier> range,
    ProviderWatch<TerminalConfigNotifier> terminal, std::shared_ptr<BackendApi> backend) :
    FetchNotifier<ReportData>(clock,
        [range = QPointer<ReportRangeNotifier>(range.get()), backend] {
            // The range as it is now; a read started later sees a later one.
            return fetch(backend, range ? range->state() : ReportRange::ofChip(2));
        }),
    m_range(std::move(range)),
    m_terminal(std::move(terminal)),
    m_lastSyncAt(lastSyncOf(*m_terminal))
{
    dependOn(m_range.get());
    QObject::connect(m_terminal.get(), &Notifier::changed, this, [this] { terminalChanged(); });
}

void ReportNotifier::terminalChanged()
{
    const auto now = lastSyncOf(*m_terminal);
    // The earlier time is kept meanwhile, so a sync that happened during the reading is still
    // noticed afterwards.
    if (!now) {
        return; // the row is being read again
    }
    // The first time learned is only remembered. After that any difference counts, also from no
    // sync to a first one; other changes to the row do not cause a fetch.
    const bool synced = m_lastSyncAt && *m_lastSyncAt != *now;
    m_lastSyncAt = now;
    if (synced) {
        refresh();
    }
}

// Takes its arguments by value, so they live in the coroutine frame and do not depend on the
// notifier during the wait.
QCoro::Task<ReportData> ReportNotifier::fetch(std::shared_ptr<BackendApi> backend, ReportRange range)
{
    QCoro::Task<Json> asking = backend->report(range.start, range.periodCode(), range.end);
    const Json answer = co_await std::move(asking);
    ReportData data = ReportData::fromJson(answer);
    co_return data;
}

const Provider<ReportNotifier> reportProvider{
    "reportProvider",
    [](ProviderContainer& c) {
        auto range = c.watch(reportRangeProvider);
        auto terminal = c.watch(terminalConfigProvider);
        auto [backend, clock] = c.readAll(backendProvider, clockProvider);
        return std::make_shared<ReportNotifier>(*clock, std::move(range), std::move(terminal), std::move(backend));
    },
    true,
};

} // namespace pos
