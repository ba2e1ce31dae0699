/*
 * Joins every entry's lower-cased texts into one string with a table of start offsets, and answers
 * searches by scanning that string and mapping each hit back to its entry by binary search.
 * Building fills both, or takes them over from an earlier index whose texts are the same. Hits are
 * positions, not entries, so they mean something only for the index that found them; entriesOf()
 * turns them into entries.
 */
#include "features/catalog/catalog_search_index.h"

#include "features/catalog/catalog_filters.h"
#include "utils/work_pool.h"

#include <QStringMatcher>

#include <algorithm>

namespace pos {

namespace {

// Closes each name, SKU and barcode; kEntryEnd then closes the entry. search() takes a slower path
// for a query holding either.
constexpr QChar kFieldEnd(0x1f);
constexpr QChar kEntryEnd(0x1e);

} // namespace

namespace {

CatalogList listOf(const QList<CatalogEntry>& entries)
{
    CatalogList out;
    out.reserve(entries.size());
    for (const CatalogEntry& e : entries) {
        out.append(e);
    }
    return out;
}

} // namespace

CatalogSearchIndex::CatalogSearchIndex(const QList<CatalogEntry>& entries) : CatalogSearchIndex(listOf(entries)) { }

CatalogSearchIndex::CatalogSearchIndex(CatalogList entries) : m_entries(std::move(entries)) { index(); }

CatalogSearchIndex::CatalogSearchIndex(CatalogList entries, const CatalogSearchIndex& previous) :
    m_entries(std::move(entries))
{
    bool same = m_entries.size() == previous.m_entries.size();
    for (qsizetype i = 0; same && i < m_entries.size(); ++i) {
        if (m_entries.shared(i) == previous.m_entries.shared(i)) {
            continue;
        }
        // A different shared pointer need not mean different texts: an entry whose stock alone
        // changed still compares equal here.
        const CatalogEntry& now = m_entries.at(i);
        const CatalogEntry& before = previous.m_entries.at(i);
        same = now.idUtf8() == before.idUtf8() && now.nameUtf8() == before.nameUtf8() && now.skuUtf8() == before.skuUtf8()
            && now.barcodes() == before.barcodes();
    }
    if (!same) {
        index();
        return;
    }
    // Ids and order match too, so the old positions in m_byId hold for the new entries, which
    // carry the current stock.
    m_text = previous.m_text;
    m_starts = previous.m_starts;
    m_byId = previous.m_byId;
}

void CatalogSearchIndex::index()
{
    m_starts.reserve(std::size_t(m_entries.size()) + 1);
    m_byId = CatalogIdIndex(m_entries);
    // Sized once: a string grown by doubling keeps up to twice its length.
    // UTF-8 sizes bound the UTF-16 ones.
    qsizetype length = 0;
    for (const CatalogEntry& e : std::as_const(m_entries)) {
        length += e.nameUtf8().size() + e.skuUtf8().size() + 2;
        for (const QString& code : e.barcodes()) {
            length += code.size() + 1;
        }
    }
    m_text.reserve(length + 1);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const CatalogEntry& e = m_entries.at(i);
        // A name "Tea", SKU "T1" and one barcode "890" take 3+1+2+1+3+1+1 = 12 characters, so a
        // first entry starts at 0 and the second at 12.
        m_starts.push_back(m_text.size());
        m_text += e.name().toLower();
        m_text += kFieldEnd;
        m_text += e.sku().toLower();
        m_text += kFieldEnd;
        for (const QString& code : e.barcodes()) {
            m_text += code.toLower();
            m_text += kFieldEnd;
        }
        m_text += kEntryEnd;
    }
    // The closing start gives the last entry an end, which holdsAt() and the scan in search() both
    // read.
    m_starts.push_back(m_text.size());
    m_text.squeeze();
}

QCoro::Task<std::shared_ptr<const CatalogSearchIndex>> CatalogSearchIndex::build(
    CatalogList entries, std::shared_ptr<const CatalogSearchIndex> previous)
{
    // The list is shared, not copied, into the worker.
    const auto job = [entries, previous] {
        return previous ? std::make_shared<const CatalogSearchIndex>(entries, *previous)
                        : std::make_shared<const CatalogSearchIndex>(entries);
    };
    QCoro::Task<std::shared_ptr<const CatalogSearchIndex>> building = WorkPool::bulk().run(job);
    std::shared_ptr<const CatalogSearchIndex> index = co_await std::move(building);
    co_return index;
}

QList<CatalogEntry> CatalogSearchIndex::matches(const QString& query, qsizetype limit) const
{
    return entriesOf(search(query, limit));
}

bool CatalogSearchIndex::holdsAt(qsizetype entry, const QString& lowered) const
{
    const std::size_t at = std::size_t(entry);
    return QStringView(m_text).sliced(m_starts[at], m_starts[at + 1] - m_starts[at]).contains(lowered);
}

CatalogHits CatalogSearchIndex::search(const QString& query, qsizetype limit, const CatalogHits& previous) const
{
    CatalogHits out;
    out.query = query.trimmed().toLower();
    const QString& q = out.query;
    const qsizetype n = m_entries.size();
    const auto full = [&] { return qsizetype(out.positions.size()) >= limit; };
    if (limit <= 0) {
        return out;
    }
    if (q.contains(kFieldEnd) || q.contains(kEntryEnd)) {
        // Could span two texts in the joined string: test entry by entry.
        for (qsizetype i = 0; i < n && !full(); ++i) {
            const CatalogEntry& e = m_entries.at(i);
            if (matchesQuery(query, e.barcodes(), e.name(), e.sku())) {
                out.positions.push_back(qint32(i));
            }
            out.scannedTo = i + 1;
        }
        if (!full()) {
            out.scannedTo = n;
        }
        return out;
    }
    // A default previous has a null query and leaves this at 0. If "mil" found entries 3, 17 and
    // 39 and stopped at its limit with scannedTo 40, "milk" retests those three and scans from 40.
    qsizetype from = 0;
    // Whatever matches this query matches any query it contains, so before
    // where the last search stopped only its hits need a look.
    if (!previous.query.isNull() && previous.scannedTo <= n && q.contains(previous.query)) {
        for (const qint32 at : previous.positions) {
            if (holdsAt(at, q)) {
                out.positions.push_back(at);
                if (full()) {
                    // Earlier hits after this one are not tested, so the next search must resume
                    // right behind it.
                    out.scannedTo = at + 1;
                    return out;
                }
            }
        }
        from = previous.scannedTo;
    }
    if (q.isEmpty()) {
        for (qsizetype i = from; i < n && !full(); ++i) {
            out.positions.push_back(qint32(i));
        }
        out.scannedTo = full() ? qsizetype(out.positions.back()) + 1 : n;
        return out;
    }
    out.scannedTo = n;
    if (from >= n) {
        return out;
    }
    // Both sides are lower-cased already, so an exact comparison is enough.
    const QStringMatcher matcher(q, Qt::CaseSensitive);
    qsizetype textFrom = m_starts[std::size_t(from)];
    while (true) {
        const qsizetype at = matcher.indexIn(m_text, textFrom);
        if (at < 0) {
            break;
        }
        // The entry whose texts hold the hit; then on past its end, so an
        // entry is listed once.
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), at);
        // With starts 0, 12, 30 a hit at 14 makes next point at 30, index 2, so the entry is 1 and
        // scanning goes on at 30. The closing start lies past every hit, so next is never the end.
        const qsizetype entry = qsizetype(next - m_starts.begin()) - 1;
        out.positions.push_back(qint32(entry));
        if (full()) {
            out.scannedTo = entry + 1;
            break;
        }
        textFrom = *next;
    }
    return out;
}

QList<CatalogEntry> CatalogSearchIndex::entriesOf(const CatalogHits& hits) const
{
    QList<CatalogEntry> out;
    out.reserve(qsizetype(hits.positions.size()));
    for (const qint32 at : hits.positions) {
        if (at < m_entries.size()) {
            out.append(m_entries.at(at));
        }
    }
    return out;
}

const CatalogEntry* CatalogSearchIndex::byId(const QString& variantId) const
{
    // The pointer leads into this index's own list, so a caller has to keep the index alive while
    // using it.
    const qsizetype at = m_byId.find(m_entries, variantId);
    return at < 0 ? nullptr : &m_entries.at(at);
}

} // namespace pos
