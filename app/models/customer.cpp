/*
 * Derives a customer's initials through the shared name helper.
 */
#include "models/customer.h"

#include "models/name_words.h"

namespace pos {

QString Customer::initials() const { return detail::nameInitials(name); }

} // namespace pos
