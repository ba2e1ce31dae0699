#pragma once

#include "utils/json_fwd.h"

#include <QString>

namespace pos {

// One payout of a counter return.
struct RefundLine {
    qint64 amountMinor = 0;
    QString payoutMethod; // a refund mode code
    QString paymentMethod; // the bill's payment it answers; may be empty

    static RefundLine fromJson(const Json& json);

    friend bool operator==(const RefundLine&, const RefundLine&) = default;
};

} // namespace pos
