#pragma once

#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace pos {

// "labels": the shell on the barcode labels page of the demo till, with two
// label requests, a list of three lines and one print service printer.
// "labels-size": its label size dialog. "labels-no-printer" and
// "labels-print-failed": the printer help after a failed print.
// "labels-dismiss": the question before a request is dismissed.
QStringList labelsShotNames();
int renderLabelsShot(const QString& name, QSize size, const PosBranding& branding, const QString& output);

} // namespace pos
