#pragma once

#include "core/db/catalog_entry.h"

#include <QList>
#include <QString>

namespace pos {

class CatalogSearchIndex;

// The replacement search: at most six sellable entries, in catalog order,
// whose name or SKU holds the text (case ignored) or one of whose barcodes is
// it exactly; none under 2 characters. May walk the whole index, so it runs
// on a worker, never on the screen's thread.
QList<CatalogEntry> replacementHits(const CatalogSearchIndex& index, const QString& text);

// Fewer typed characters than this search nothing.
inline constexpr qsizetype kReplacementLeastChars = 2;
inline constexpr qsizetype kReplacementMostHits = 6;

} // namespace pos
