#pragma once

// Plain C++ on purpose: the fake backend shares these without Qt.

namespace pos {

// The app name of the default branding, kept as written. The product's own
// name, in whatever case, shows no powered-by line.
inline constexpr char kDefaultAppName[] = "TORV POS";

} // namespace pos
