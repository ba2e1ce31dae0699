#pragma once

#include <QStringList>

class QWidget;

namespace pos {

// The settings screens' shared pieces with sample values, for the
// screenshot tool.
QStringList settingsGalleryNames();
// Null for a name that is not one of them.
QWidget* makeSettingsGalleryWidget(const QString& name);

} // namespace pos
