/*
 * Keeps the till's copy of the backend's wholesale accounts, price lists and quantity prices. A
 * feed replaces the whole copy in one transaction together with the version stored in the terminal
 * row, and lookups then read from that copy. The static methods ending in In do the work on a
 * given connection; the coroutines of the same name pass them to the database and await the
 * result.
 */
#include "core/db/wholesale_store.h"

namespace pos {

namespace {

// Takes the vector by value and moves the rows out, so their texts are not copied one by one.
template <class Row>
QList<Row> toList(std::vector<Row> rows)
{
    return QList<Row>(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

// Serves lookups by id: an unknown id gives none instead of an error, and rows after the first are
// dropped.
template <class Row>
std::optional<Row> firstOf(std::vector<Row> rows)
{
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::move(rows.front());
}

} // namespace

void WholesaleStore::applyWholesaleIn(Connection& c, const WholesaleFeed& feed)
{
    // An unchanged feed is skipped only while wholesale is enabled. A disabled one goes on even
    // when marked unchanged, because the stored copy still has to be cleared.
    if (feed.enabled && feed.unchanged) {
        return;
    }
    c.transaction([&] {
        c.deleteAll<BusinessAccounts>();
        c.deleteAll<PriceLists>();
        c.deleteAll<PriceListPrices>();
        // Wholesale switched off: nothing of it stays on the till, whatever
        // the feed carries.
        if (feed.enabled) {
            insertFeedRows(c, feed);
        }
        // Written in the same transaction as the rows, so the stored version cannot get ahead of
        // the copy it describes. The update has no condition, as the table holds a single row.
        TerminalConfigsCompanion version;
        version.set(&TerminalConfig::wholesaleVersion, feed.enabled ? feed.version : std::nullopt);
        c.update(version);
    });
}

void WholesaleStore::insertFeedRows(Connection& c, const WholesaleFeed& feed)
{
    // Plain inserts: two accounts or two lists with one id fail the whole
    // refresh and leave the previous copy in place.
    for (const BusinessAccount& a : feed.accounts) {
        // Filled by position: the order must follow the members of BusinessAccountRow, and
        // swapping two neighbouring texts would still compile.
        c.insert(BusinessAccountsCompanion::fromRow(
            BusinessAccountRow{a.id, a.customerId, a.accountCode, a.legalName, a.gstin, a.billingStateCode, a.priceListId,
                a.creditLimitMinor, a.creditDays, a.status, a.holdReason, a.customerName, a.phone}));
    }
    for (const PriceListInfo& l : feed.priceLists) {
        c.insert(PriceListsCompanion::fromRow(PriceListRow{l.id, l.name, l.pricesIncludeTax}));
    }
    // A later break with the same list, variant and quantity wins.
    const QString insertPrice = QStringLiteral(
        "INSERT OR REPLACE INTO \"price_list_prices\" (\"price_list_id\", \"variant_id\", \"min_qty\", \"price_minor\") "
        "VALUES (?, ?, ?, ?)");
    // With breaks of 10 at 900 and then 10 at 850 for the same list and variant, only 850 remains.
    for (const ListPrice& p : feed.prices) {
        c.execute(insertPrice, {p.priceListId, p.variantId, p.minQty, p.priceMinor});
    }
    // The prices went in through hand-written SQL, so their table is reported as changed
    // explicitly; without prices nothing was inserted and there is nothing to report.
    if (!feed.prices.isEmpty()) {
        c.markChanged(QStringLiteral("price_list_prices"));
    }
}

QCoro::Task<void> WholesaleStore::applyWholesale(WholesaleFeed feed)
{
    // The feed is copied into the lambda, and the lambda is a named local so that it lives in the
    // coroutine frame until the write has finished.
    const auto write = [feed](Connection& c) { applyWholesaleIn(c, feed); };
    co_await m_db.run(write);
}

// Finds the text anywhere in the name, code, GSTIN, phone or customer name. Blank text drops the
// filter and gives the first accounts by legal name, up to the same limit.
QList<BusinessAccountRow> WholesaleStore::searchAccountsIn(Connection& c, const QString& text)
{
    const QString q = text.trimmed();
    QString sql = QStringLiteral("SELECT * FROM \"business_accounts\"");
    SqlParams params;
    if (!q.isEmpty()) {
        // What was typed is matched as it stands: '%' and '_' are no wildcards.
        QString typed = q;
        // The backslash goes first; done later, it would double the ones added for '%' and '_'.
        // Typing 5%_a gives 5\%\_a, and the pattern becomes %5\%\_a%.
        typed.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('%'), QLatin1String("\\%"))
            .replace(QLatin1Char('_'), QLatin1String("\\_"));
        const QString pattern = QLatin1Char('%') + typed + QLatin1Char('%');
        sql += QStringLiteral(" WHERE \"legal_name\" LIKE ? ESCAPE '\\' OR \"account_code\" LIKE ? ESCAPE '\\' "
                              "OR \"gstin\" LIKE ? ESCAPE '\\' OR \"phone\" LIKE ? ESCAPE '\\' "
                              "OR \"customer_name\" LIKE ? ESCAPE '\\'");
        // One copy for each of the five placeholders above; the limit must be pushed after them
        // because its placeholder comes last.
        params.assign(5, pattern);
    }
    sql += QStringLiteral(" ORDER BY \"legal_name\" LIMIT ?");
    params.push_back(searchLimit);
    return toList(c.select<BusinessAccounts>(sql, params));
}

QCoro::Task<QList<BusinessAccountRow>> WholesaleStore::searchAccounts(QString text)
{
    const auto read = [text](Connection& c) { return searchAccountsIn(c, text); };
    co_return co_await m_db.run(read);
}

std::optional<BusinessAccountRow> WholesaleStore::accountByIdIn(Connection& c, const QString& accountId)
{
    return firstOf(
        c.select<BusinessAccounts>(QStringLiteral("SELECT * FROM \"business_accounts\" WHERE \"id\" = ?"), {accountId}));
}

QCoro::Task<std::optional<BusinessAccountRow>> WholesaleStore::accountById(QString accountId)
{
    const auto read = [accountId](Connection& c) { return accountByIdIn(c, accountId); };
    co_return co_await m_db.run(read);
}

std::optional<PriceListRow> WholesaleStore::priceListByIdIn(Connection& c, const QString& priceListId)
{
    return firstOf(c.select<PriceLists>(QStringLiteral("SELECT * FROM \"price_lists\" WHERE \"id\" = ?"), {priceListId}));
}

QCoro::Task<std::optional<PriceListRow>> WholesaleStore::priceListById(QString priceListId)
{
    const auto read = [priceListId](Connection& c) { return priceListByIdIn(c, priceListId); };
    co_return co_await m_db.run(read);
}

// Rows arrive by rising quantity across all variants, so variants can interleave: A from 1, B from
// 5, A from 10. Within one variant the breaks are still appended in rising order. An unknown list
// gives an empty result.
ListPrices WholesaleStore::listPricesIn(Connection& c, const QString& priceListId)
{
    ListPrices prices;
    const auto rows = c.select<PriceListPrices>(
        QStringLiteral("SELECT * FROM \"price_list_prices\" WHERE \"price_list_id\" = ? ORDER BY \"min_qty\""), {priceListId});
    for (const ListPriceRow& row : rows) {
        prices.append(row);
    }
    return prices;
}

QCoro::Task<ListPrices> WholesaleStore::listPrices(QString priceListId)
{
    const auto read = [priceListId](Connection& c) { return listPricesIn(c, priceListId); };
    co_return co_await m_db.run(read);
}

QList<PriceListRow> WholesaleStore::allPriceListsIn(Connection& c)
{
    return toList(c.select<PriceLists>(QStringLiteral("SELECT * FROM \"price_lists\" ORDER BY \"name\"")));
}

QCoro::Task<QList<PriceListRow>> WholesaleStore::allPriceLists()
{
    const auto read = [](Connection& c) { return allPriceListsIn(c); };
    co_return co_await m_db.run(read);
}

} // namespace pos
