#pragma once

#include "utils/json.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// Readers of the two shapes that recur in back-office answers. A value of
// another kind is a RecordFormatException, never a guess.

// Paise: null is 0, a number its integer part (towards zero).
qint64 minorOf(const Json& value);
// The rupee text of a JSON amount in paise, read as minorOf reads it.
QString money(const Json& value);
// The rows of a list, or of the list under `key` of an object (absent or
// null there: no rows); each must be a JSON object. A new list, in order.
QList<Json> rowsOf(const Json& value, const std::optional<QString>& key = std::nullopt);

} // namespace pos
