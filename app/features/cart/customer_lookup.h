#pragma once

#include "models/transfer/customer_match.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace pos {

class BackendApi;

// A phone number looked up with the backend: the customer found, or none;
// offline when the request failed, so the panel can tell that apart from
// "no such customer".
struct CustomerLookup {
    std::optional<CustomerMatch> match;
    bool offline = false;

    // Any HTTP failure becomes offline; an answer of the wrong shape fails.
    static QCoro::Task<CustomerLookup> run(BackendApi& api, QString phone);
};

} // namespace pos
