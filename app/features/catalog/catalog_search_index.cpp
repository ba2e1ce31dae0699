#include "features/catalog/catalog_search_index.h"

#include "features/catalog/catalog_filters.h"

#include <QCoroFuture>
#include <QStringMatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace pos {

namespace {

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

CatalogSearchIndex::CatalogSearchIndex(CatalogList entries) : m_entries(std::move(entries))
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
    m_starts.push_back(m_text.size());
    m_text.squeeze();
}

QCoro::Task<std::shared_ptr<const CatalogSearchIndex>> CatalogSearchIndex::build(CatalogList entries)
{
    // The list is shared, not copied, into the worker.
    const auto job = [entries] { return std::make_shared<const CatalogSearchIndex>(entries); };
    QFuture<std::shared_ptr<const CatalogSearchIndex>> future = QtConcurrent::run(job);
    std::shared_ptr<const CatalogSearchIndex> index = co_await future;
    co_return index;
}

QList<CatalogEntry> CatalogSearchIndex::matches(const QString& query, qsizetype limit) const
{
    QList<CatalogEntry> out;
    const QString q = query.trimmed().toLower();
    if (q.contains(kFieldEnd) || q.contains(kEntryEnd)) {
        // Could span two texts in the joined string: test entry by entry.
        for (const CatalogEntry& e : m_entries) {
            if (out.size() >= limit) {
                break;
            }
            if (matchesQuery(query, e.barcodes(), e.name(), e.sku())) {
                out.append(e);
            }
        }
        return out;
    }
    if (q.isEmpty()) {
        const qsizetype n = std::clamp<qsizetype>(limit, 0, m_entries.size());
        for (qsizetype i = 0; i < n; ++i) {
            out.append(m_entries.at(i));
        }
        return out;
    }
    const QStringMatcher matcher(q, Qt::CaseSensitive);
    qsizetype from = 0;
    while (out.size() < limit) {
        const qsizetype at = matcher.indexIn(m_text, from);
        if (at < 0) {
            break;
        }
        // The entry whose texts hold the hit; then on past its end, so an
        // entry is listed once.
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), at);
        const qsizetype entry = qsizetype(next - m_starts.begin()) - 1;
        out.append(m_entries.at(entry));
        from = *next;
    }
    return out;
}

const CatalogEntry* CatalogSearchIndex::byId(const QString& variantId) const
{
    const qsizetype at = m_byId.find(m_entries, variantId);
    return at < 0 ? nullptr : &m_entries.at(at);
}

} // namespace pos
