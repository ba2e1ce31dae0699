#pragma once

#include <QString>
#include <exception>

namespace pos {

// The one sentence a failed sync cycle shows. baseAddress is the backend's
// address quoted when it could not be reached.
QString describeSyncError(const std::exception_ptr& error, const QString& baseAddress);

} // namespace pos
