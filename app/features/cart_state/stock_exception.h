#pragma once

#include "utils/user_facing_exception.h"

namespace pos {

// Adding or raising a quantity beyond the sellable stock.
class StockException : public UserFacingException {
public:
    using UserFacingException::UserFacingException;

    // "Only <n> of <name> in stock." for n > 0, else "<name> is out of stock.";
    // n is available minus unsent, not clamped.
    static QString shortfall(const QString& name, qint64 n);
};

} // namespace pos
