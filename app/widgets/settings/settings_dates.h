#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace pos {

// "5 Mar 2026, 9:05 AM"; "—" for none.
QString formatDateTime(const std::optional<QDateTime>& at);
// "Today, 9:05 AM" on the day of `now`, else formatDateTime; "Never" for none.
QString formatLastSynced(const std::optional<QDateTime>& at, const QDateTime& now);

} // namespace pos
