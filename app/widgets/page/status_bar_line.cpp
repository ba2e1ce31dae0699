/*
 * Maps the sync state to the bar's texts and colours, without side effects. The connection text
 * and dot follow the online flag alone, while the sync text comes from the first case that fits:
 * syncing, failed, bills waiting, never synced, all synced.
 */
#include "widgets/page/status_bar_line.h"

#include "theme/app_colors.h"
#include "utils/fmt.h"

namespace pos {

StatusBarLine statusBarLine(const std::optional<StatusBarSync>& sync)
{
    StatusBarLine line;
    if (!sync) {
        return line;
    }
    line.connectionText = sync->online ? QStringLiteral("Connected to Torv backend") : QStringLiteral("Offline");
    line.dotColor = sync->online ? AppColors::positive() : AppColors::offline();
    line.syncColor = AppColors::secondaryText();
    if (sync->lastSuccessAt && sync->lastSuccessAt->isValid()) {
        line.syncTooltip
            = QStringLiteral("Last synced %1, %2").arg(Fmt::date(*sync->lastSuccessAt), Fmt::time(*sync->lastSuccessAt));
    }
    const int unsent = qMax(0, sync->unsentCount);
    const QString waiting
        = unsent == 1 ? QStringLiteral("1 bill waiting to upload") : QStringLiteral("%1 bills waiting to upload").arg(unsent);
    // A running sync hides an earlier error, but not while offline: then the error or the waiting
    // count shows instead.
    if (sync->syncing && sync->online) {
        line.syncText = QStringLiteral("Syncing...");
    } else if (sync->lastError && !sync->lastError->trimmed().isEmpty()) {
        line.syncText = unsent > 0 ? QStringLiteral("Last sync failed, %1").arg(waiting) : QStringLiteral("Last sync failed");
        line.syncColor = AppColors::negative();
        // The error goes on a second line under the last success time, or stands alone when there
        // is none.
        line.syncTooltip
            = line.syncTooltip.isEmpty() ? *sync->lastError : line.syncTooltip + QLatin1Char('\n') + *sync->lastError;
    } else if (unsent > 0) {
        line.syncText = waiting;
        line.syncColor = AppColors::offline();
    } else if (line.syncTooltip.isEmpty()) {
        // The failure case was not taken, so an empty tooltip here means there is no valid last
        // success.
        line.syncText = QStringLiteral("Not synced yet");
    } else {
        line.syncText = QStringLiteral("Stock, orders and customers synced");
    }
    return line;
}

} // namespace pos
