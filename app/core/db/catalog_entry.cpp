#include "core/db/catalog_entry.h"

#include <algorithm>

namespace pos {

qint64 CatalogEntry::sellable() const
{
    if (!item.trackStock) {
        return unlimitedStock;
    }
    return std::max<qint64>(0, (stock ? stock->available : 0) - unsent);
}

} // namespace pos
