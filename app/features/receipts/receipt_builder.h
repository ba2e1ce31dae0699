#pragma once

#include "features/receipts/receipt_doc.h"
#include "models/new_sale.h"

#include <QHash>

namespace pos {

// Variant id to HSN code, as the catalog holds them; a missing entry or a
// none value prints no HSN.
using HsnCodeMap = QHash<QString, std::optional<QString>>;

struct ReceiptBuildOptions {
    // Cash the customer handed over, when the cashier entered it.
    std::optional<qint64> cashTenderedMinor = std::nullopt;
    // The sale was read back from the database for a reprint: its account
    // carries 0 credit days whatever the real period was.
    bool rebuilt = false;
};

// The bill of a saved sale: lines, one tax row per rate, CGST + SGST or IGST,
// place of supply, buyer block and due date. Pure; never fails.
ReceiptDoc buildReceipt(
    const SavedSale& saved, const HsnCodeMap& hsnCodes, const ReceiptSeller& seller, const ReceiptBuildOptions& options = {});

} // namespace pos
