#pragma once

#include "utils/user_facing_exception.h"

namespace pos {

// No usable printer was found or reached. `message` is for the cashier,
// `detail` for the device log.
class NoPrinterException : public UserFacingException {
public:
    using UserFacingException::UserFacingException;
};

} // namespace pos
