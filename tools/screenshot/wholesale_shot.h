#pragma once

#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace pos {

// "business-customers", its "account-form" (a change), "account-add" and
// "record-payment" dialogs, "wholesale-invoices", "payments-received" and
// "price-lists", over the demo business with a few invoices and a payment.
QStringList wholesaleShotNames();
int renderWholesaleShot(const QString& name, QSize size, const PosBranding& branding, const QString& output);

} // namespace pos
