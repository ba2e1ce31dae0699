/*
 * Turns an optional instant into English local-time text, with fixed wording when it is absent or
 * invalid.
 */
#include "widgets/settings/settings_dates.h"

#include <QLocale>

namespace pos {

QString formatDateTime(const std::optional<QDateTime>& at)
{
    if (!at || !at->isValid()) {
        return QStringLiteral("—");
    }
    return QLocale(QLocale::English).toString(at->toLocalTime(), QStringLiteral("d MMM yyyy, h:mm AP"));
}

QString formatLastSynced(const std::optional<QDateTime>& at, const QDateTime& now)
{
    if (!at || !at->isValid()) {
        return QStringLiteral("Never");
    }
    const QDateTime local = at->toLocalTime();
    // Both sides are taken in local time, so "today" begins at local midnight, not at UTC's.
    if (local.date() == now.toLocalTime().date()) {
        return QStringLiteral("Today, ") + QLocale(QLocale::English).toString(local, QStringLiteral("h:mm AP"));
    }
    return formatDateTime(at);
}

} // namespace pos
