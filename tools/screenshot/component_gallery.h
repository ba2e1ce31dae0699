#pragma once

#include <QStringList>

class QWidget;

namespace pos {

// The components the screenshot tool knows, each built with sample values.
QStringList galleryNames();
// Null for an unknown name.
QWidget* makeGalleryWidget(const QString& name);

} // namespace pos
