#pragma once

#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace pos {

// "products" and "inventory": the shell on the catalog pages of the demo
// till after its first sync. "products-added": the bar after "Add to bill".
// "products-filtered": the products page filtered to low stock.
QStringList catalogShotNames();
int renderCatalogShot(const QString& name, QSize size, const PosBranding& branding, const QString& output);

} // namespace pos
