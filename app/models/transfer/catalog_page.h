#pragma once

#include "utils/json_fwd.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pos {

// One sellable variant of the catalog.
struct CatalogItem {
    QString id;
    QString productId;
    QString sku;
    QString name;
    QString productName;
    QString variantName;
    std::optional<QString> barcode;
    // The "barcodes" list when sent; otherwise `barcode` alone, if any.
    QStringList barcodes;
    std::optional<QString> hsnCode;
    std::optional<QString> categoryId;
    std::optional<QString> categoryName;
    qint64 priceMinor = 0;
    std::optional<qint64> mrpMinor;
    qint64 taxRateBps = 0;
    bool trackStock = false;
    std::optional<QString> imageUrl;

    static CatalogItem fromJson(const Json& json);
};

// One page of GET "/terminal/catalog".
struct CatalogPage {
    QList<CatalogItem> items;
    std::optional<qint64> total;
    qint64 offset = 0;
    qint64 version = 0;
    bool unchanged = false;

    static CatalogPage fromJson(const Json& json);
};

} // namespace pos
