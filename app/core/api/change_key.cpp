/*
 * Takes each key from a new random UUID, without braces.
 */
#include "core/api/change_key.h"

#include <QUuid>

namespace pos {

QString newChangeKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

} // namespace pos
