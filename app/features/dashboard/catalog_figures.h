#pragma once

#include <QtGlobal>

namespace pos {

class CatalogList;
class Connection;

// What the local catalog says for the dashboard when the server cannot.
struct CatalogFigures {
    // Sum of (available - unsent) x price; an oversold item lowers it.
    qint64 inventoryValueMinor = 0;
    // Items with a stock row whose reorder level is set and at or above
    // what is left after the unsent sales.
    qint64 lowStockItems = 0;

    bool operator==(const CatalogFigures&) const = default;

    // From the catalog as its watch gives it.
    static CatalogFigures of(const CatalogList& entries);
    // The same figures summed by the database, without reading a large
    // catalog into memory; on the worker.
    static CatalogFigures readIn(Connection& c);
};

} // namespace pos
