#pragma once

#include "models/payment_status.h"
#include "models/stock_receipt.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace pos {

// One line of a purchase order; the unit cost in rupees for display.
struct PurchaseItem {
    QString name;
    QString sku;
    qint64 quantity = 0;
    double unitCost = 0;
};

// A purchase order as the purchases page shows it.
struct Purchase {
    QString id;
    QString poNumber;
    QString supplierName;
    QString orderDate;
    PaymentStatus payment = PaymentStatus::notBilled;
    StockReceipt stock = StockReceipt::draft;
    double listedTotal = 0;
    QString expectedDate;
    std::optional<qint64> daysRemaining;
    bool invoiced = false;
    QList<PurchaseItem> items;
    QJsonObject json; // the backend's whole answer, for the detail view

    // The sum of the lines, or the listed total for an order without lines.
    double total() const;
    // "GRN Partial"
    QString grnLabel() const;
};

} // namespace pos
