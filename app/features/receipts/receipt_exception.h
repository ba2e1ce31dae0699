#pragma once

#include "utils/user_facing_exception.h"

namespace pos {

// A bill that cannot be made. `message` is for the cashier, `detail` for
// the device log.
class ReceiptException : public UserFacingException {
public:
    using UserFacingException::UserFacingException;
};

} // namespace pos
