#pragma once

#include "models/transfer/pos_branding.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace pos {

// The settings' device panels over a demo till with fake printers, in a
// scrolling page of `size`:
// "receipt-printer": the receipt printer card, a network printer half typed;
// "receipt-printer-end": the same scrolled to its buttons after a failed test;
// "receipt-printer-usb": a direct USB printer, the one saved unplugged;
// "device-log": the device log with a few rows, one opened;
// "label-printer": the label printer card for a network printer;
// "label-printer-system": through the driver, the blank-labels help open;
// "label-printer-language": the language test's "Which number printed?".
QStringList devicesShotNames();
int renderDevicesShot(const QString& name, QSize size, const PosBranding& branding, const QString& output);

} // namespace pos
