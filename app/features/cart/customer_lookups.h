#pragma once

#include "features/cart/customer_lookup_notifier.h"

#include <QHash>
#include <memory>

namespace pos {

class BackendApi;

// The lookups by phone number. A number's lookup is made on first watch and
// shared by every watcher; it goes when the last one lets go, so the next
// watch asks the backend again.
class CustomerLookups {
public:
    explicit CustomerLookups(std::shared_ptr<BackendApi> api);

    std::shared_ptr<CustomerLookupNotifier> watch(const QString& phone);

private:
    std::shared_ptr<BackendApi> m_api;
    QHash<QString, std::weak_ptr<CustomerLookupNotifier>> m_live;
};

} // namespace pos
