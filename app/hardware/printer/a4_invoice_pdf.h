#pragma once

#include "features/receipts/receipt_doc.h"

#include <QByteArray>
#include <QCoroTask>

#include <optional>

namespace pos {

// The A4 tax invoice over as many pages as it needs, the item table's
// header repeated and "Page n of m" on each. Renders on a worker.
QCoro::Task<QByteArray> buildA4InvoicePdf(ReceiptDoc doc, bool printBarcode, std::optional<QByteArray> logo);

// The same document, rendered on the calling thread.
QByteArray renderA4InvoicePdf(const ReceiptDoc& doc, bool printBarcode, const std::optional<QByteArray>& logo);

} // namespace pos
