#pragma once

#include <QString>

namespace pos {

// An active cashier as the settings list them.
struct CashierInfo {
    QString name;
    QString role;

    bool operator==(const CashierInfo&) const = default;
};

} // namespace pos
