/*
 * Parses the typed quantity: " 3 " gives 3, while "0", "1.5" and "" give none.
 */
#include "widgets/form/editable_line.h"

namespace pos {

std::optional<qint64> EditableLine::quantity() const
{
    bool ok = false;
    const qint64 n = qty.trimmed().toLongLong(&ok, 10);
    if (!ok || n < 1) {
        return std::nullopt;
    }
    return n;
}

} // namespace pos
