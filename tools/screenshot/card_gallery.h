#pragma once

#include <QStringList>

class QWidget;

namespace pos {

// The dashboard's summary cards with sample data, for the screenshot tool.
QStringList cardGalleryNames();
// Null for a name that is not a card.
QWidget* makeCardGalleryWidget(const QString& name);

} // namespace pos
