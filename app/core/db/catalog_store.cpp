#include "core/db/catalog_store.h"

#include "core/db/catalog_id_index.h"
#include "core/db/outbox_status.h"
#include "utils/barcode_variants.h"
#include "utils/freed_memory.h"

#include <algorithm>
#include <limits>

namespace pos {

namespace {

// How the catalog query finds the quantity sold here that the backend has
// not received: a sale not uploaded whose upload entry was not refused.
// Both forms give the same figure and both start from the few unsent sales
// (CROSS JOIN keeps that order), never from a variant's lines, which grow
// with years of history: the whole list sums once over them, a single lookup
// picks its own variant's lines out of each.
enum class Unsent { PerList, PerVariant };

// A sale not uploaded whose upload entry was not refused; its placeholder
// is the rejected status.
const QString& notRefusedSql()
{
    static const QString sql = QStringLiteral(
        "sa.\"uploaded_at\" IS NULL "
        "AND NOT EXISTS (SELECT 1 FROM \"sync_outbox\" o WHERE o.\"id\" = sa.\"outbox_id\" AND o.\"status\" = ?)");
    return sql;
}

// The columns of catalog_items as EntryReader reads them, of the table `c`.
const QString& itemColumnsSql()
{
    static const QString sql
        = QStringLiteral("c.\"id\", c.\"product_id\", c.\"sku\", c.\"name\", c.\"product_name\", c.\"barcode\", c.\"image_url\", "
                         "c.\"variant_name\", c.\"hsn_code\", c.\"category_id\", c.\"category_name\", "
                         "c.\"price_minor\", c.\"mrp_minor\", c.\"tax_rate_bps\", c.\"track_stock\"");
    return sql;
}

// Calls `each` with the UTF-8 id of every variant that has unsent
// quantities, and their sum.
template <class F>
void forEachUnsent(Connection& c, F each)
{
    static const QString sql
        = QStringLiteral("SELECT i.\"variant_id\", SUM(i.\"quantity\") FROM \"sales\" sa CROSS JOIN \"sale_items\" i "
                         "ON i.\"sale_id\" = sa.\"id\" WHERE %1 GROUP BY i.\"variant_id\"")
              .arg(notRefusedSql());
    c.query(sql, {outboxStatusText(OutboxStatus::Rejected)}, [&](const ResultRow& r) {
        // A line without a variant matches none.
        if (!r.isNull(0)) {
            each(r.utf8(0), r.integer(1));
        }
    });
}

// The catalog query: one row per catalog item with its stock row, its unsent
// quantity and its barcodes joined by U+001F, in the order EntryReader reads
// them. Its first placeholder is the rejected status; the filter's follow.
// It serves single lookups and small sets; the whole list is read in plain
// scans instead (see readWhole).
QString entriesSql(Unsent unsent, const QString& filter, bool firstOnly)
{
    static const QString columns = QStringLiteral("SELECT ") + itemColumnsSql()
        + QStringLiteral(", s.\"variant_id\", s.\"available\", s.\"reserved\", s.\"in_transit\", s.\"reorder_level\", "
                         "s.\"updated_at\", ");
    static const QString barcodes
        = QStringLiteral("(SELECT group_concat(b.\"barcode\", char(31)) FROM \"catalog_barcodes\" b WHERE b.\"variant_id\" = "
                         "c.\"id\") AS \"barcodes\" "
                         "FROM \"catalog_items\" c LEFT JOIN \"stock_levels\" s ON s.\"variant_id\" = c.\"id\" ");
    const QString& notRefused = notRefusedSql();
    QString sql = columns;
    if (unsent == Unsent::PerVariant) {
        sql += QStringLiteral("COALESCE((SELECT SUM(i.\"quantity\") FROM \"sales\" sa CROSS JOIN \"sale_items\" i "
                              "ON i.\"sale_id\" = sa.\"id\" AND i.\"variant_id\" = c.\"id\" WHERE %1), 0) AS \"unsent\", ")
                   .arg(notRefused)
            + barcodes;
    } else {
        sql += QStringLiteral("COALESCE(u.\"qty\", 0) AS \"unsent\", ") + barcodes
            + QStringLiteral("LEFT JOIN (SELECT i.\"variant_id\" AS \"v\", SUM(i.\"quantity\") AS \"qty\" FROM \"sales\" sa "
                             "CROSS JOIN \"sale_items\" i ON i.\"sale_id\" = sa.\"id\" WHERE %1 GROUP BY i.\"variant_id\") u "
                             "ON u.\"v\" = c.\"id\" ")
                  .arg(notRefused);
    }
    sql += filter;
    if (firstOnly) {
        sql += QStringLiteral(" ORDER BY c.\"name\", c.\"sku\" LIMIT 1");
    }
    return sql;
}

// Seeded FNV-1a with its high bits folded down, for probing by the low
// ones: a tenth of what qHash costs on short texts, and the catalog reads
// hash several per row.
std::size_t shortTextHash(QByteArrayView text, std::size_t seed)
{
    quint64 h = 14695981039346656037ULL ^ seed;
    for (const char ch : text) {
        h = (h ^ quint8(ch)) * 1099511628211ULL;
    }
    return std::size_t(h ^ (h >> 29));
}

// A text kept for entries to share.
struct KeptText {
    QByteArray bytes;
    bool operator==(const KeptText&) const = default;
};

std::size_t qHash(const KeptText& text, std::size_t seed) { return shortTextHash(text.bytes, seed); }

// Reads rows of the catalog query straight into packed entries, without a
// QString per column. The texts many entries repeat are kept once per read.
class EntryReader {
public:
    CatalogEntry read(const ResultRow& r)
    {
        CatalogEntry::Figures f;
        int i = readItem(r, f);
        if (!r.isNull(i++)) {
            f.flags |= CatalogEntry::hasStock;
            i = readStock(r, i, f);
        } else {
            i += 5;
        }
        f.unsent = r.integer(i++);
        const QByteArrayView codes = r.utf8(i);
        qsizetype from = 0;
        while (from < codes.size()) {
            qsizetype end = codes.indexOf('\x1f', from);
            if (end < 0) {
                end = codes.size();
            }
            if (end > from) {
                CatalogEntry::appendText(m_own, codes.sliced(from, end - from));
            }
            from = end + 1;
        }
        return finish(f);
    }

    // Starts an entry from the item columns: its texts into the buffers, its
    // figures into `f`. Returns the next column.
    int readItem(const ResultRow& r, CatalogEntry::Figures& f)
    {
        // Built in reused buffers, then copied once at their exact size.
        m_own.resize(0);
        int i = 0;
        for (; i < CatalogEntry::ownTextCount; ++i) {
            CatalogEntry::appendText(m_own, r.utf8(i));
        }
        m_sharedTexts.resize(0);
        for (int k = 0; k < CatalogEntry::sharedTextCount; ++k) {
            CatalogEntry::appendText(m_sharedTexts, r.utf8(i++));
        }
        f.priceMinor = r.integer(i++);
        if (!r.isNull(i)) {
            f.mrpMinor = r.integer(i);
            f.flags |= CatalogEntry::hasMrp;
        }
        ++i;
        f.taxRateBps
            = qint32(std::clamp<qint64>(r.integer(i++), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
        f.flags |= r.integer(i++) != 0 ? CatalogEntry::tracksStock : 0;
        return i;
    }

    // The stock columns after the variant id (available, reserved, in
    // transit, reorder level, updated at) from column `i`. Returns the next.
    static int readStock(const ResultRow& r, int i, CatalogEntry::Figures& f)
    {
        f.available = r.integer(i++);
        f.reserved = r.integer(i++);
        f.inTransit = r.integer(i++);
        if (!r.isNull(i)) {
            f.reorderLevel = r.integer(i);
            f.flags |= CatalogEntry::hasReorderLevel;
        }
        ++i;
        // Stored in whole seconds.
        if (!r.isNull(i)) {
            f.updatedAtMs = r.integer(i) * 1000;
            f.flags |= CatalogEntry::hasUpdatedAt;
        }
        return ++i;
    }

    // The entry's own block so far, for its barcodes to follow.
    QByteArray& own() { return m_own; }

    CatalogEntry finish(const CatalogEntry::Figures& f)
    {
        return CatalogEntry(QByteArray(m_own.constData(), m_own.size()), kept(m_sharedTexts), f);
    }

    // `held` when it is the entry read, else a new one.
    CatalogList::Shared finishOrKeep(const CatalogEntry::Figures& f, const CatalogList::Shared& held)
    {
        if (held && held->holds(m_own, m_sharedTexts, f)) {
            return held;
        }
        return std::make_shared<const CatalogEntry>(finish(f));
    }

private:
    QByteArray kept(const QByteArray& shared)
    {
        const auto found = m_kept.constFind(KeptText{shared});
        if (found != m_kept.cend()) {
            return found->bytes;
        }
        QByteArray copy(shared.constData(), shared.size());
        if (m_kept.size() < maxKept) {
            m_kept.insert(KeptText{copy});
        }
        return copy;
    }

    // Past this many distinct texts a column hardly repeats; the set stops growing.
    static constexpr qsizetype maxKept = 20000;
    QSet<KeptText> m_kept;
    QByteArray m_own;
    QByteArray m_sharedTexts;
};

// Calls `each` with every entry the catalog query gives, in its order.
template <class F>
void forEachEntry(Connection& c, Unsent unsent, const QString& filter, SqlParams filterParams, bool firstOnly, F each)
{
    SqlParams params{outboxStatusText(OutboxStatus::Rejected)};
    params.insert(params.end(), filterParams.begin(), filterParams.end());
    EntryReader reader;
    c.query(entriesSql(unsent, filter, firstOnly), params, [&](const ResultRow& r) { each(reader.read(r)); });
}

std::optional<CatalogEntry> firstEntry(Connection& c, const QString& filter, SqlParams params)
{
    std::optional<CatalogEntry> found;
    forEachEntry(c, Unsent::PerVariant, filter, std::move(params), true, [&](CatalogEntry&& e) {
        if (!found) {
            found = std::move(e);
        }
    });
    return found;
}

// Calls `each` with "?, ?, ..." and the ids for every slice of the ids in
// [from, to), which are distinct: the engine takes at most 999 bound values
// in one statement. Walks the ids where they are, as a stock change may
// list every variant.
template <class It, class F>
void forDistinctIdChunks(It from, It to, F each)
{
    constexpr qsizetype chunk = 500;
    QStringList marks;
    SqlParams params;
    for (; from != to; ++from) {
        marks << QStringLiteral("?");
        params.push_back(*from);
        if (marks.size() == chunk) {
            each(marks.join(QStringLiteral(", ")), params);
            marks.clear();
            params.clear();
        }
    }
    if (!marks.isEmpty()) {
        each(marks.join(QStringLiteral(", ")), params);
    }
}

// The same for any ids, each once.
template <class F>
void forIdChunks(const QStringList& variantIds, F each)
{
    QStringList ids = variantIds;
    ids.removeDuplicates();
    forDistinctIdChunks(ids.cbegin(), ids.cend(), each);
}

// "INSERT INTO t (every column) VALUES (?, ...)", with an optional conflict clause.
template <class Table>
QString insertSql(const QString& verb)
{
    QStringList names, marks;
    for (const QString& name : columnNames<Table>()) {
        names << QLatin1Char('"') + name + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    return QStringLiteral("%1 INTO \"%2\" (%3) VALUES (%4)")
        .arg(verb, QLatin1String(Table::sqlName), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

template <class Table>
SqlParams rowParams(const typename Table::Row& row)
{
    SqlParams params;
    params.reserve(columnCount<Table>());
    forEachColumn<Table>([&](const auto& col) { params.push_back(col.toSql(row)); });
    return params;
}

const QString& catalogItemInsert()
{
    static const QString sql = insertSql<CatalogItems>(QStringLiteral("INSERT"));
    return sql;
}

const QString& barcodeInsert()
{
    static const QString sql = insertSql<CatalogBarcodes>(QStringLiteral("INSERT"));
    return sql;
}

// Writes nothing when the code is stored already.
const QString& newBarcodeInsert()
{
    static const QString sql = insertSql<CatalogBarcodes>(QStringLiteral("INSERT OR IGNORE"));
    return sql;
}

const QString& stockInsert()
{
    static const QString sql = insertSql<StockLevels>(QStringLiteral("INSERT"));
    return sql;
}

// A barcode as stored: without control characters, which no scanner sends
// and one of which (U+001F) joins a variant's codes in the catalog query.
QString storedBarcode(const QString& code)
{
    const auto isControl = [](QChar ch) { return ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() <= 0x9F); };
    if (std::none_of(code.begin(), code.end(), isControl)) {
        return code;
    }
    QString clean;
    clean.reserve(code.size());
    for (const QChar ch : code) {
        if (!isControl(ch)) {
            clean += ch;
        }
    }
    return clean;
}

std::optional<QString> storedBarcode(const std::optional<QString>& code)
{
    if (!code) {
        return std::nullopt;
    }
    QString clean = storedBarcode(*code);
    return clean.isEmpty() ? std::nullopt : std::optional<QString>(std::move(clean));
}

// Runs f as a transaction of its own, or inside the caller's without a
// savepoint: the engine keeps a savepoint's journal in memory, a copy of
// every page a replacement touches (tens of MB for a large catalog), and a
// failure rolls the caller's transaction back whole anyway.
template <class F>
void asOneTransaction(Connection& c, F&& f)
{
    if (c.inTransaction()) {
        f();
    } else {
        c.transaction(f);
    }
}

} // namespace

namespace {

// The whole catalog, where each variant stands in it and the newest sale
// it counted.
struct WholeCatalog {
    CatalogList entries;
    CatalogIdIndex position;
    qint64 newestSale = 0;
};

qint64 newestSaleIn(Connection& c)
{
    const auto v = c.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM \"sales\""));
    return v ? v->toInteger() : 0;
}

// Catalog order: name, then SKU, compared as the engine compares stored
// texts (bytes of UTF-8); equal ones keep the order they were read in.
void sortCatalog(std::vector<CatalogList::Shared>& entries)
{
    // The texts are found in each entry once, not at every comparison.
    struct Key {
        QByteArrayView name;
        QByteArrayView sku;
        std::size_t at;
    };
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keys.push_back({entries[i]->nameUtf8(), entries[i]->skuUtf8(), i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.name != b.name) {
            return a.name < b.name;
        }
        return a.sku < b.sku;
    });
    std::vector<CatalogList::Shared> sorted;
    sorted.reserve(entries.size());
    for (const Key& k : keys) {
        sorted.push_back(std::move(entries[k.at]));
    }
    entries = std::move(sorted);
}

// Variant ids as the tables hold them, each kept once and numbered from 0
// in the order first met. Open addressing over one block of texts: a map
// with a key object per id cost more than the scans it serves.
class VariantIds {
public:
    static constexpr qint32 none = -1;

    // The id's number, made when it is new.
    qint32 add(QByteArrayView id)
    {
        if ((m_starts.size() + 1) * 2 > m_slots.size()) {
            grow();
        }
        const std::size_t hash = hashOf(id);
        std::size_t at = hash & (m_slots.size() - 1);
        for (; m_slots[at] != none; at = (at + 1) & (m_slots.size() - 1)) {
            if (equals(m_slots[at], hash, id)) {
                return m_slots[at];
            }
        }
        const auto n = qint32(m_starts.size());
        m_slots[at] = n;
        m_starts.push_back(m_texts.size());
        m_hashes.push_back(hash);
        m_texts.append(id);
        return n;
    }

    qint32 find(QByteArrayView id) const
    {
        if (m_slots.empty()) {
            return none;
        }
        const std::size_t hash = hashOf(id);
        for (std::size_t at = hash & (m_slots.size() - 1); m_slots[at] != none; at = (at + 1) & (m_slots.size() - 1)) {
            if (equals(m_slots[at], hash, id)) {
                return m_slots[at];
            }
        }
        return none;
    }

private:
    std::size_t hashOf(QByteArrayView id) const { return shortTextHash(id, m_seed); }

    QByteArrayView text(qint32 n) const
    {
        const qsizetype from = m_starts[std::size_t(n)];
        const qsizetype to = std::size_t(n) + 1 < m_starts.size() ? m_starts[std::size_t(n) + 1] : m_texts.size();
        return QByteArrayView(m_texts.constData() + from, to - from);
    }

    bool equals(qint32 n, std::size_t hash, QByteArrayView id) const { return m_hashes[std::size_t(n)] == hash && text(n) == id; }

    void grow()
    {
        std::vector<qint32> table(std::max<std::size_t>(1024, m_slots.size() * 2), none);
        for (std::size_t n = 0; n < m_hashes.size(); ++n) {
            std::size_t at = m_hashes[n] & (table.size() - 1);
            while (table[at] != none) {
                at = (at + 1) & (table.size() - 1);
            }
            table[at] = qint32(n);
        }
        m_slots = std::move(table);
    }

    std::size_t m_seed = QHashSeed::globalSeed();
    std::vector<qint32> m_slots;
    std::vector<qsizetype> m_starts;
    std::vector<std::size_t> m_hashes;
    QByteArray m_texts;
};

// The stock row, barcodes and unsent quantity of every variant, read in
// plain scans for the whole list to join in memory: the catalog query's
// lookups per item cost several times what the scans do. Ids match as the
// engine matches them, byte for byte; rows of a variant the catalog does
// not list are read and never used.
class VariantExtras {
public:
    explicit VariantExtras(Connection& c)
    {
        c.query(QStringLiteral("SELECT \"variant_id\", \"available\", \"reserved\", \"in_transit\", \"reorder_level\", "
                               "\"updated_at\" FROM \"stock_levels\""),
            {}, [&](const ResultRow& r) {
                const QByteArrayView id = r.utf8(0);
                if (id.isNull()) {
                    return;
                }
                CatalogEntry::Figures f;
                f.flags = CatalogEntry::hasStock;
                EntryReader::readStock(r, 1, f);
                slot(id).stock = qint32(m_stock.size());
                m_stock.push_back(f);
            });
        // Storage order is a variant's barcode order.
        c.query(QStringLiteral("SELECT \"variant_id\", \"barcode\" FROM \"catalog_barcodes\" ORDER BY rowid"), {},
            [&](const ResultRow& r) {
                const QByteArrayView id = r.utf8(0);
                const QByteArrayView code = r.utf8(1);
                if (id.isNull() || code.isEmpty()) {
                    return;
                }
                const qsizetype at = m_codeTexts.size();
                CatalogEntry::appendText(m_codeTexts, code);
                const auto k = qint32(m_codes.size());
                m_codes.push_back({at, m_codeTexts.size() - at});
                Slot& s = slot(id);
                if (s.lastCode < 0) {
                    s.firstCode = k;
                } else {
                    m_codes[std::size_t(s.lastCode)].next = k;
                }
                s.lastCode = k;
            });
        forEachUnsent(c, [&](QByteArrayView id, qint64 unsent) { slot(id).unsent = unsent; });
    }

    // Puts the stock figures and unsent quantity of variant `id` into `f`
    // and appends its barcodes to its block.
    void addTo(QByteArrayView id, CatalogEntry::Figures& f, QByteArray& own) const
    {
        const qint32 n = id.isNull() ? VariantIds::none : m_ids.find(id);
        if (n == VariantIds::none) {
            return;
        }
        const Slot& s = m_variants[std::size_t(n)];
        f.unsent = s.unsent;
        if (s.stock >= 0) {
            const CatalogEntry::Figures& stock = m_stock[std::size_t(s.stock)];
            f.available = stock.available;
            f.reserved = stock.reserved;
            f.inTransit = stock.inTransit;
            f.reorderLevel = stock.reorderLevel;
            f.updatedAtMs = stock.updatedAtMs;
            f.flags |= stock.flags;
        }
        for (qint32 k = s.firstCode; k >= 0; k = m_codes[std::size_t(k)].next) {
            const Code& code = m_codes[std::size_t(k)];
            own.append(m_codeTexts.constData() + code.at, code.size);
        }
    }

private:
    struct Slot {
        qint64 unsent = 0;
        qint32 stock = -1;
        qint32 firstCode = -1;
        qint32 lastCode = -1;
    };
    // A barcode in m_codeTexts, already in an entry's text form, and the
    // next of its variant.
    struct Code {
        qsizetype at = 0;
        qsizetype size = 0;
        qint32 next = -1;
    };

    Slot& slot(QByteArrayView id)
    {
        const auto n = std::size_t(m_ids.add(id));
        if (n == m_variants.size()) {
            m_variants.emplace_back();
        }
        return m_variants[n];
    }

    VariantIds m_ids;
    std::vector<Slot> m_variants;
    std::vector<CatalogEntry::Figures> m_stock;
    QByteArray m_codeTexts;
    std::vector<Code> m_codes;
};

// A list read before and where each variant stands in it.
struct HeldCatalog {
    const CatalogList* entries = nullptr;
    const CatalogIdIndex* position = nullptr;
};

// Every entry, as the catalog query would give it, and the newest sale, in
// one snapshot. The items are read in one scan and joined in memory, then
// sorted, which costs far less than the engine's sorter copying every wide row.
// An entry `held` already has unchanged is kept, never made again: a large
// catalog read over the one on screen would otherwise hold both for a while.
WholeCatalog readWhole(Connection& c, HeldCatalog held = {})
{
    const auto read = [&] {
        // Entries are made once in place and only pointers move in the sort.
        std::vector<CatalogList::Shared> read;
        const VariantExtras extras(c);
        EntryReader reader;
        const CatalogList::Shared none;
        // Storage order, as the catalog query read them: sorting keeps it among equals.
        static const QString items = QStringLiteral("SELECT %1 FROM \"catalog_items\" c ORDER BY c.rowid").arg(itemColumnsSql());
        c.query(items, {}, [&](const ResultRow& r) {
            CatalogEntry::Figures f;
            reader.readItem(r, f);
            const QByteArrayView id = r.utf8(CatalogEntry::idText);
            extras.addTo(id, f, reader.own());
            const qsizetype at = held.entries ? held.position->find(*held.entries, id) : -1;
            read.push_back(reader.finishOrKeep(f, at >= 0 ? held.entries->shared(at) : none));
        });
        sortCatalog(read);
        WholeCatalog whole;
        whole.entries.reserve(qsizetype(read.size()));
        for (CatalogList::Shared& e : read) {
            whole.entries.append(std::move(e));
        }
        if (held.entries) {
            whole.entries.shareBlocksWith(*held.entries);
        }
        whole.position = CatalogIdIndex(whole.entries);
        whole.newestSale = newestSaleIn(c);
        return whole;
    };
    return c.inTransaction() ? read() : c.readSnapshot(read);
}

} // namespace

CatalogList CatalogStore::allEntriesIn(Connection& c) { return readWhole(c).entries; }

namespace {

// What the catalog watch last gave, kept on the reading side: the list, the
// newest sale it counted and where each variant stands in it.
struct UnsentTrack {
    CatalogList last;
    qint64 newestSale = 0;
    CatalogIdIndex position;
};

// Unsent quantities of the sales stored after `newestSale`.
QHash<QString, qint64> unsentAddedIn(Connection& c, qint64 newestSale)
{
    QHash<QString, qint64> out;
    c.query(QStringLiteral("SELECT i.\"variant_id\", SUM(i.\"quantity\") FROM \"sales\" sa CROSS JOIN \"sale_items\" i "
                           "ON i.\"sale_id\" = sa.\"id\" WHERE sa.rowid > ? AND %1 GROUP BY i.\"variant_id\"")
                .arg(notRefusedSql()),
        {newestSale, outboxStatusText(OutboxStatus::Rejected)}, [&](const ResultRow& r) { out.insert(r.text(0), r.integer(1)); });
    return out;
}

} // namespace

std::unique_ptr<CatalogStore::CatalogWatch> CatalogStore::watchCatalog()
{
    // From this many entries a whole read hands its freed memory back.
    constexpr qsizetype kLargeList = 10'000;
    // catalog_barcodes is only ever written with catalog_items.
    const QSet<QString> tables{QStringLiteral("catalog_items"), QStringLiteral("stock_levels"), QStringLiteral("sale_items"),
        QStringLiteral("sales"), QStringLiteral("sync_outbox")};
    // Read and written only by the watch's runs, which never overlap.
    auto track = std::make_shared<UnsentTrack>();
    auto watch = m_db.watch<CatalogList>(tables, [track](Connection& c) {
        // Entries (and blocks of them) the read finds unchanged are the ones
        // already held, so a refresh or a full sync leaves one copy of each.
        WholeCatalog whole = readWhole(c, {&track->last, &track->position});
        track->newestSale = whole.newestSale;
        track->position = std::move(whole.position);
        track->last = whole.entries;
        // The read's join is freed by now; on a large catalog it would
        // otherwise stay with the allocator.
        if (whole.entries.size() >= kLargeList) {
            // Likewise the read's pages: a scan of every row, not what a
            // lookup next wants.
            c.releaseCache();
            giveBackFreedMemory();
        }
        return whole.entries;
    });
    // A sale or an upload moves only unsent quantities: those are read
    // again, not 100,000 rows with their barcodes. A new sale only adds to
    // them, so only its lines are read; an upload or a refusal changes
    // sales already counted, and every unsent quantity is read again.
    watch->patchOn({QStringLiteral("sale_items"), QStringLiteral("sales"), QStringLiteral("sync_outbox")},
        [track](Connection& c, const CatalogList& last, const QSet<QString>& changed) -> std::optional<CatalogList> {
            // The newest sale and the lines after the one counted last are
            // read in one snapshot: a sale stored between the two reads
            // would otherwise be counted now and again by the next patch.
            const auto patch = [&]() -> std::optional<CatalogList> {
                const bool rewritten = changed.contains(Connection::rewrittenMark(QStringLiteral("sales")))
                    || changed.contains(Connection::rewrittenMark(QStringLiteral("sale_items")))
                    || changed.contains(Connection::rewrittenMark(QStringLiteral("sync_outbox")));
                const qint64 newest = newestSaleIn(c);
                // The watch patches the list it gave last, which the track holds.
                const CatalogIdIndex& position = track->position;
                QList<qsizetype> moved;
                QList<qint64> unsentOf;
                if (rewritten) {
                    std::vector<qint64> now(std::size_t(last.size()), 0);
                    const QHash<QString, qint64> unsent = unsentByVariantIn(c);
                    for (auto it = unsent.cbegin(); it != unsent.cend(); ++it) {
                        const qsizetype at = position.find(last, it.key());
                        if (at >= 0) {
                            now[std::size_t(at)] = it.value();
                        }
                    }
                    for (qsizetype i = 0; i < last.size(); ++i) {
                        if (last[i].unsent() != now[std::size_t(i)]) {
                            moved.append(i);
                            unsentOf.append(now[std::size_t(i)]);
                        }
                    }
                } else {
                    const QHash<QString, qint64> added = unsentAddedIn(c, track->newestSale);
                    for (auto it = added.cbegin(); it != added.cend(); ++it) {
                        const qsizetype at = position.find(last, it.key());
                        if (at >= 0 && it.value() != 0) {
                            moved.append(at);
                            unsentOf.append(last[at].unsent() + it.value());
                        }
                    }
                }
                track->newestSale = newest;
                if (moved.isEmpty()) {
                    track->last = last;
                    return std::nullopt;
                }
                // The other entries stay the very same; a moved one is copied
                // and still shares its texts with the one it replaces.
                CatalogList next = last;
                for (qsizetype k = 0; k < moved.size(); ++k) {
                    next.replace(moved[k], std::make_shared<const CatalogEntry>(last[moved[k]].withUnsent(unsentOf[k])));
                }
                track->last = next;
                return next;
            };
            return c.inTransaction() ? patch() : c.readSnapshot(patch);
        });
    return watch;
}

QHash<QString, qint64> CatalogStore::unsentByVariantIn(Connection& c)
{
    QHash<QString, qint64> out;
    forEachUnsent(c, [&](QByteArrayView id, qint64 unsent) { out.insert(QString::fromUtf8(id), unsent); });
    return out;
}

std::optional<CatalogEntry> CatalogStore::findByBarcodeIn(Connection& c, const QString& trimmed, const QStringList& variants)
{
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    auto exact = firstEntry(
        c, QStringLiteral("WHERE c.\"id\" = (SELECT \"variant_id\" FROM \"catalog_barcodes\" WHERE \"barcode\" = ?)"), {trimmed});
    if (exact || variants.isEmpty()) {
        return exact;
    }
    QStringList marks;
    SqlParams params;
    for (const QString& v : variants) {
        marks << QStringLiteral("?");
        params.push_back(v);
    }
    // Of several matching codes the first stored wins (rowid order is
    // storage order, whichever index serves the lookup).
    return firstEntry(c,
        QStringLiteral("WHERE c.\"id\" = (SELECT \"variant_id\" FROM \"catalog_barcodes\" WHERE upper(\"barcode\") IN (%1) "
                       "ORDER BY rowid LIMIT 1)")
            .arg(marks.join(QStringLiteral(", "))),
        std::move(params));
}

QCoro::Task<std::optional<CatalogEntry>> CatalogStore::findByBarcode(QString code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        std::optional<CatalogEntry> none;
        co_return none;
    }
    const QStringList variants = barcodeVariants(code);
    const auto find = [trimmed, variants](Connection& c) { return findByBarcodeIn(c, trimmed, variants); };
    // On the worker's connection, not a reader's: another connection drops
    // its whole page cache once the worker commits, so a scan there right
    // after a save would read and decrypt every page it needs again.
    co_return co_await m_db.run(find);
}

std::optional<CatalogEntry> CatalogStore::findBySkuIn(Connection& c, const QString& trimmedSku)
{
    if (trimmedSku.isEmpty()) {
        return std::nullopt;
    }
    return firstEntry(c, QStringLiteral("WHERE lower(c.\"sku\") = lower(?)"), {trimmedSku});
}

QCoro::Task<std::optional<CatalogEntry>> CatalogStore::findBySku(QString sku)
{
    const QString trimmed = sku.trimmed();
    if (trimmed.isEmpty()) {
        std::optional<CatalogEntry> none;
        co_return none;
    }
    const auto find = [trimmed](Connection& c) { return findBySkuIn(c, trimmed); };
    co_return co_await m_db.run(find);
}

std::optional<CatalogEntry> CatalogStore::entryByIdIn(Connection& c, const QString& variantId)
{
    return firstEntry(c, QStringLiteral("WHERE c.\"id\" = ?"), {variantId});
}

QHash<QString, CatalogEntry> CatalogStore::entriesByIdIn(Connection& c, const QStringList& variantIds)
{
    QHash<QString, CatalogEntry> out;
    forIdChunks(variantIds, [&](const QString& marks, const SqlParams& params) {
        // One walk over the unsent sales for the whole set, not one per id.
        forEachEntry(c, Unsent::PerList, QStringLiteral("WHERE c.\"id\" IN (%1)").arg(marks), params, false,
            [&](CatalogEntry&& e) { out.insert(e.id(), std::move(e)); });
    });
    return out;
}

QHash<QString, CatalogEntry> CatalogStore::stockEntriesByIdIn(Connection& c, const QStringList& variantIds)
{
    static const QString sql
        = QStringLiteral("SELECT c.\"id\", c.\"track_stock\", s.\"variant_id\", s.\"available\", COALESCE(u.\"qty\", 0) "
                         "FROM \"catalog_items\" c LEFT JOIN \"stock_levels\" s ON s.\"variant_id\" = c.\"id\" "
                         "LEFT JOIN (SELECT i.\"variant_id\" AS \"v\", SUM(i.\"quantity\") AS \"qty\" FROM \"sales\" sa "
                         "CROSS JOIN \"sale_items\" i ON i.\"sale_id\" = sa.\"id\" WHERE %1 GROUP BY i.\"variant_id\") u "
                         "ON u.\"v\" = c.\"id\" WHERE c.\"id\" IN (%2)")
              .arg(notRefusedSql());
    QByteArray noShared;
    for (int k = 0; k < CatalogEntry::sharedTextCount; ++k) {
        CatalogEntry::appendText(noShared, QByteArrayView());
    }
    QHash<QString, CatalogEntry> out;
    forIdChunks(variantIds, [&](const QString& marks, const SqlParams& ids) {
        SqlParams params{outboxStatusText(OutboxStatus::Rejected)};
        params.insert(params.end(), ids.begin(), ids.end());
        c.query(sql.arg(marks), params, [&](const ResultRow& r) {
            CatalogEntry::Figures f;
            f.flags |= r.integer(1) != 0 ? CatalogEntry::tracksStock : 0;
            if (!r.isNull(2)) {
                f.flags |= CatalogEntry::hasStock;
                f.available = r.integer(3);
            }
            f.unsent = r.integer(4);
            QByteArray own;
            CatalogEntry::appendText(own, r.utf8(0));
            for (int k = 1; k < CatalogEntry::ownTextCount; ++k) {
                CatalogEntry::appendText(own, QByteArrayView());
            }
            CatalogEntry entry(std::move(own), noShared, f);
            out.insert(entry.id(), std::move(entry));
        });
    });
    return out;
}

QCoro::Task<std::optional<CatalogEntry>> CatalogStore::entryById(QString variantId)
{
    const auto find = [variantId](Connection& c) { return entryByIdIn(c, variantId); };
    co_return co_await m_db.run(find);
}

namespace {

qint64 catalogSizeIn(Connection& c)
{
    const auto n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"catalog_items\""));
    return n ? n->toInteger() : qint64(0);
}

} // namespace

QCoro::Task<qint64> CatalogStore::catalogSize()
{
    const auto count = [](Connection& c) { return catalogSizeIn(c); };
    const qint64 n = co_await m_db.run(count);
    co_return n;
}

std::unique_ptr<QueryWatch<qint64>> CatalogStore::watchCatalogSize()
{
    return m_db.watch<qint64>(QSet<QString>{QStringLiteral("catalog_items")}, catalogSizeIn);
}

CatalogStore::HsnCodes CatalogStore::hsnCodesIn(Connection& c, const QStringList& variantIds)
{
    HsnCodes codes;
    forIdChunks(variantIds, [&](const QString& marks, const SqlParams& params) {
        c.query(QStringLiteral("SELECT \"id\", \"hsn_code\" FROM \"catalog_items\" WHERE \"id\" IN (%1)").arg(marks), params,
            [&](const ResultRow& r) { codes.insert(r.text(0), r.isNull(1) ? std::nullopt : std::optional<QString>(r.text(1))); });
    });
    return codes;
}

QCoro::Task<CatalogStore::HsnCodes> CatalogStore::hsnCodes(QStringList variantIds)
{
    variantIds.removeDuplicates();
    if (variantIds.isEmpty()) {
        HsnCodes none;
        co_return none;
    }
    const auto read = [variantIds](Connection& c) { return hsnCodesIn(c, variantIds); };
    co_return co_await m_db.run(read);
}

void CatalogStore::replaceCatalogIn(Connection& c, const QList<CatalogItem>& items, qint64 version)
{
    const CatalogItemWalk walk = [&items](const std::function<void(const CatalogItem&)>& visit) {
        for (const CatalogItem& item : items) {
            visit(item);
        }
    };
    replaceCatalogIn(c, walk, version);
}

void CatalogStore::replaceCatalogIn(Connection& c, const CatalogItemWalk& items, qint64 version)
{
    static const QString dropCode = QStringLiteral("DELETE FROM \"catalog_barcodes\" WHERE \"barcode\" = ?");
    asOneTransaction(c, [&] {
        c.deleteAll<CatalogItems>();
        c.deleteAll<CatalogBarcodes>();
        // One walk writes each item, then its codes, so nothing of the
        // catalog is held here beside what the caller holds. A code listed
        // twice belongs to its last listing, stored in that listing's place
        // (rowid order): what insert-or-replace in list order leaves, but
        // written with inserts that skip a stored code, which the engine
        // runs far faster; a skipped code's row is moved to the later
        // listing. Codes are compared as stored; one left empty is no code.
        items([&c](const CatalogItem& item) {
            const std::optional<QString> primary = storedBarcode(item.barcode);
            const CatalogRow row{item.id, item.productId, item.sku, item.name, item.productName, item.variantName, primary,
                item.hsnCode, item.categoryId, item.categoryName, item.priceMinor, item.mrpMinor, item.taxRateBps,
                item.trackStock, item.imageUrl};
            // A repeated item id fails the plain insert, and the whole replacement with it.
            c.execute(catalogItemInsert(), rowParams<CatalogItems>(row));
            for (const QString& listed : item.barcodes) {
                const QString code = storedBarcode(listed);
                if (code.isEmpty()) {
                    continue;
                }
                const SqlParams listing{code, item.id, primary == code};
                c.execute(newBarcodeInsert(), listing);
                if (c.changes() == 0) {
                    c.execute(dropCode, {code});
                    c.execute(barcodeInsert(), listing);
                }
            }
        });
        c.markChanged(QStringLiteral("catalog_items"));
        c.markChanged(QStringLiteral("catalog_barcodes"));
        TerminalConfigsCompanion cursor;
        cursor.set(&TerminalConfig::catalogVersion, version);
        c.update(cursor);
    });
}

QCoro::Task<void> CatalogStore::replaceCatalog(QList<CatalogItem> items, qint64 version)
{
    const auto write = [items, version](Connection& c) { replaceCatalogIn(c, items, version); };
    co_await m_db.run(write);
}

void CatalogStore::applyStockIn(
    Connection& c, const QList<StockLevel>& levels, bool full, const QDateTime& nextSince, const QDateTime& now)
{
    const StockLevelWalk walk = [&levels](const std::function<void(const StockLevel&)>& visit) {
        for (const StockLevel& level : levels) {
            visit(level);
        }
    };
    applyStockIn(c, walk, full, nextSince, now);
}

void CatalogStore::applyStockIn(
    Connection& c, const StockLevelWalk& levels, bool full, const QDateTime& nextSince, const QDateTime& now)
{
    asOneTransaction(c, [&] {
        if (full) {
            c.deleteAll<StockLevels>();
        }
        // The later of two levels for one variant wins.
        QHash<QString, qsizetype> last;
        qsizetype count = 0;
        levels([&](const StockLevel& level) { last.insert(level.variantId, count++); });
        if (!full) {
            // A change replaces the listed rows whole. They are deleted a
            // slice at a time and inserted plainly: an insert-or-replace
            // keeps a statement journal per row, which inside the cycle's
            // transaction lives in memory until it ends, growing with every
            // changed row of a large catalog.
            forDistinctIdChunks(last.keyBegin(), last.keyEnd(), [&](const QString& marks, const SqlParams& params) {
                c.execute(QStringLiteral("DELETE FROM \"stock_levels\" WHERE \"variant_id\" IN (%1)").arg(marks), params);
            });
        }
        qsizetype i = 0;
        levels([&](const StockLevel& level) {
            if (last.value(level.variantId) != i++) {
                return;
            }
            const StockRow row{
                level.variantId, level.available, level.reserved, level.inTransit, level.reorderLevel, level.updatedAt};
            c.execute(stockInsert(), rowParams<StockLevels>(row));
        });
        if (count > 0) {
            c.markChanged(QStringLiteral("stock_levels"));
        }
        // Stored in whole seconds, rounded down: a cursor moved forward
        // would skip the changes in between.
        const qint64 ms = nextSince.toMSecsSinceEpoch();
        const qint64 secs = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
        TerminalConfigsCompanion cursors;
        cursors.set(&TerminalConfig::stockSince, QDateTime::fromSecsSinceEpoch(secs, Qt::UTC));
        if (full) {
            cursors.set(&TerminalConfig::stockFullAt, now);
        }
        c.update(cursors);
    });
}

QCoro::Task<void> CatalogStore::applyStock(QList<StockLevel> levels, bool full, QDateTime nextSince)
{
    const QDateTime now = m_clock.now();
    const auto write = [levels, full, nextSince, now](Connection& c) { applyStockIn(c, levels, full, nextSince, now); };
    co_await m_db.run(write);
}

} // namespace pos
