/*
 * Reads bills from the till's database. The public functions are not coroutines themselves: they
 * take the database from the container at once and pass it on to a helper coroutine. The helper
 * owns its shared pointer and its copy of the number, so the container is not needed once the call
 * has returned.
 */
#include "features/sales/bill_lookup.h"

#include "core/db/app_db.h"
#include "core/db/db_provider.h"

namespace pos {

namespace {

// The database is held until the read ends.
QCoro::Task<std::optional<QString>> latestIn(std::shared_ptr<AppDb> db)
{
    QCoro::Task<std::optional<QString>> reading = db->latestInvoiceNumber();
    std::optional<QString> number = co_await std::move(reading);
    co_return number;
}

QCoro::Task<std::optional<SavedSale>> byNumberIn(std::shared_ptr<AppDb> db, QString invoiceNumber)
{
    QCoro::Task<std::optional<SavedSale>> finding = db->savedSaleByInvoice(std::move(invoiceNumber));
    std::optional<SavedSale> sale = co_await std::move(finding);
    co_return sale;
}

} // namespace

QCoro::Task<std::optional<QString>> latestBillNumber(ProviderContainer& container)
{
    return latestIn(container.read(dbProvider));
}

QCoro::Task<std::optional<SavedSale>> billByNumber(ProviderContainer& container, QString invoiceNumber)
{
    return byNumberIn(container.read(dbProvider), std::move(invoiceNumber));
}

} // namespace pos
