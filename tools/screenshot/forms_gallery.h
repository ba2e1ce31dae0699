#pragma once

#include <QStringList>

class QWidget;

namespace pos {

// The form pieces, tones, the icon set and the date-range dialog with sample
// values, for the screenshot tool.
QStringList formsGalleryNames();
// Null for a name that is not one of them.
QWidget* makeFormsGalleryWidget(const QString& name);

} // namespace pos
