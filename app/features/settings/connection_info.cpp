/*
 * Flattens the terminal row, sync status and pending count into one comparable value for the
 * settings screen, putting placeholder texts where a fact is missing.
 */
#include "features/settings/connection_info.h"

namespace pos {

ConnectionInfo ConnectionInfo::of(const std::optional<TerminalConfig>& row, const SyncStatus& sync, std::optional<qint64> pending,
    const QString& backendUrl, const QString& appVersion)
{
    const QString none = QStringLiteral("-");
    ConnectionInfo info;
    // A row with an empty branch name reads "Unpaired" too, though its terminal name and code are
    // still filled in below.
    info.branch = row && !row->branchName.isEmpty() ? row->branchName : QStringLiteral("Unpaired");
    if (row) {
        info.terminal = row->name + QStringLiteral(" (") + row->code + QLatin1Char(')');
        info.lastSyncedAt = row->lastSyncAt;
        // An invalid date is left as none, so the screen need not test for it.
        if (row->pairedAt.isValid()) {
            info.pairedAt = row->pairedAt;
        }
    }
    info.backendUrl = backendUrl;
    info.online = !sync.offline;
    info.pending = pending.value_or(0);
    info.terminalId = row && !row->terminalId.isEmpty() ? row->terminalId : none;
    info.installId = row && !row->installId.isEmpty() ? row->installId : none;
    info.appVersion = appVersion;
    info.lastError = sync.lastError;
    return info;
}

} // namespace pos
