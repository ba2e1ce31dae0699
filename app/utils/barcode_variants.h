#pragma once

#include <QString>
#include <QStringList>

namespace pos {

// The upper-case forms under which a scanned or typed code may be stored,
// without duplicates, in the order made: the code without control characters
// and surrounding white space; without an AIM symbology prefix ("]E0");
// a 12-digit UPC-A code with the "0" of its EAN-13 form in front, or a
// 13-digit code beginning with "0" without it. Empty when nothing is left.
QStringList barcodeVariants(const QString& code);

// Whether a stored code, trimmed and upper-cased, is one of the scanned
// code's variants.
bool sameBarcode(const QString& storedCode, const QString& scannedCode);

} // namespace pos
