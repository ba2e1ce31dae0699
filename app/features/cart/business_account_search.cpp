/*
 * Takes the database from the container at once, then searches it in a coroutine, so the container
 * is not touched after the call returns.
 */
#include "features/cart/business_account_search.h"

#include "core/db/app_db.h"
#include "core/db/db_provider.h"

namespace pos {

namespace {

// db is held by value, which keeps it alive until the rows arrive.
QCoro::Task<QList<BusinessAccountRow>> searchIn(std::shared_ptr<AppDb> db, QString text)
{
    QCoro::Task<QList<BusinessAccountRow>> reading = db->searchAccounts(std::move(text));
    QList<BusinessAccountRow> rows = co_await std::move(reading);
    co_return rows;
}

} // namespace

QCoro::Task<QList<BusinessAccountRow>> searchBusinessAccounts(ProviderContainer& container, QString text)
{
    return searchIn(container.read(dbProvider), std::move(text));
}

} // namespace pos
