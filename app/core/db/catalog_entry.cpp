/*
 * Packs a catalog variant into two byte blocks and a set of figures, and unpacks single values on
 * request. In a block each text is a packed count followed by its bytes, where 0 means absent and
 * any other count is the length plus one. Texts are found by position alone, so the order of the
 * appends in the row constructor must match the OwnText and SharedText enums. For the figures,
 * flag bits tell a missing value from a stored zero.
 */
#include "core/db/catalog_entry.h"

#include "utils/packed_count.h"

#include <QDateTime>
#include <algorithm>
#include <limits>

namespace pos {

void CatalogEntry::appendText(QByteArray& block, QByteArrayView utf8) { appendPackedText(block, utf8); }

void CatalogEntry::appendText(QByteArray& block, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // A present text stays present when empty.
    appendText(block, utf8.isNull() ? QByteArrayView("", 0) : QByteArrayView(utf8));
}

void CatalogEntry::appendText(QByteArray& block, const std::optional<QString>& text)
{
    if (text) {
        appendText(block, *text);
    } else {
        // A default view is null, which marks the text as absent; an empty but present text takes
        // the other branch.
        appendText(block, QByteArrayView());
    }
}

CatalogEntry::CatalogEntry(QByteArray own, QByteArray shared, const Figures& figures) :
    m_own(std::move(own)), m_shared(std::move(shared)), m_figures(figures)
{
    // Only the entry's own block is squeezed. Squeezing a shared QByteArray may detach it, which
    // would give this entry a private copy of the block it shares with others.
    m_own.squeeze();
}

CatalogEntry::CatalogEntry(
    const CatalogRow& item, const std::optional<StockRow>& stock, const QStringList& barcodes, qint64 unsent)
{
    appendText(m_own, item.id);
    appendText(m_own, item.productId);
    appendText(m_own, item.sku);
    appendText(m_own, item.name);
    appendText(m_own, item.productName);
    appendText(m_own, item.barcode);
    appendText(m_own, item.imageUrl);
    // No barcode count is stored: whatever stands from slot ownTextCount (7) to the end of the
    // block is read as a barcode, so nothing may be appended after these.
    for (const QString& code : barcodes) {
        appendText(m_own, code);
    }
    m_own.squeeze();
    appendText(m_shared, item.variantName);
    appendText(m_shared, item.hsnCode);
    appendText(m_shared, item.categoryId);
    appendText(m_shared, item.categoryName);
    m_shared.squeeze();
    Figures& f = m_figures;
    f.priceMinor = item.priceMinor;
    f.mrpMinor = item.mrpMinor.value_or(0);
    // Clamped because a plain cast would wrap: 3000000000 is kept as 2147483647 instead of turning
    // negative.
    f.taxRateBps
        = qint32(std::clamp<qint64>(item.taxRateBps, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    f.unsent = unsent;
    // A tracked variant with an MRP starts at 1 | 2 = 3; a stock row with a valid time but no
    // reorder level makes it 3 | 4 | 16 = 23.
    f.flags = (item.trackStock ? tracksStock : 0) | (item.mrpMinor ? hasMrp : 0);
    if (stock) {
        f.flags |= hasStock;
        f.available = stock->available;
        f.reserved = stock->reserved;
        f.inTransit = stock->inTransit;
        f.reorderLevel = stock->reorderLevel.value_or(0);
        f.flags |= stock->reorderLevel ? hasReorderLevel : 0;
        f.updatedAtMs = stock->updatedAt.isValid() ? stock->updatedAt.toMSecsSinceEpoch() : 0;
        f.flags |= stock->updatedAt.isValid() ? hasUpdatedAt : 0;
    }
}

// Walks from the start of the block, so later texts cost more to reach. The view points into the
// block and must not outlive it. A slot past the end gives a null view, as in a default-made
// entry.
QByteArrayView CatalogEntry::view(const QByteArray& block, int k)
{
    const char* data = block.constData();
    qsizetype at = 0;
    for (int i = 0; at < block.size(); ++i) {
        const quint64 n = readPackedCount(data, at);
        if (i == k) {
            // A count of 0 gives a null view, 1 an empty but non-null one, and 6 a text of five
            // bytes.
            return n == 0 ? QByteArrayView() : QByteArrayView(data + at, qsizetype(n - 1));
        }
        at += n == 0 ? 0 : qsizetype(n - 1);
    }
    return {};
}

std::optional<QString> CatalogEntry::optText(const QByteArray& block, int k)
{
    const QByteArrayView v = view(block, k);
    if (v.isNull()) {
        return std::nullopt;
    }
    return QString::fromUtf8(v);
}

std::optional<qint64> CatalogEntry::mrpMinor() const
{
    if (!(m_figures.flags & hasMrp)) {
        return std::nullopt;
    }
    return m_figures.mrpMinor;
}

QStringList CatalogEntry::barcodes() const
{
    QStringList out;
    const char* data = m_own.constData();
    qsizetype at = 0;
    // One pass over the block; calling view for each barcode would start again from the front
    // every time.
    for (int i = 0; at < m_own.size(); ++i) {
        const quint64 n = readPackedCount(data, at);
        const qsizetype size = n == 0 ? 0 : qsizetype(n - 1);
        if (i >= ownTextCount) {
            out.append(QString::fromUtf8(data + at, size));
        }
        at += size;
    }
    return out;
}

CatalogRow CatalogEntry::item() const
{
    CatalogRow row;
    row.id = id();
    row.productId = productId();
    row.sku = sku();
    row.name = name();
    row.productName = productName();
    row.variantName = variantName();
    row.barcode = barcode();
    row.hsnCode = hsnCode();
    row.categoryId = categoryId();
    row.categoryName = categoryName();
    row.priceMinor = priceMinor();
    row.mrpMinor = mrpMinor();
    row.taxRateBps = taxRateBps();
    row.trackStock = trackStock();
    row.imageUrl = imageUrl();
    return row;
}

std::optional<StockRow> CatalogEntry::stock() const
{
    if (!hasStockRow()) {
        return std::nullopt;
    }
    const Figures& f = m_figures;
    StockRow row;
    // The stock row's own variant id is not packed, so the entry's id stands in its place.
    row.variantId = id();
    row.available = f.available;
    row.reserved = f.reserved;
    row.inTransit = f.inTransit;
    if (f.flags & hasReorderLevel) {
        row.reorderLevel = f.reorderLevel;
    }
    if (f.flags & hasUpdatedAt) {
        // Only the instant was kept, so the time comes back as local time whatever time zone the
        // row had.
        row.updatedAt = QDateTime::fromMSecsSinceEpoch(f.updatedAtMs);
    }
    return row;
}

CatalogEntry CatalogEntry::withUnsent(qint64 unsent) const
{
    // Works on a copy because catalog lists share their entries as const.
    CatalogEntry e = *this;
    e.m_figures.unsent = unsent;
    return e;
}

qint64 CatalogEntry::sellable() const
{
    if (!trackStock()) {
        return unlimitedStock;
    }
    // With 5 available and 2 unsent, 3 are left; with 1 and 4 the result is 0, not -3. A tracked
    // variant without a stock row also gives 0. The reserved quantity is not subtracted here.
    return std::max<qint64>(0, stockAvailable() - unsent());
}

} // namespace pos
