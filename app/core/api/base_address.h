#pragma once

#include <QString>
#include <QUrl>

namespace pos {

// The backend's address as this build was configured. The environment
// variable VANTREL_API_BASE overrides it only with an address on this
// machine (localhost, 127.0.0.0/8, [::1]), as the demo's loopback fake
// backend uses; any other value is ignored.
QString backendBaseAddress();

// Whether the address names this machine: localhost, 127.0.0.0/8 or [::1].
bool isLoopbackHost(const QUrl& url);

// The address without a trailing "/", or std::invalid_argument: only HTTPS,
// except plain HTTP to this machine's loopback.
QString checkedBaseAddress(const QString& address);

} // namespace pos
