/*
 * Builds a pill from a payment method, handing its label and the fixed colour from colorOf to the
 * base class.
 */
#include "widgets/controls/payment_pill.h"

#include "theme/app_colors.h"

namespace pos {

PaymentPill::PaymentPill(PaymentMethod method, QWidget* parent) : TintedPill(label(method), colorOf(method), 20, parent)
{
    setObjectName(QStringLiteral("paymentPill"));
}

QColor PaymentPill::colorOf(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::cash:
    case PaymentMethod::card:
        return AppColors::defaultBlue();
    case PaymentMethod::upi:
        return AppColors::positive();
    case PaymentMethod::split:
        return AppColors::violet();
    // Leaves the switch to share the fallback colour below with a value outside the enumeration.
    case PaymentMethod::other:
        break;
    }
    return AppColors::secondaryText();
}

} // namespace pos
