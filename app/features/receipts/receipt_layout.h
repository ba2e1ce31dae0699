#pragma once

#include "features/receipts/receipt_doc.h"
#include "features/receipts/receipt_item.h"

#include <QList>

namespace pos {

// The lines of a roll receipt for `width` characters per line (32, 42 or
// 48), in print order. Every text line fits the width except where a figure
// is wider than its column. `logo` places the shop logo when the seller has
// one; the preview leaves it out.
QList<RItem> receiptLayout(const ReceiptDoc& doc, bool printBarcode, int width, bool logo = false);

} // namespace pos
