#pragma once

#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace pos {

// "settings", "settings-invoice", "settings-payments", "settings-security",
// "settings-sync", "settings-about", "settings-devices": the demo till's
// shell on the settings page at that section.
QStringList settingsShotNames();
int renderSettingsShot(const QString& name, QSize size, const PosBranding& branding, const QString& output);

} // namespace pos
