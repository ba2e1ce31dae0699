#pragma once

#include "models/payment_method.h"
#include "widgets/controls/tinted_pill.h"

namespace pos {

// A payment method's label in its pill colour, round-ended. The pill colours
// are fixed and differ from the colours the payment chart uses.
class PaymentPill : public TintedPill {
    Q_OBJECT
public:
    explicit PaymentPill(PaymentMethod method, QWidget* parent = nullptr);

    static QColor colorOf(PaymentMethod method);
};

} // namespace pos
