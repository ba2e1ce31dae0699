/*
 * Packs each page of catalog items into one byte block and unpacks them one at a time for a
 * visitor. Fields carry no tags and items no length, so add() and forEach() must handle the same
 * fields in the same order; a change to one needs the same change in the other. The reader relies
 * on whole blocks written by add(). Blocks stay in memory within the process, so numbers can keep
 * the machine's own byte order.
 */
#include "features/sync/packed_catalog_items.h"

#include "utils/packed_count.h"

#include <cstring>

namespace pos {

namespace {

// A null text comes back null, an empty one empty.
void packText(QByteArray& out, const QString& text)
{
    if (text.isNull()) {
        appendPackedText(out, QByteArrayView());
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    appendPackedText(out, QByteArrayView(utf8.constData(), utf8.size()));
}

// The leading byte keeps "no value" apart from a value that is a null text.
void packOptText(QByteArray& out, const std::optional<QString>& text)
{
    out.append(char(text ? 1 : 0));
    if (text) {
        packText(out, *text);
    }
}

void packNumber(QByteArray& out, qint64 n) { out.append(reinterpret_cast<const char*>(&n), sizeof n); }

// Reads what the pack functions wrote, in the same order.
class PackedItemReader {
public:
    // Keeps a bare pointer into `block`, which must outlive the reader unchanged.
    explicit PackedItemReader(const QByteArray& block) : m_data(block.constData()), m_size(block.size()) { }

    // An exact match: it holds only if every field was read in full and m_at lands on the block's
    // end.
    bool atEnd() const { return m_at == m_size; }

    quint64 count() { return readPackedCount(m_data, m_at); }
    QString text()
    {
        // The count is the UTF-8 length plus one, which leaves 0 for null and 1 for empty: "abc"
        // has count 4, followed by three bytes.
        const quint64 n = count();
        if (n == 0) {
            return QString();
        }
        if (n == 1) {
            return QStringLiteral("");
        }
        QString out = QString::fromUtf8(m_data + m_at, qsizetype(n - 1));
        m_at += qsizetype(n - 1);
        return out;
    }
    // The condition is complete before text() runs, so m_at is already past the leading byte.
    std::optional<QString> optText() { return m_data[m_at++] ? std::optional<QString>(text()) : std::nullopt; }
    qint64 number()
    {
        qint64 n = 0;
        // Copied rather than read through a cast pointer, because a number can start at any offset
        // and may be unaligned.
        std::memcpy(&n, m_data + m_at, sizeof n);
        m_at += qsizetype(sizeof n);
        return n;
    }
    std::optional<qint64> optNumber() { return m_data[m_at++] ? std::optional<qint64>(number()) : std::nullopt; }
    bool flag() { return m_data[m_at++] != 0; }

private:
    const char* m_data;
    qsizetype m_size;
    qsizetype m_at = 0;
};

} // namespace

void PackedCatalogItems::add(const QList<CatalogItem>& page)
{
    QByteArray block;
    // Most of an item is its texts: this is near its packed size.
    block.reserve(page.size() * 160);
    for (const CatalogItem& item : page) {
        packText(block, item.id);
        packText(block, item.productId);
        packText(block, item.sku);
        packText(block, item.name);
        packText(block, item.productName);
        packText(block, item.variantName);
        packOptText(block, item.barcode);
        // The number of codes goes first, since nothing marks the end of the list.
        appendPackedCount(block, quint64(item.barcodes.size()));
        for (const QString& code : item.barcodes) {
            packText(block, code);
        }
        packOptText(block, item.hsnCode);
        packOptText(block, item.categoryId);
        packOptText(block, item.categoryName);
        packNumber(block, item.priceMinor);
        block.append(char(item.mrpMinor ? 1 : 0));
        if (item.mrpMinor) {
            packNumber(block, *item.mrpMinor);
        }
        packNumber(block, item.taxRateBps);
        block.append(char(item.trackStock ? 1 : 0));
        packOptText(block, item.imageUrl);
    }
    // Gives back what the reserve left over, as the block is kept until the items are stored.
    block.squeeze();
    m_count += page.size();
    m_pages.push_back(std::move(block));
}

void PackedCatalogItems::append(PackedCatalogItems&& more)
{
    for (QByteArray& block : more.m_pages) {
        m_pages.push_back(std::move(block));
    }
    m_count += more.m_count;
    // Moving the blocks out leaves their empty shells in the vector and the count untouched, so
    // both are reset to keep `more` consistent.
    more.m_pages.clear();
    more.m_count = 0;
}

void PackedCatalogItems::forEach(const std::function<void(const CatalogItem&)>& visit) const
{
    for (const QByteArray& block : m_pages) {
        PackedItemReader in(block);
        CatalogItem item;
        while (!in.atEnd()) {
            item.id = in.text();
            item.productId = in.text();
            item.sku = in.text();
            item.name = in.text();
            item.productName = in.text();
            item.variantName = in.text();
            item.barcode = in.optText();
            const quint64 codes = in.count();
            // The item is reused for the whole block and this list is appended to, so the previous
            // item's codes must go first.
            item.barcodes.clear();
            item.barcodes.reserve(qsizetype(codes));
            for (quint64 k = 0; k < codes; ++k) {
                item.barcodes.append(in.text());
            }
            item.hsnCode = in.optText();
            item.categoryId = in.optText();
            item.categoryName = in.optText();
            item.priceMinor = in.number();
            item.mrpMinor = in.optNumber();
            item.taxRateBps = in.number();
            item.trackStock = in.flag();
            item.imageUrl = in.optText();
            visit(item);
        }
    }
}

} // namespace pos
