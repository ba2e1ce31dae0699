#pragma once

#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace pos {

// "purchases": the main shell of a signed-in demo manager on the purchases
// page, the first order part received and owing on its bill.
// "purchases-bills": the same scrolled to the order's actions and bills.
// "purchases-create": the same with the new purchase order dialog open,
// a supplier chosen and two lines typed.
// "suppliers", "suppliers-form": the suppliers page, and with the add
// supplier form open. "supplier-bills", "supplier-bills-pay": the bills and
// payments page with the part-received order's bill, and paying it.
QStringList purchasesShotNames();
int renderPurchasesShot(const QString& name, QSize size, const PosBranding& branding, const QString& output);

} // namespace pos
