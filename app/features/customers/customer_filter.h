#pragma once

#include "models/customer_type.h"

#include <QString>
#include <optional>

namespace pos {

// What the customers list asks the backend for. Deliberately without
// equality: every filter set is a new one and loads the list again, also
// when it holds the same values.
struct CustomerFilter {
    QString query; // as typed; the request trims it
    std::optional<CustomerType> tab; // none: all customers
};

} // namespace pos
