#pragma once

#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace pos {

// "return-find": the return dialog opened from the billing chips, with a
// search that found two bills; "return-exchange": an exchange on an opened
// bill with two units coming back and a replacement that costs more;
// "return-booked": the summary after a return; "return-unknown": a return
// whose answer was lost; "return-unknown-close": the question on closing
// it. Written to `output` at `size`.
QStringList returnShotNames();
int renderReturnShot(const QString& name, QSize size, const PosBranding& branding, const QString& output);

} // namespace pos
