#pragma once

#include "models/transfer/wholesale_feed.h"
#include "core/db/list_prices.h"
#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

#include <QCoroTask>
#include <QList>
#include <optional>

namespace pos {

// Business accounts and price lists, their refresh and lookups.
// Part of AppDb; every operation runs on the database worker.
class WholesaleStore {
public:
    static constexpr int searchLimit = 30;

    // Replaces the three wholesale tables with the feed and stores its
    // version; an enabled feed marked unchanged leaves everything alone.
    QCoro::Task<void> applyWholesale(WholesaleFeed feed);
    // Accounts whose name, code, GSTIN, phone or contact name contains the
    // text (ASCII case ignored), by legal name, at most 30.
    QCoro::Task<QList<BusinessAccountRow>> searchAccounts(QString text);
    QCoro::Task<std::optional<BusinessAccountRow>> accountById(QString accountId);
    QCoro::Task<std::optional<PriceListRow>> priceListById(QString priceListId);
    QCoro::Task<ListPrices> listPrices(QString priceListId);
    // By name.
    QCoro::Task<QList<PriceListRow>> allPriceLists();

    // Worker-side forms, for callers composing one transaction.
    static void applyWholesaleIn(Connection& c, const WholesaleFeed& feed);
    static QList<BusinessAccountRow> searchAccountsIn(Connection& c, const QString& text);
    static std::optional<BusinessAccountRow> accountByIdIn(Connection& c, const QString& accountId);
    static std::optional<PriceListRow> priceListByIdIn(Connection& c, const QString& priceListId);
    static ListPrices listPricesIn(Connection& c, const QString& priceListId);
    static QList<PriceListRow> allPriceListsIn(Connection& c);

protected:
    static void insertFeedRows(Connection& c, const WholesaleFeed& feed);

    WholesaleStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) { }

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
