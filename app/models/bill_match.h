#pragma once

#include "utils/json_fwd.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace pos {

// One bill the return lookup found.
struct BillMatch {
    QString orderId; // opens the bill, exactly as given
    QString billNumber;
    QString channel;
    QDateTime placedAt; // local
    qint64 totalMinor = 0;
    std::optional<QString> branchName;
    std::optional<QString> customerName; // none: a walk-in
    bool windowOpen = false;
    std::optional<QDate> closesOn;

    // "window" may be absent; its "open" counts only when it is JSON true.
    static BillMatch fromJson(const Json& json);

    friend bool operator==(const BillMatch&, const BillMatch&) = default;
};

// A "closes_on" text as a day: its first ten characters, none when absent
// or not a date.
std::optional<QDate> returnWindowDay(const Json* window);

// Only JSON true is true: a server sending "yes" or 1 does not open anything.
bool jsonTrue(const Json* object, const char* key);

} // namespace pos
