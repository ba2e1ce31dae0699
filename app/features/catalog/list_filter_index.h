#pragma once

#include "features/catalog/catalog_search_index.h"
#include "features/catalog/list_filter.h"
#include "models/inventory_item.h"
#include "models/product.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace pos {

// A filter's hits so far: every row before `scannedTo` that passes it, as
// positions, ascending. A filter with the same category and status whose
// query contains this one passes only among these rows and those from
// `scannedTo` on, so a growing query narrows the last result.
struct ListHits {
    bool searched = false; // false: no search yet, nothing to narrow
    QString query; // trimmed and lower-cased
    std::optional<QString> category;
    std::optional<StockStatus> status;
    QList<int> rows;
    int scannedTo = 0;

    // Whether these are the hits of the filter, as far as they go.
    bool isOf(const ListFilter& filter) const;
};

// A catalog page's list ready for its filter: the search texts lower-cased
// and joined once per catalog change, so a keystroke scans one string
// instead of lower-casing 100,000 names, SKUs and barcodes. Gives the same
// selection as filterProducts / filterInventory, as positions in the list.
class ListFilterIndex {
public:
    // Which page's stock rule sorts an entry into a status.
    enum class StockRule { products, inventory };

    ListFilterIndex() = default;
    explicit ListFilterIndex(const QList<Product>& products);
    explicit ListFilterIndex(const QList<InventoryItem>& items);
    // Over the catalog's one search index: its texts are scanned where they
    // are, and only each entry's category and status are kept here. Gives
    // the same selection as the page's filter over the entries mapped.
    // `statuses`, one per entry by the rule, when already worked out.
    ListFilterIndex(std::shared_ptr<const CatalogSearchIndex> catalog, StockRule rule, std::vector<StockStatus> statuses = {});

    // Positions of the rows passing the filter, ascending; the first
    // `limit` of them when it is 0 or more.
    QList<int> matching(const ListFilter& filter, int limit = -1) const;
    // The first `limit` hits (all: -1), found from `previous` (a result of
    // this index) when it holds them, else afresh; the same hits either way.
    ListHits search(const ListFilter& filter, int limit, const ListHits& previous = {}) const;
    // Whether no more hits than these are to be found.
    bool complete(const ListHits& hits) const { return hits.scannedTo >= size(); }
    int size() const { return int(m_status.size()); }

private:
    void add(const QString& name, const QString& sku, const QStringList& barcodes, const QString& category, StockStatus status);
    bool passesRest(int row, const ListFilter& filter, int category) const;
    bool holdsAt(int row, const QString& lowered) const;
    int categoryCode(const std::optional<QString>& category) const;
    int codeOf(const QString& category);
    bool walkHolds(int row, const QString& lowered) const;
    const QString& text() const { return m_catalog ? m_catalog->texts() : m_text; }
    const std::vector<qsizetype>& starts() const { return m_catalog ? m_catalog->starts() : m_starts; }

    // Either the shared catalog's texts or texts of its own.
    std::shared_ptr<const CatalogSearchIndex> m_catalog;
    QString m_text;
    std::vector<qsizetype> m_starts; // where each row's texts begin; one more at the end
    std::vector<int> m_category; // into m_categories
    std::vector<StockStatus> m_status;
    QStringList m_categories;
    QHash<QString, int> m_categoryCodes;
    // Kept for the rare query holding a separator of the joined text (the
    // shared catalog's entries serve instead).
    std::vector<QString> m_names;
    std::vector<QString> m_skus;
    std::vector<QStringList> m_barcodes;
};

} // namespace pos
