#pragma once

#include "core/db/catalog_id_index.h"
#include "core/db/catalog_list.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace pos {

// A search's hits so far: every entry before `scannedTo` whose texts hold
// `query`, by position in the index, ascending. A query that contains this
// one can only match among these hits and the entries from `scannedTo` on,
// so a growing query narrows the last result instead of scanning again.
struct CatalogHits {
    QString query; // trimmed and lower-cased
    std::vector<qint32> positions;
    qsizetype scannedTo = 0;
};

// The catalog's search texts lower-cased once, so a keystroke scans one
// string instead of lower-casing every entry's name, SKU and barcodes, and
// the entries by variant id, so the bill's stock facts need no walk over
// the catalog. Immutable once built.
class CatalogSearchIndex {
public:
    CatalogSearchIndex() = default;
    // Shares the catalog's entries, never copies them.
    explicit CatalogSearchIndex(CatalogList entries);
    explicit CatalogSearchIndex(const QList<CatalogEntry>& entries);

    // The texts of `previous` kept when every entry stands where it stood
    // with the same texts (a sale moves stock only); else built afresh.
    CatalogSearchIndex(CatalogList entries, const CatalogSearchIndex& previous);

    // Built on a worker: a large catalog takes tens of milliseconds; what a
    // sale changed, far less, from the index before it.
    static QCoro::Task<std::shared_ptr<const CatalogSearchIndex>> build(
        CatalogList entries, std::shared_ptr<const CatalogSearchIndex> previous = {});

    // The entries, in catalog order, that matchesQuery keeps for the
    // query; the first `limit` of them.
    QList<CatalogEntry> matches(const QString& query, qsizetype limit) const;
    // The first `limit` hits of the query, found from `previous` (a result
    // of this index) when the query contains its query, else afresh; the
    // same hits either way.
    CatalogHits search(const QString& query, qsizetype limit, const CatalogHits& previous = {}) const;
    // Whether no more hits than these are to be found.
    bool complete(const CatalogHits& hits) const { return hits.scannedTo >= size(); }
    QList<CatalogEntry> entriesOf(const CatalogHits& hits) const;
    // None when the variant is not in the catalog.
    const CatalogEntry* byId(const QString& variantId) const;

    qsizetype size() const { return m_entries.size(); }
    const CatalogList& entries() const { return m_entries; }
    // The joined texts and where each entry's begin (one more at the end),
    // for a page's filter to scan without a copy of its own.
    const QString& texts() const { return m_text; }
    const std::vector<qsizetype>& starts() const { return m_starts; }

private:
    void index();
    bool holdsAt(qsizetype entry, const QString& lowered) const;

    CatalogList m_entries;
    // Per entry: name, SKU and barcodes, lower-cased, each closed by a
    // separator no typed query holds, so a hit never spans two texts.
    QString m_text;
    std::vector<qsizetype> m_starts; // where each entry's texts begin
    CatalogIdIndex m_byId;
};

} // namespace pos
