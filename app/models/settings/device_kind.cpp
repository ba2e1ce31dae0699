/*
 * Gives each device kind its display name.
 */
#include "models/settings/device_kind.h"

namespace pos {

QString label(DeviceKind value)
{
    // Having no default case lets compilers warn when a new kind lacks a label.
    switch (value) {
    case DeviceKind::printer:
        return QStringLiteral("Printer");
    case DeviceKind::receiptPrinter:
        return QStringLiteral("Receipt printer");
    case DeviceKind::labelPrinter:
        return QStringLiteral("Label printer");
    case DeviceKind::barcodeScanner:
        return QStringLiteral("Barcode scanner");
    }
    return {};
}

} // namespace pos
