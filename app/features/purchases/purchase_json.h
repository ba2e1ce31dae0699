#pragma once

#include "models/purchase.h"
#include "utils/json_fwd.h"

#include <QTimeZone>

namespace pos {

// A purchase order of the backend as the purchases page shows it. The order
// date is shown in `zone` (the till's own by default), the expected date as
// written. A missing or mistyped required key, or a date that does not
// parse, fails with a RecordFormatException.
Purchase purchaseFromJson(const Json& object, const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace pos
