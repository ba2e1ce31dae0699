#pragma once

#include "core/db/sync_log_row.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// The sync log's narrowing: every row, the ones still waiting, the refused.
// Sent rows show only under all.
enum class SyncLogFilter { all, waiting, notAccepted };

bool syncLogMatches(const SyncLogRow& row, SyncLogFilter filter);
// The upload status a filter reads ("pending", "rejected"); none for all.
std::optional<QString> syncLogStatus(SyncLogFilter filter);
// How many bills a filter holds, of the counts of the window.
qint64 syncLogCount(const SyncLogCounts& counts, SyncLogFilter filter);
QList<SyncLogRow> filterSyncLog(const QList<SyncLogRow>& rows, SyncLogFilter filter);

// The text a remark shows: the backend's own wording, else the known text
// of its code, else the code itself.
QString saleFlagText(const SaleFlag& flag);

} // namespace pos
