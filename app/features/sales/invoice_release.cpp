/*
 * Tests the failure first and touches the store only on a definite refusal, so a doubtful outcome
 * leaves the number used.
 */
#include "features/sales/invoice_release.h"

#include "core/api/request_failure.h"
#include "core/db/sales_store.h"

namespace pos {

QCoro::Task<bool> InvoiceRelease::afterFailure(SalesStore& store, qint64 sequence, std::exception_ptr failure)
{
    if (!isDefiniteRefusal(failure)) {
        co_return false;
    }
    co_await store.releaseInvoiceNumber(sequence);
    co_return true;
}

} // namespace pos
