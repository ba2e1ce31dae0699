#pragma once

#include "models/settings/field_errors.h"

#include <QString>
#include <optional>

namespace pos {

// Tax and receipt-text choices of the settings screen.
struct InvoiceSettings {
    bool pricesIncludeTax = false;
    // Whole percent, such as 18.
    int defaultGstPercent = 18;
    bool roundOff = true;
    QString receiptHeader;
    QString receiptFooter;

    struct Changes {
        std::optional<bool> pricesIncludeTax{};
        std::optional<int> defaultGstPercent{};
        std::optional<bool> roundOff{};
        std::optional<QString> receiptHeader{};
        std::optional<QString> receiptFooter{};
    };
    InvoiceSettings copyWith(const Changes& c) const;

    // The footer's rule comes first.
    FieldErrors validate() const;

    static constexpr int maxHeader = 60;
    static constexpr int maxFooter = 120;

    bool operator==(const InvoiceSettings&) const = default;
};

} // namespace pos
