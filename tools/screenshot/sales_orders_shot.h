#pragma once

#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace pos {

// "sales-orders": the sales orders page over the demo's orders, the partly
// handed over one shown. "sales-order-form": a new quotation over it, an
// account and two lines chosen and the server's quote shown.
QStringList salesOrdersShotNames();
int renderSalesOrdersShot(const QString& name, QSize size, const PosBranding& branding, const QString& output);

} // namespace pos
