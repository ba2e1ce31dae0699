/*
 * Works out the value of the stock and the number of items due for reorder, by two routes: a loop
 * over catalog entries in memory, and one SQL statement summed inside the database. Both count
 * what is left as available stock less unsent sales, so a change to that rule or to the reorder
 * test has to be made in both.
 */
#include "features/dashboard/catalog_figures.h"

#include "core/db/catalog_list.h"
#include "core/db/connection.h"

namespace pos {

CatalogFigures CatalogFigures::of(const CatalogList& entries)
{
    CatalogFigures f;
    for (const CatalogEntry& e : entries) {
        // Can go below zero: 2 available with 5 unsent at a price of 100 takes 300 off the total.
        const qint64 left = e.stockAvailable() - e.unsent();
        f.inventoryValueMinor += left * e.priceMinor();
        if (e.hasStockRow()) {
            const std::optional<qint64> reorder = e.stock()->reorderLevel;
            if (reorder && *reorder >= left) {
                ++f.lowStockItems;
            }
        }
    }
    return f;
}

CatalogFigures CatalogFigures::readIn(Connection& c)
{
    // "Unsent" as the catalog counts it: sold here, not uploaded, and not
    // refused by the server.
    static const QString sql = QStringLiteral(
        "SELECT COALESCE(SUM((COALESCE(s.\"available\", 0) - COALESCE(u.\"qty\", 0)) * c.\"price_minor\"), 0), "
        "COALESCE(SUM(CASE WHEN s.\"variant_id\" IS NOT NULL AND s.\"reorder_level\" IS NOT NULL "
        "AND s.\"reorder_level\" >= COALESCE(s.\"available\", 0) - COALESCE(u.\"qty\", 0) THEN 1 ELSE 0 END), 0) "
        "FROM \"catalog_items\" c LEFT JOIN \"stock_levels\" s ON s.\"variant_id\" = c.\"id\" "
        "LEFT JOIN (SELECT i.\"variant_id\" AS \"v\", SUM(i.\"quantity\") AS \"qty\" FROM \"sales\" sa CROSS JOIN \"sale_items\" "
        "i "
        "ON i.\"sale_id\" = sa.\"id\" WHERE sa.\"uploaded_at\" IS NULL AND NOT EXISTS (SELECT 1 FROM \"sync_outbox\" o "
        "WHERE o.\"id\" = sa.\"outbox_id\" AND o.\"status\" = 'rejected') GROUP BY i.\"variant_id\") u ON u.\"v\" = c.\"id\"");
    // An aggregate without an outer GROUP BY gives one row even for an empty catalog, where
    // COALESCE turns the NULL sums into 0.
    CatalogFigures f;
    c.query(sql, {}, [&](const ResultRow& r) {
        f.inventoryValueMinor = r.integer(0);
        f.lowStockItems = r.integer(1);
    });
    return f;
}

} // namespace pos
