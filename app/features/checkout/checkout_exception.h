#pragma once

#include "utils/user_facing_exception.h"

namespace pos {

// A check between the press on Pay (or Hold) and a stored bill failed; one
// sentence for the cashier, shown unchanged.
class CheckoutException : public UserFacingException {
public:
    using UserFacingException::UserFacingException;
};

} // namespace pos
