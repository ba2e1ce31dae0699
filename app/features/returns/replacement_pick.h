#pragma once

#include "core/db/catalog_entry.h"

namespace pos {

// One replacement item of an exchange, with its stock as the catalog held it
// when it was picked. A new quantity makes a new pick.
struct ReplacementPick {
    CatalogEntry entry;
    int qty = 1;

    friend bool operator==(const ReplacementPick&, const ReplacementPick&) = default;
};

} // namespace pos
