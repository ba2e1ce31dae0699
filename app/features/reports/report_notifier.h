#pragma once

#include "core/api/backend_api.h"
#include "core/db/terminal_config_provider.h"
#include "core/providers/fetch_notifier.h"
#include "features/reports/report_data.h"
#include "features/reports/report_range.h"

#include <memory>

namespace pos {

// The report of the chosen range, fetched again on every choice of range
// and after every successful sync (a new last sync time of the terminal
// row). Only the latest fetch is shown; the last report stays while the
// next one loads or after it fails.
class ReportNotifier : public FetchNotifier<ReportData> {
    Q_OBJECT
public:
    ReportNotifier(const Clock& clock, ProviderWatch<ReportRangeNotifier> range, ProviderWatch<TerminalConfigNotifier> terminal,
        std::shared_ptr<BackendApi> backend);

    // The request for one range, read into a report.
    static QCoro::Task<ReportData> fetch(std::shared_ptr<BackendApi> backend, ReportRange range);

private:
    void terminalChanged();

    ProviderWatch<ReportRangeNotifier> m_range;
    ProviderWatch<TerminalConfigNotifier> m_terminal;
    // The last sync time last seen; none until the row was read.
    std::optional<std::optional<QDateTime>> m_lastSyncAt;
};

// While the reports page is open.
extern const Provider<ReportNotifier> reportProvider;

} // namespace pos
