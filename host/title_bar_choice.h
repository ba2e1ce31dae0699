#pragma once

#include <cstdint>
#include <optional>

namespace pos {

// The title bar's look from the user's "AppsUseLightTheme" value: 0 asks for
// dark, any other value for light; no readable value leaves the title bar as
// the system draws it (nullopt).
std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme);

} // namespace pos
