/*
 * Finds products by typed or scanned text through structures the constructor builds once: a joined
 * text for partial hits, and hashes for whole barcodes and SKUs. All of them speak in positions in
 * the one product list, so their hits can be merged and sorted into catalog order.
 */
#include "features/catalog/product_line_search.h"

#include <algorithm>

namespace pos {

ProductLineSearch::ProductLineSearch(QList<Product> products) : m_products(std::move(products))
{
    m_starts.reserve(static_cast<std::size_t>(m_products.size()) + 1);
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        const Product& p = m_products.at(i);
        m_starts.push_back(m_text.size());
        m_text += p.name.toLower();
        m_text += u'\n';
        const QString sku = p.sku.toLower();
        m_text += sku;
        m_text += u'\n';
        // The first product keeps a shared SKU, and an empty SKU is never a key.
        if (!sku.isEmpty() && !m_bySku.contains(sku)) {
            m_bySku.insert(sku, i);
        }
        for (const QString& code : p.barcodes) {
            QList<qsizetype>& at = m_byBarcode[code.toLower()];
            // Positions only grow, so checking the last one keeps a code repeated within a product
            // from listing it twice.
            if (at.isEmpty() || at.last() != i) {
                at.append(i);
            }
        }
    }
    // The closing entry gives the last product an end, so the upper_bound in options() finds a
    // start past any hit.
    m_starts.push_back(m_text.size());
}

std::optional<qsizetype> ProductLineSearch::exact(const QString& typed) const
{
    const QString query = typed.trimmed().toLower();
    if (query.isEmpty()) {
        return std::nullopt;
    }
    if (const auto codes = m_byBarcode.constFind(query); codes != m_byBarcode.cend() && !codes->isEmpty()) {
        return codes->first();
    }
    if (const auto sku = m_bySku.constFind(query); sku != m_bySku.cend()) {
        return *sku;
    }
    return std::nullopt;
}

QList<qsizetype> ProductLineSearch::options(const QString& typed, qsizetype limit) const
{
    const QString query = typed.trimmed().toLower();
    QList<qsizetype> found;
    if (query.isEmpty() || limit <= 0) {
        return found;
    }
    // Name and SKU hits in order; past the limit-th of them nothing later
    // can be offered, so the walk stops there.
    qsizetype from = 0;
    while (found.size() < limit) {
        const qsizetype at = m_text.indexOf(query, from);
        if (at < 0) {
            break;
        }
        // With starts 0, 9, 20 a hit at 12 finds 20 at index 2, so the product is 1. The search
        // resumes at 20, which lists each product once.
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), at);
        found.append(static_cast<qsizetype>(next - m_starts.begin()) - 1);
        from = *next;
    }
    const auto codes = m_byBarcode.constFind(query);
    if (codes != m_byBarcode.cend()) {
        // Barcode hits join before the cut: with limit 2, text hits 3 and 7 and barcode hit 5
        // leave 3 and 5.
        found.append(*codes);
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }
    if (found.size() > limit) {
        found.resize(limit);
    }
    return found;
}

} // namespace pos
