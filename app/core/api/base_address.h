#pragma once

#include <QString>

namespace pos {

// The backend's address as this build was configured. The environment
// variable VANTREL_API_BASE overrides it only with an address on this
// machine (localhost, 127.0.0.0/8, [::1]), as the demo's loopback fake
// backend uses; any other value is ignored.
QString backendBaseAddress();

// The address without a trailing "/", or std::invalid_argument: only HTTPS,
// except plain HTTP to this machine's loopback.
QString checkedBaseAddress(const QString& address);

} // namespace pos
