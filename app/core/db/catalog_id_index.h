#pragma once

#include "core/db/catalog_list.h"

#include <QByteArrayView>
#include <vector>

namespace pos {

// Where each variant stands in a catalog list, found by its id: one
// position per entry sorted by the stored id, not a copy of every id.
// Asked with the same list it was built from.
class CatalogIdIndex {
public:
    CatalogIdIndex() = default;
    explicit CatalogIdIndex(const CatalogList& list);

    // -1 when the variant is not in the list.
    qsizetype find(const CatalogList& list, QByteArrayView idUtf8) const;
    qsizetype find(const CatalogList& list, const QString& id) const { return find(list, QByteArrayView(id.toUtf8())); }

private:
    std::vector<qint32> m_sorted;
};

} // namespace pos
