#include "features/sync/packed_catalog_items.h"

#include <cstring>

namespace pos {

namespace {

void packCount(QByteArray& out, quint64 n)
{
    while (n >= 0x80) {
        out.append(char((n & 0x7F) | 0x80));
        n >>= 7;
    }
    out.append(char(n));
}

// Length plus one, so a null text comes back null.
void packText(QByteArray& out, const QString& text)
{
    if (text.isNull()) {
        packCount(out, 0);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    packCount(out, quint64(utf8.size()) + 1);
    out.append(utf8);
}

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
    explicit PackedItemReader(const QByteArray& block) : m_at(block.constData()), m_end(m_at + block.size()) { }

    bool atEnd() const { return m_at == m_end; }

    quint64 count()
    {
        quint64 n = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = quint8(*m_at++);
            n |= quint64(byte & 0x7F) << shift;
            if (!(byte & 0x80)) {
                return n;
            }
        }
    }
    QString text()
    {
        const quint64 n = count();
        if (n == 0) {
            return QString();
        }
        if (n == 1) {
            return QStringLiteral("");
        }
        QString out = QString::fromUtf8(m_at, qsizetype(n - 1));
        m_at += n - 1;
        return out;
    }
    std::optional<QString> optText() { return *m_at++ ? std::optional<QString>(text()) : std::nullopt; }
    qint64 number()
    {
        qint64 n = 0;
        std::memcpy(&n, m_at, sizeof n);
        m_at += sizeof n;
        return n;
    }
    std::optional<qint64> optNumber() { return *m_at++ ? std::optional<qint64>(number()) : std::nullopt; }
    bool flag() { return *m_at++ != 0; }

private:
    const char* m_at;
    const char* m_end;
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
        packCount(block, quint64(item.barcodes.size()));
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
