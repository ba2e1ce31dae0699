#pragma once

#include "models/product_category.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pos {

// A catalog variant as the catalog pages show it. Prices are rupees for
// display, never for sums that are stored or sent.
struct Product {
    QString variantId;
    QStringList barcodes;
    std::optional<QString> barcode; // the primary barcode
    qint64 taxRateBps = 0;
    QString name;
    QString sku;
    ProductCategory category = ProductCategory::named(std::nullopt);
    double price = 0;
    qint64 taxPercent = 0; // whole percent, halves away from zero
    qint64 stock = 0; // available minus unsent; may be negative
    QString icon = QStringLiteral("package");

    // The GST rate in whole percent: 1250 bps gives 13.
    static qint64 percentOf(qint64 taxRateBps);
};

} // namespace pos
