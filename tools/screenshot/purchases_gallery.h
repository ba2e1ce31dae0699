#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace pos {

// The goods-in dialogs of a purchase order, filled with a demo order.
QStringList purchasesGalleryNames();
QWidget* makePurchasesGalleryWidget(const QString& name);

} // namespace pos
