#pragma once

#include "core/db/catalog_entry.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace pos {

class CatalogSearchIndex;
class CatalogStore;

// How a scanned or typed code found its catalog entry.
enum class CodeMatch { none, barcode, sku, search };

struct CodeLookupResult {
    std::optional<CatalogEntry> entry;
    CodeMatch match = CodeMatch::none;
    // The search's matches, counted only when barcode and SKU found nothing.
    qsizetype searchHits = 0;
    // Nothing found that a device-log miss line should record.
    bool logsMiss = false;
};

// The whole rule from a code to the entry it stands for: a stored barcode
// (exact, then its scanner variants), else a SKU, else the first match of
// the catalog search when the code was typed as a word. A scanner burst or
// an all-digit code is a label, and a label that names no stored barcode
// must never pick some other product whose number contains it.
class CodeLookup {
public:
    static constexpr qsizetype maxResults = 30;

    explicit CodeLookup(CatalogStore& store);

    // Barcode, then SKU.
    QCoro::Task<CodeLookupResult> stored(QString code);
    // The stored lookups, then the search over `index`.
    QCoro::Task<CodeLookupResult> find(QString code, std::shared_ptr<const CatalogSearchIndex> index, bool fromScanner);

    // The search step, once barcode and SKU found nothing.
    static CodeLookupResult searched(const QString& code, const CatalogSearchIndex& index, bool fromScanner);
    static bool searchMayPick(const QString& code, qsizetype matchCount, bool fromScanner);
    // A miss line is due when no product matches at all, or when a label
    // (scanned, or all digits) found no barcode or SKU.
    static bool logsMiss(const QString& code, qsizetype matchCount, bool fromScanner);
    static bool allDigits(const QString& code);

    // The device-log line of a miss at billing.
    static QString missLogMessage(const QString& code);
    static QString missLogDetail(qsizetype catalogSize);

private:
    CatalogStore& m_store;
};

} // namespace pos
