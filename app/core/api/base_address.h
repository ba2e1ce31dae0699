#pragma once

#include <QString>

namespace pos {

// The backend's address as this build was configured; the environment
// variable VANTREL_API_BASE overrides it (the demo points it at the loopback
// fake backend).
QString backendBaseAddress();

// The address without a trailing "/", or std::invalid_argument: only HTTPS,
// except plain HTTP to this machine's loopback.
QString checkedBaseAddress(const QString& address);

} // namespace pos
