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

    // Built on a worker: a large catalog takes tens of milliseconds.
    static QCoro::Task<std::shared_ptr<const CatalogSearchIndex>> build(CatalogList entries);

    // The entries, in catalog order, that matchesQuery keeps for the
    // query; the first `limit` of them.
    QList<CatalogEntry> matches(const QString& query, qsizetype limit) const;
    // None when the variant is not in the catalog.
    const CatalogEntry* byId(const QString& variantId) const;

    qsizetype size() const { return m_entries.size(); }
    const CatalogList& entries() const { return m_entries; }

private:
    CatalogList m_entries;
    // Per entry: name, SKU and barcodes, lower-cased, each closed by a
    // separator no typed query holds, so a hit never spans two texts.
    QString m_text;
    std::vector<qsizetype> m_starts; // where each entry's texts begin
    CatalogIdIndex m_byId;
};

} // namespace pos
