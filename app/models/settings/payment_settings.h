#pragma once

#include "models/payment_method.h"
#include "models/settings/field_errors.h"
#include "models/settings/upi_provider.h"

#include <QString>
#include <optional>
#include <set>

namespace pos {

// The payment methods the settings offer and the shop's UPI details. The
// methods are a set: the order they were switched on in does not count.
struct PaymentSettings {
    std::set<PaymentMethod> enabled;
    UpiProvider upiProvider = UpiProvider::googlePay;
    QString upiId;
    // The card machine's model.
    QString cardTerminal;

    // The shop's UPI ID of the built-in settings, also shown as the example
    // in the UPI rule's sentence.
    static const QString sampleUpiId;

    struct Changes {
        std::optional<std::set<PaymentMethod>> enabled{};
        std::optional<UpiProvider> upiProvider{};
        std::optional<QString> upiId{};
        std::optional<QString> cardTerminal{};
    };
    PaymentSettings copyWith(const Changes& c) const;
    PaymentSettings toggle(PaymentMethod method, bool on) const;

    FieldErrors validate() const;

    bool operator==(const PaymentSettings&) const = default;
};

} // namespace pos
