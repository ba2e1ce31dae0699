/*
 * Filters a page's rows by text, category and stock status. It stands either on its own joined
 * texts, made row by row from products or items, or on the shared catalog index, to which it adds
 * just a category code and a status per row. search() settles the category first, narrows an
 * earlier result where it can, then scans the joined text and checks category and status on each
 * row hit.
 */
#include "features/catalog/list_filter_index.h"

#include "features/catalog/catalog_filters.h"

#include <QHash>
#include <QStringMatcher>
#include <algorithm>

namespace pos {

namespace {

constexpr QChar kFilterFieldEnd(0x1f);
constexpr QChar kFilterRowEnd(0x1e);

} // namespace

ListFilterIndex::ListFilterIndex(const QList<Product>& products)
{
    m_starts.reserve(std::size_t(products.size()) + 1);
    for (const Product& p : products) {
        add(p.name, p.sku, p.barcodes, p.category.name(), productStockStatus(p.stock));
    }
    // The closing start gives the last row an end; without it holdsAt() would read past the vector
    // for that row.
    m_starts.push_back(m_text.size());
    m_text.squeeze();
}

ListFilterIndex::ListFilterIndex(const QList<InventoryItem>& items)
{
    m_starts.reserve(std::size_t(items.size()) + 1);
    for (const InventoryItem& i : items) {
        add(i.name, i.sku, i.barcodes, i.category, inventoryStockStatus(i.available, i.reorderLevel));
    }
    m_starts.push_back(m_text.size());
    m_text.squeeze();
}

ListFilterIndex::ListFilterIndex(std::shared_ptr<const CatalogSearchIndex> catalog, StockRule rule, std::vector<StockStatus> statuses) :
    m_catalog(std::move(catalog))
{
    const CatalogList& entries = m_catalog->entries();
    // The caller's statuses are taken only when there is one per entry; otherwise each is worked
    // out from the stock below.
    const bool given = qsizetype(statuses.size()) == entries.size();
    m_category.reserve(std::size_t(entries.size()));
    if (given) {
        m_status = std::move(statuses);
    } else {
        m_status.reserve(std::size_t(entries.size()));
    }
    // Entries of one category share its text block: its name is decoded once.
    const char* lastBlock = nullptr;
    int lastCode = -1;
    for (const CatalogEntry& e : entries) {
        const char* block = e.sharedBlock().constData();
        // Compares addresses, not names: a run of entries from one block costs one lookup. The
        // negative code forces a lookup for the first entry.
        if (block != lastBlock || lastCode < 0) {
            lastCode = codeOf(ProductCategory::named(e.categoryName()).name());
            lastBlock = block;
        }
        m_category.push_back(lastCode);
        if (given) {
            continue;
        }
        const qint64 stock = e.stockAvailable() - e.unsent();
        if (rule == StockRule::products) {
            m_status.push_back(productStockStatus(stock));
        } else {
            // No stock row means no reorder level, and the status then rests on the stock alone.
            const std::optional<StockRow> row = e.hasStockRow() ? e.stock() : std::nullopt;
            m_status.push_back(inventoryStockStatus(stock, row ? row->reorderLevel : std::nullopt));
        }
    }
}

int ListFilterIndex::codeOf(const QString& category)
{
    // Codes count up from 0 in order of first sight: Dairy, Snacks, Dairy gives 0, 1, 0. A code is
    // also the name's place in m_categories.
    auto code = m_categoryCodes.constFind(category);
    if (code == m_categoryCodes.constEnd()) {
        code = m_categoryCodes.insert(category, int(m_categories.size()));
        m_categories.append(category);
    }
    return *code;
}

void ListFilterIndex::add(
    const QString& name, const QString& sku, const QStringList& barcodes, const QString& category, StockStatus status)
{
    // Taken before the row's text is added. Each vector pushed to here gets one element per call,
    // so one row number fits them all.
    m_starts.push_back(m_text.size());
    m_text += name.toLower();
    m_text += kFilterFieldEnd;
    m_text += sku.toLower();
    m_text += kFilterFieldEnd;
    for (const QString& code : barcodes) {
        m_text += code.toLower();
        m_text += kFilterFieldEnd;
    }
    m_text += kFilterRowEnd;
    m_category.push_back(codeOf(category));
    m_status.push_back(status);
    // The texts as given stay beside the joined string because walkHolds() tests them one by one.
    m_names.push_back(name);
    m_skus.push_back(sku);
    m_barcodes.push_back(barcodes);
}

int ListFilterIndex::categoryCode(const std::optional<QString>& category) const
{
    if (!category) {
        return -1;
    }
    // A category no row has: nothing passes.
    return m_categoryCodes.value(*category, -2);
}

bool ListFilterIndex::passesRest(int row, const ListFilter& filter, int category) const
{
    return (category == -1 || m_category[row] == category) && (!filter.status || m_status[row] == *filter.status);
}

bool ListHits::isOf(const ListFilter& filter) const
{
    // The query is prepared as search() prepares it, so " Milk " and "milk" count as the same
    // search.
    return searched && category == filter.category && status == filter.status && query == filter.query.trimmed().toLower();
}

bool ListFilterIndex::holdsAt(int row, const QString& lowered) const
{
    const std::size_t at = std::size_t(row);
    const std::vector<qsizetype>& s = starts();
    return QStringView(text()).sliced(s[at], s[at + 1] - s[at]).contains(lowered);
}

bool ListFilterIndex::walkHolds(int row, const QString& lowered) const
{
    if (m_catalog) {
        const CatalogEntry& e = m_catalog->entries().at(row);
        return matchesQuery(lowered, e.barcodes(), e.name(), e.sku());
    }
    const std::size_t at = std::size_t(row);
    return matchesQuery(lowered, m_barcodes[at], m_names[at], m_skus[at]);
}

QList<int> ListFilterIndex::matching(const ListFilter& filter, int limit) const { return search(filter, limit).rows; }

ListHits ListFilterIndex::search(const ListFilter& filter, int limit, const ListHits& previous) const
{
    ListHits out;
    out.searched = true;
    out.query = filter.query.trimmed().toLower();
    out.category = filter.category;
    out.status = filter.status;
    const QString& q = out.query;
    const int rows = size();
    const int category = categoryCode(filter.category);
    if (category == -2) {
        out.scannedTo = rows;
        return out;
    }
    // Zero asks for no rows, while a negative limit means no limit, since full() is then never
    // true.
    if (limit == 0) {
        return out;
    }
    const auto full = [&out, limit] { return limit > 0 && out.rows.size() >= limit; };
    // A query holding a separator could span two texts of the joined string.
    const bool walk = q.contains(kFilterFieldEnd) || q.contains(kFilterRowEnd);
    const auto holds = [&](int row) {
        return q.isEmpty() || (walk ? walkHolds(row, q) : holdsAt(row, q));
    };
    // Earlier hits have already passed category and status, so holds() alone retests them. With
    // hits 2 and 8 and scannedTo 9, a longer query tests those two and scans from row 9.
    int from = 0;
    // What passes this filter passes any with the same category and status
    // whose query it contains: before where that search stopped, only its
    // hits need a look.
    if (previous.searched && previous.category == filter.category && previous.status == filter.status
        && previous.scannedTo <= rows && q.contains(previous.query)) {
        for (const int row : previous.rows) {
            if (holds(row)) {
                out.rows.append(row);
                if (full()) {
                    out.scannedTo = row + 1;
                    return out;
                }
            }
        }
        from = previous.scannedTo;
    }
    out.scannedTo = rows;
    // An empty query passes on category and status alone, and a separator query needs its texts
    // tested apart, so both go row by row.
    if (q.isEmpty() || walk) {
        for (int row = from; row < rows; ++row) {
            if (passesRest(row, filter, category) && holds(row)) {
                out.rows.append(row);
                if (full()) {
                    out.scannedTo = row + 1;
                    break;
                }
            }
        }
        return out;
    }
    if (from >= rows) {
        return out;
    }
    const QStringMatcher matcher(q, Qt::CaseSensitive);
    const QString& joined = text();
    const std::vector<qsizetype>& rowStarts = starts();
    qsizetype textFrom = rowStarts[std::size_t(from)];
    while (true) {
        const qsizetype at = matcher.indexIn(joined, textFrom);
        if (at < 0) {
            break;
        }
        // The row holding the hit, then on past its end so a row is listed once.
        const auto next = std::upper_bound(rowStarts.begin(), rowStarts.end(), at);
        // With starts 0, 10, 25 a hit at 10 gives next at 25, index 2, so the row is 1: a start
        // belongs to the row it opens.
        const int row = int(next - rowStarts.begin()) - 1;
        // A row whose text matches but fails here does not count towards the limit, and the scan
        // still goes on from the next row.
        if (passesRest(row, filter, category)) {
            out.rows.append(row);
            if (full()) {
                out.scannedTo = row + 1;
                break;
            }
        }
        textFrom = *next;
    }
    return out;
}

} // namespace pos
