#pragma once

#include <QString>

namespace pos {

// Where a settings section's values come from, as its heading chip says.
enum class SettingScope { backend, device, live };

QString label(SettingScope value);

} // namespace pos
