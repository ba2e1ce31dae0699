#pragma once

#include "utils/user_facing_exception.h"

namespace pos {

// A printer was found but did not take the job. `message` is for the
// cashier, `detail` for the device log.
class PrintFailedException : public UserFacingException {
public:
    using UserFacingException::UserFacingException;
};

} // namespace pos
