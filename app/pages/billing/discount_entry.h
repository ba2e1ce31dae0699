#pragma once

#include "features/cart_state/cart_item.h"

#include <QString>
#include <optional>

namespace pos {

// What a submit of the line-discount field gives: the discount in paise,
// or the sentence to show under the field.
struct DiscountEntry {
    std::optional<qint64> amountMinor;
    QString error;

    bool operator==(const DiscountEntry&) const = default;
};

// Reads the field for the line: blank is 0, more than the line is refused.
DiscountEntry discountEntry(const QString& text, const CartItem& line);

// The field's starting text: the current discount with two decimals, or
// empty when there is none.
QString discountFieldText(qint64 discountMinor);

// The grey two-line summary of the line above the field.
QString discountLineSummary(const CartItem& line);

} // namespace pos
