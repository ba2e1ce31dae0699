#pragma once

#include <QStringList>

class QWidget;

namespace pos {

// The list and page pieces with sample data, for the screenshot tool.
QStringList listGalleryNames();
// Null for a name that is not one of them.
QWidget* makeListGalleryWidget(const QString& name);

} // namespace pos
