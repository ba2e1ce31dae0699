#pragma once

#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>

namespace pos {

// "customers": the customers page on the fake backend's demo customers,
// with the first one shown, written to `output` at `size`.
int renderCustomersShot(QSize size, const PosBranding& branding, const QString& output);

} // namespace pos
