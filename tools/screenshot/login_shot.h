#pragma once

#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace pos {

// "login": the cashier login over the demo till, with its cashiers;
// "screen-lock": the lock's PIN pad for the signed-in cashier, two digits
// typed. Written to `output` at `size`.
QStringList loginShotNames();
int renderLoginShot(const QString& name, QSize size, const PosBranding& branding, const QString& output);

} // namespace pos
