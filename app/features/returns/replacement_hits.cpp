#include "features/returns/replacement_hits.h"

#include "features/catalog/catalog_search_index.h"

namespace pos {

namespace {

// The index also holds a barcode by any part and in any case; a replacement
// takes a whole barcode as typed.
bool replacementKeeps(const CatalogEntry& e, const QString& trimmed, const QString& lowered)
{
    if (e.sellable() < 1) {
        return false;
    }
    return e.name().toLower().contains(lowered) || e.sku().toLower().contains(lowered) || e.barcodes().contains(trimmed);
}

} // namespace

QList<CatalogEntry> replacementHits(const CatalogSearchIndex& index, const QString& text)
{
    const QString trimmed = text.trimmed();
    const QString lowered = trimmed.toLower();
    QList<CatalogEntry> out;
    if (lowered.size() < kReplacementLeastChars) {
        return out;
    }
    // The index's hits are a superset, in catalog order; each round goes on
    // from where the last stopped, so the catalog is walked once at most.
    CatalogHits hits;
    std::size_t checked = 0;
    for (qsizetype limit = kReplacementMostHits;; limit *= 2) {
        hits = index.search(trimmed, limit, hits);
        for (; checked < hits.positions.size(); ++checked) {
            const CatalogEntry& e = index.entries().at(hits.positions[checked]);
            if (replacementKeeps(e, trimmed, lowered)) {
                out.append(e);
                if (out.size() == kReplacementMostHits) {
                    return out;
                }
            }
        }
        if (index.complete(hits)) {
            return out;
        }
    }
}

} // namespace pos
