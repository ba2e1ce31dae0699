#pragma once

#include "core/db/tables/hardware_events.h"

#include <QDateTime>
#include <QStringList>
#include <vector>

namespace pos {

// The date-time form of the export: "yyyy-MM-dd HH:mm:ss", local time.
QString hardwareLogStamp(const QDateTime& at);

// One row as export text: a heading line, the message, then one "  | " line
// per line of the detail (none without a detail). Each line ends with "\n".
QString hardwareEventText(const HardwareEventRow& row);

// The whole export for a developer: title, when it was saved, the caller's
// header lines, an empty line, then the rows in the given order, each
// followed by an empty line.
QString hardwareLogText(const QStringList& header, const std::vector<HardwareEventRow>& rows, const QDateTime& savedAt);

} // namespace pos
