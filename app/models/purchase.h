#pragma once

#include "models/payment_status.h"
#include "models/stock_receipt.h"
#include "utils/json.h"

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// One line of a purchase order. The unit cost is kept in paise, as sent, so
// line sums stay exact; rupees only for display.
struct PurchaseItem {
    QString name;
    QString sku;
    qint64 quantity = 0;
    qint64 unitCostMinor = 0;

    double unitCost() const { return double(unitCostMinor) / 100.0; }
    // Quantity times unit cost in paise, held at the 64-bit limits rather
    // than wrapping.
    qint64 amountMinor() const;
};

// A purchase order as the purchases page shows it.
struct Purchase {
    QString id;
    QString poNumber;
    QString supplierName;
    QString orderDate;
    PaymentStatus payment = PaymentStatus::notBilled;
    StockReceipt stock = StockReceipt::draft;
    qint64 listedTotalMinor = 0;
    QString expectedDate;
    std::optional<qint64> daysRemaining;
    bool invoiced = false;
    QList<PurchaseItem> items;
    Json json = Json::object(); // the backend's whole answer, for the detail view

    // The sum of the lines, or the listed total for an order without lines,
    // in paise. Held at the 64-bit limits rather than wrapping.
    qint64 totalMinor() const;
    // totalMinor() in rupees, for display.
    double total() const { return double(totalMinor()) / 100.0; }
    double listedTotal() const { return double(listedTotalMinor) / 100.0; }
    // "GRN Partial"
    QString grnLabel() const;
};

} // namespace pos
