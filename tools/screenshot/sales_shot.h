#pragma once

#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace pos {

// "sales": the sales history of the demo till with a few orders;
// "close-day": its day close open with refunds and a count typed;
// "returns": the returns page with returns, an exchange and a purchase
// return. Written to `output` at `size`.
QStringList salesShotNames();
int renderSalesShot(const QString& name, QSize size, const PosBranding& branding, const QString& output);

} // namespace pos
