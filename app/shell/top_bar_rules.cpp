/*
 * Turns sync counts and the cashier's details into the texts and colours of the top bar, keeping
 * no state between calls.
 */
#include "shell/top_bar_rules.h"

#include "theme/app_colors.h"
#include "utils/fmt.h"

namespace pos {

SyncBadgeView syncBadgeView(qint64 waiting, qint64 refused, bool offline, const std::optional<QDateTime>& lastSyncAt)
{
    const QString suffix = lastSyncAt ? QStringLiteral(" · last sync ") + Fmt::time(*lastSyncAt) : QString();
    // Refusals are tested first so that being offline cannot hide them. With 1 refused the text is
    // "1 bill not accepted", with 2 it is "2 bills not accepted".
    if (refused >= 1) {
        return {SyncBadgeKind::refused, AppColors::negative(),
            QStringLiteral("%1 bill%2 not accepted").arg(refused).arg(refused == 1 ? QString() : QStringLiteral("s")) + suffix};
    }
    if (offline) {
        return {SyncBadgeKind::offline, AppColors::amber(), QStringLiteral("Offline · %1 pending").arg(waiting) + suffix};
    }
    if (waiting < 1) {
        return {SyncBadgeKind::synced, AppColors::positive(), QStringLiteral("Synced with Torv Shop backend") + suffix};
    }
    return {SyncBadgeKind::pending, AppColors::amber(), QStringLiteral("Pending sync (%1)").arg(waiting) + suffix};
}

QString accountButtonText(const QString& firstName, const QString& roleLabel)
{
    if (firstName.isEmpty() && roleLabel.isEmpty()) {
        return {};
    }
    // Both values go in through one arg() call, so a "%2" inside the name stays as typed.
    return QStringLiteral("%1 (%2)").arg(firstName, roleLabel);
}

} // namespace pos
