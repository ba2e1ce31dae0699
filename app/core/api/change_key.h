#pragma once

#include <QString>

namespace pos {

// A new idempotency key for a back-office write: a random UUID, version 4,
// in its 36-character text form.
QString newChangeKey();

} // namespace pos
