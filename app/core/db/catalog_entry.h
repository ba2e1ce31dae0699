#pragma once

#include "core/db/tables/catalog_items.h"
#include "core/db/tables/stock_levels.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <optional>

namespace pos {

// One catalog variant as the till reads it: its row, its stock row if any,
// all its barcodes in stored order, and the quantity sold on this till that
// the backend has not received yet. Made by the catalog query.
//
// The whole catalog stays in memory while the billing page shows it, so an
// entry is packed: its own texts sit in one UTF-8 block, the texts many
// variants repeat (variant name, HSN code, category) in a second block that
// equal entries share, and the figures in narrow fields. The accessors
// unpack on each call; copying an entry copies no text.
class CatalogEntry {
public:
    // Stands for unlimited stock (2^30).
    static constexpr qint64 unlimitedStock = 1073741824;

    // The packed parts, for the catalog query to fill straight from its rows.
    enum Flag : quint8 {
        tracksStock = 1,
        hasMrp = 2,
        hasStock = 4,
        hasReorderLevel = 8,
        hasUpdatedAt = 16,
    };
    struct Figures {
        qint64 priceMinor = 0;
        qint64 mrpMinor = 0;
        qint64 available = 0;
        qint64 reserved = 0;
        qint64 inTransit = 0;
        qint64 reorderLevel = 0;
        qint64 updatedAtMs = 0;
        qint64 unsent = 0;
        // The column takes any integer; a rate is far inside 32 bits (kept at its bounds).
        qint32 taxRateBps = 0;
        quint8 flags = 0;

        bool operator==(const Figures&) const = default;
    };
    // Where each text stands in its block; a block's barcodes follow its last
    // text, one text each, in stored order.
    enum OwnText { idText, productIdText, skuText, nameText, productNameText, barcodeText, imageUrlText, ownTextCount };
    enum SharedText { variantNameText, hsnCodeText, categoryIdText, categoryNameText, sharedTextCount };

    // Appends one text to a block; a null view stands for an absent text.
    static void appendText(QByteArray& block, QByteArrayView utf8);
    static void appendText(QByteArray& block, const QString& text);
    static void appendText(QByteArray& block, const std::optional<QString>& text);

    CatalogEntry() = default;
    CatalogEntry(const CatalogRow& item, const std::optional<StockRow>& stock, const QStringList& barcodes, qint64 unsent = 0);
    // `own` holds the OwnText texts then the barcodes, `shared` the SharedText texts.
    CatalogEntry(QByteArray own, QByteArray shared, const Figures& figures);

    QString id() const { return text(m_own, idText); }
    QString productId() const { return text(m_own, productIdText); }
    QString sku() const { return text(m_own, skuText); }
    QString name() const { return text(m_own, nameText); }
    QString productName() const { return text(m_own, productNameText); }
    QString variantName() const { return text(m_shared, variantNameText); }
    std::optional<QString> barcode() const { return optText(m_own, barcodeText); }
    std::optional<QString> hsnCode() const { return optText(m_shared, hsnCodeText); }
    std::optional<QString> categoryId() const { return optText(m_shared, categoryIdText); }
    std::optional<QString> categoryName() const { return optText(m_shared, categoryNameText); }
    std::optional<QString> imageUrl() const { return optText(m_own, imageUrlText); }
    qint64 priceMinor() const { return m_figures.priceMinor; }
    std::optional<qint64> mrpMinor() const;
    qint64 taxRateBps() const { return m_figures.taxRateBps; }
    bool trackStock() const { return m_figures.flags & tracksStock; }
    QStringList barcodes() const;
    // The row as stored, unpacked.
    CatalogRow item() const;

    bool hasStockRow() const { return m_figures.flags & hasStock; }
    std::optional<StockRow> stock() const;
    // The stock row's available quantity; 0 without a row.
    qint64 stockAvailable() const { return hasStockRow() ? m_figures.available : 0; }

    qint64 unsent() const { return m_figures.unsent; }
    CatalogEntry withUnsent(qint64 unsent) const;

    // What the till may still sell: unlimited when the variant keeps no
    // stock, else the available quantity minus unsent, never below 0.
    qint64 sellable() const;

    // The texts as stored, to compare or sort without unpacking.
    QByteArrayView idUtf8() const { return view(m_own, idText); }
    QByteArrayView nameUtf8() const { return view(m_own, nameText); }
    QByteArrayView skuUtf8() const { return view(m_own, skuText); }
    const QByteArray& sharedBlock() const { return m_shared; }

    // Whether the packed parts would make this very entry: a read that
    // finds it unchanged keeps it instead of making a second, equal one.
    bool holds(QByteArrayView own, QByteArrayView shared, const Figures& figures) const
    {
        return m_figures == figures && QByteArrayView(m_own) == own && QByteArrayView(m_shared) == shared;
    }

    bool operator==(const CatalogEntry&) const = default;

private:
    // The k-th text of a block; a null view when it is absent.
    static QByteArrayView view(const QByteArray& block, int k);
    static QString text(const QByteArray& block, int k) { return QString::fromUtf8(view(block, k)); }
    static std::optional<QString> optText(const QByteArray& block, int k);

    QByteArray m_own;
    QByteArray m_shared;
    Figures m_figures;
};

} // namespace pos
