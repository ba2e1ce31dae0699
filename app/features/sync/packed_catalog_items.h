#pragma once

#include "models/transfer/catalog_page.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <vector>

namespace pos {

// Catalog items pulled page by page, held packed until they are stored: as
// items, each with its dozen strings, a large catalog would take several
// times its size on the wire for the whole of the pull. Each page is one
// block of UTF-8 fields; an item is unpacked only while it is written.
class PackedCatalogItems {
public:
    void add(const QList<CatalogItem>& page);
    // Takes over the pages of `more`, after those held.
    void append(PackedCatalogItems&& more);
    qsizetype size() const { return m_count; }
    // Every item in the order added; each is valid only during its call.
    void forEach(const std::function<void(const CatalogItem&)>& visit) const;

private:
    std::vector<QByteArray> m_pages;
    qsizetype m_count = 0;
};

} // namespace pos
