#pragma once

#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace pos {

// "handover": the handover dialog over a window of `size`, for the demo's
// first sales order, part typed, paid by card with a part left owing.
// "handover-done": its done view after a handover on the fake backend.
// "handover-stale": the alert of a handover refused as stale.
QStringList handoverShotNames();
int renderHandoverShot(const QString& name, QSize size, const PosBranding& branding, const QString& output);

} // namespace pos
