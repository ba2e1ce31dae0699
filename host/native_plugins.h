#pragma once

#include <QStringList>

namespace pos {

// Where the host leaves the names of the native services it started, in
// order, as an application property.
inline constexpr char kNativeServicesProperty[] = "vantrelNativeServices";

// Starts the native services the application relies on, in this order:
// connectivity, secure store, time zone, printing and PDF, URL launcher.
// Each library is linked at load time, so a missing one stops the program
// before anything shows. Returns their names in the order started.
QStringList registerNativePlugins();

} // namespace pos
