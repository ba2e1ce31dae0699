/*
 * Asks the backend for a customer by phone and turns a RequestFailure into an offline result,
 * while other exceptions reach the awaiting caller.
 */
#include "features/cart/customer_lookup.h"

#include "core/api/backend_api.h"
#include "core/api/request_failure.h"

namespace pos {

QCoro::Task<CustomerLookup> CustomerLookup::run(BackendApi& api, QString phone)
{
    CustomerLookup result;
    try {
        result.match = co_await api.customerByPhone(phone);
    } catch (const RequestFailure&) {
        result.offline = true;
    }
    co_return result;
}

} // namespace pos
