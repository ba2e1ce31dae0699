#pragma once

#include "models/product.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace pos {

// The products a back-office product field offers for a typed text: name
// or SKU containing it, or a barcode equal to it, case ignored, in catalog
// order. The texts are lower-cased once per catalog, so a keystroke (or a
// scanner typing a whole code) on a large catalog stays quick. Immutable.
class ProductLineSearch {
public:
    static constexpr qsizetype kLimit = 12;

    ProductLineSearch() = default;
    explicit ProductLineSearch(QList<Product> products);

    // Positions in products() of the first `limit` products offered for the
    // text (trimmed, lower-cased; an empty text offers nothing).
    QList<qsizetype> options(const QString& typed, qsizetype limit = kLimit) const;

    // The position of the product whose barcode, else whose SKU, is the
    // text exactly (case ignored); the first in catalog order when several
    // are. What a scanned code names, whatever other products merely
    // contain it.
    std::optional<qsizetype> exact(const QString& typed) const;

    const QList<Product>& products() const { return m_products; }

private:
    QList<Product> m_products;
    // Per product its name and SKU, lower-cased, each closed by a line
    // break, which a one-line field never holds, so a hit never spans two.
    QString m_text;
    std::vector<qsizetype> m_starts;
    QHash<QString, QList<qsizetype>> m_byBarcode; // lower-cased code -> positions
    QHash<QString, qsizetype> m_bySku; // lower-cased SKU -> first position
};

} // namespace pos
