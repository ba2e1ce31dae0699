#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace pos {

// A catalog variant as the inventory page shows it.
struct InventoryItem {
    QStringList barcodes;
    QString name;
    QString category; // "Uncategorised" for a blank one
    QString sku;
    qint64 available = 0; // available minus unsent; may be negative
    qint64 reserved = 0;
    qint64 inTransit = 0;
    std::optional<qint64> reorderLevel;
    QString icon = QStringLiteral("package");
};

} // namespace pos
