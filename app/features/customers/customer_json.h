#pragma once

#include "features/customers/customer_list.h"
#include "models/customer.h"
#include "utils/json_fwd.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace pos {

// The "segment" code sent for a tab; none for all customers.
std::optional<QString> segmentCode(std::optional<CustomerType> tab);
// The segment read from the wire: the codes compared exactly, anything
// else (other letter case too) regular.
CustomerType customerTypeFromCode(const std::optional<QString>& code);

// A backend time as the customers page shows it: the local day, "d MMM yyyy",
// with English month names whatever the PC's language.
QString customerDay(const QDateTime& at);

// One customer of the list or detail answer. Strict: a missing required
// key, a value of another JSON type, an integer written with a fraction or
// a time that is not ISO-8601 throws RecordFormatException.
Customer customerFromJson(const Json& json);

// The whole list answer; any bad customer fails it all.
CustomerList customerListFromJson(const Json& json);

} // namespace pos
