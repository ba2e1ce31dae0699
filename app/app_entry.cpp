/*
 * Moves the arguments in; container and window are default-built before them.
 */
#include "app_entry.h"

namespace pos {

AppEntry::AppEntry(QStringList arguments) : m_arguments(std::move(arguments)) { }

} // namespace pos
