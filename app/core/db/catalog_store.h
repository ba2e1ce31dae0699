#pragma once

#include "models/transfer/catalog_page.h"
#include "models/transfer/stock_page.h"
#include "core/db/catalog_entry.h"
#include "core/db/catalog_list.h"
#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace pos {

// The catalog with barcodes and stock, its lookups and its refresh.
// Part of AppDb; every operation runs on the database worker.
class CatalogStore {
public:
    using CatalogWatch = QueryWatch<CatalogList>;
    using HsnCodes = QHash<QString, std::optional<QString>>;

    // Every variant in catalog order (name, then SKU), again after every
    // committed write to the catalog, stock, sales or upload queue.
    std::unique_ptr<CatalogWatch> watchCatalog();
    // How many variants the catalog holds, again after every write to it:
    // for a screen that shows the count without holding the list.
    std::unique_ptr<QueryWatch<qint64>> watchCatalogSize();
    // The exact stored code first, then its scanner variants ignoring case.
    QCoro::Task<std::optional<CatalogEntry>> findByBarcode(QString code);
    // Ignores case; of several matches, the first in catalog order.
    QCoro::Task<std::optional<CatalogEntry>> findBySku(QString sku);
    QCoro::Task<std::optional<CatalogEntry>> entryById(QString variantId);
    // How many variants the catalog holds.
    QCoro::Task<qint64> catalogSize();
    // HSN code per found variant id; unknown ids are left out.
    QCoro::Task<HsnCodes> hsnCodes(QStringList variantIds);

    // Makes the catalog exactly the given items and stores their version.
    QCoro::Task<void> replaceCatalog(QList<CatalogItem> items, qint64 version);
    // Writes stock figures (after emptying the table for a full snapshot)
    // and moves the stock cursors.
    QCoro::Task<void> applyStock(QList<StockLevel> levels, bool full, QDateTime nextSince);

    // Worker-side forms, for callers composing one transaction.
    static CatalogList allEntriesIn(Connection& c);
    // `trimmed` is the code without surrounding white space; `variants` its
    // barcodeVariants().
    static std::optional<CatalogEntry> findByBarcodeIn(Connection& c, const QString& trimmed, const QStringList& variants);
    static std::optional<CatalogEntry> findBySkuIn(Connection& c, const QString& trimmedSku);
    static std::optional<CatalogEntry> entryByIdIn(Connection& c, const QString& variantId);
    // The entries of the given ids that exist, by id, in one read.
    static QHash<QString, CatalogEntry> entriesByIdIn(Connection& c, const QStringList& variantIds);
    // The same entries with their stock figures and id only, no other
    // texts: what a stock check reads, at a fraction of the cost.
    static QHash<QString, CatalogEntry> stockEntriesByIdIn(Connection& c, const QStringList& variantIds);
    // The unsent quantity of each variant that has one.
    static QHash<QString, qint64> unsentByVariantIn(Connection& c);
    static HsnCodes hsnCodesIn(Connection& c, const QStringList& variantIds);
    static void replaceCatalogIn(Connection& c, const QList<CatalogItem>& items, qint64 version);
    // Calls its argument with every item in order, each valid only during
    // its call; it is walked once.
    using CatalogItemWalk = std::function<void(const std::function<void(const CatalogItem&)>&)>;
    // The same from items that are not all held at once.
    static void replaceCatalogIn(Connection& c, const CatalogItemWalk& items, qint64 version);
    static void applyStockIn(
        Connection& c, const QList<StockLevel>& levels, bool full, const QDateTime& nextSince, const QDateTime& now);
    // Calls its argument with every level in order; it is walked twice.
    using StockLevelWalk = std::function<void(const std::function<void(const StockLevel&)>&)>;
    // The same from levels that are not all in one list.
    static void applyStockIn(
        Connection& c, const StockLevelWalk& levels, bool full, const QDateTime& nextSince, const QDateTime& now);

protected:
    CatalogStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) { }

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
