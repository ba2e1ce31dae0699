/*
 * Turns a settings section's scope into the English text of its heading chip; a value outside the
 * enum gives an empty string.
 */
#include "models/settings/setting_scope.h"

namespace pos {

QString label(SettingScope value)
{
    switch (value) {
    case SettingScope::backend:
        return QStringLiteral("Synced from backend");
    case SettingScope::device:
        return QStringLiteral("This device only");
    case SettingScope::live:
        return QStringLiteral("Live status");
    }
    return {};
}

} // namespace pos
