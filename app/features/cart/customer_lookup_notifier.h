#pragma once

#include "core/providers/async_state.h"
#include "core/providers/notifier.h"
#include "features/cart/customer_lookup.h"

#include <memory>

namespace pos {

class BackendApi;

// One phone number's lookup, started when made: loading, then the result or
// the error of an answer that could not be read.
class CustomerLookupNotifier final : public StateNotifier<AsyncState<CustomerLookup>> {
    Q_OBJECT
public:
    // The notifier keeps the client alive while the request runs.
    CustomerLookupNotifier(std::shared_ptr<BackendApi> api, QString phone);

    const QString& phone() const { return m_phone; }

private:
    QCoro::Task<void> start();

    std::shared_ptr<BackendApi> m_api;
    QString m_phone;
};

} // namespace pos
