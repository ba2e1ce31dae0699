/*
 * Deletes a held bill through the database, which the coroutine keeps alive until the deletion
 * ends.
 */
#include "features/cart/held_bill_discard.h"

#include "core/db/app_db.h"
#include "core/db/db_provider.h"

namespace pos {

namespace {

QCoro::Task<void> discardIn(std::shared_ptr<AppDb> db, QString id)
{
    QCoro::Task<void> deleting = db->deleteHeldBill(std::move(id));
    co_await std::move(deleting);
}

} // namespace

QCoro::Task<void> discardHeldBill(ProviderContainer& container, QString id)
{
    // The container is read before the coroutine starts, so no reference to it is held across the
    // wait.
    return discardIn(container.read(dbProvider), std::move(id));
}

} // namespace pos
