#pragma once

#include <QStringList>

class QWidget;

namespace pos {

// The reports page over a sample report, and its two breakdown cards.
QStringList reportsGalleryNames();
// Null for a name that is not one of them.
QWidget* makeReportsGalleryWidget(const QString& name);

} // namespace pos
