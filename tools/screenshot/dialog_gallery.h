#pragma once

#include <QStringList>

class QWidget;

namespace pos {

// The shared dialogs as the cashier sees them, for the screenshot tool.
QStringList dialogGalleryNames();
// Null for a name that is not a dialog.
QWidget* makeDialogGalleryWidget(const QString& name);

} // namespace pos
