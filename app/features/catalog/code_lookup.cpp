/*
 * Resolves a code in steps, each tried only when the one before found nothing: stored barcode,
 * stored SKU, then the in-memory search. The stored steps suspend on the store; the search runs in
 * one go and also decides whether the miss is worth a log line.
 */
#include "features/catalog/code_lookup.h"

#include "core/db/catalog_store.h"
#include "features/catalog/catalog_search_index.h"

#include <algorithm>

namespace pos {

CodeLookup::CodeLookup(CatalogStore& store) : m_store(store) { }

QCoro::Task<CodeLookupResult> CodeLookup::stored(QString code)
{
    CodeLookupResult result;
    result.entry = co_await m_store.findByBarcode(code);
    result.match = result.entry ? CodeMatch::barcode : CodeMatch::none;
    if (!result.entry) {
        result.entry = co_await m_store.findBySku(code);
        result.match = result.entry ? CodeMatch::sku : CodeMatch::none;
    }
    co_return result;
}

QCoro::Task<CodeLookupResult> CodeLookup::find(QString code, std::shared_ptr<const CatalogSearchIndex> index, bool fromScanner)
{
    QCoro::Task<CodeLookupResult> storedLookup = stored(code);
    CodeLookupResult result = co_await storedLookup;
    // The index is read only here, so it must not be null when the stored lookups may find
    // nothing.
    if (!result.entry) {
        result = searched(code, *index, fromScanner);
    }
    co_return result;
}

CodeLookupResult CodeLookup::searched(const QString& code, const CatalogSearchIndex& index, bool fromScanner)
{
    const QList<CatalogEntry> hits = index.matches(code, maxResults);
    CodeLookupResult result;
    // At most maxResults, so 30 can stand for more matches.
    result.searchHits = hits.size();
    if (searchMayPick(code, hits.size(), fromScanner)) {
        result.entry = hits.first();
        result.match = CodeMatch::search;
    } else {
        result.logsMiss = logsMiss(code, hits.size(), fromScanner);
    }
    return result;
}

bool CodeLookup::searchMayPick(const QString& code, qsizetype matchCount, bool fromScanner)
{
    // Typed "milk" with 4 hits picks the first; typed "8901" or a scanned "milk" picks none,
    // however many hits there are.
    if (fromScanner || matchCount < 1) {
        return false;
    }
    return !allDigits(code);
}

bool CodeLookup::logsMiss(const QString& code, qsizetype matchCount, bool fromScanner)
{
    return matchCount == 0 || fromScanner || allDigits(code);
}

bool CodeLookup::allDigits(const QString& code)
{
    const QString c = code.trimmed();
    // Surrounding blanks are ignored, and a blank code is not a label: without the empty check
    // all_of would return true for it.
    return !c.isEmpty() && std::all_of(c.begin(), c.end(), [](QChar ch) { return ch.isDigit(); });
}

QString CodeLookup::missLogMessage(const QString& code)
{
    return QStringLiteral("Billing: no product matches \"%1\".").arg(code);
}

QString CodeLookup::missLogDetail(qsizetype catalogSize)
{
    return QStringLiteral("Scanned or typed at billing; %1 products on this till. A shop label that finds nothing: its "
                          "product may not have reached this till yet (Sync), or the label was misread.")
        .arg(catalogSize);
}

} // namespace pos
