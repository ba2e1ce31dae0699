#include "models/payment_share.h"

#include <QtNumeric>
#include <limits>

namespace pos {

qint64 PaymentShare::totalMinor(const QList<PaymentShare>& shares)
{
    qint64 sum = 0;
    for (const PaymentShare& share : shares) {
        // The figures come from the backend; an absurd one must not overflow.
        if (qAddOverflow(sum, share.amountMinor, &sum)) {
            sum = share.amountMinor < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        }
    }
    return sum;
}

} // namespace pos
