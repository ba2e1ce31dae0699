/*
 * Runs one phone lookup as a coroutine begun in the constructor and publishes its outcome as
 * state, unless the notifier has gone by then.
 */
#include "features/cart/customer_lookup_notifier.h"

#include <QPointer>
#include <exception>

namespace pos {

CustomerLookupNotifier::CustomerLookupNotifier(std::shared_ptr<BackendApi> api, QString phone) :
    m_api(std::move(api)), m_phone(std::move(phone))
{
    start();
}

QCoro::Task<void> CustomerLookupNotifier::start()
{
    // The panel may drop the lookup before the answer comes.
    QPointer<CustomerLookupNotifier> self(this);
    // This copy lives in the coroutine, so the client outlasts the request even when the notifier
    // and its m_api go first.
    std::shared_ptr<BackendApi> api = m_api;
    try {
        CustomerLookup found = co_await CustomerLookup::run(*api, m_phone);
        if (self) {
            setState(state().withValue(found));
        }
    } catch (const std::exception& e) {
        if (self) {
            setState(state().withError(QString::fromUtf8(e.what())));
        }
    }
}

} // namespace pos
