#pragma once

#include "features/cart_state/cart_state.h"

#include <QString>
#include <optional>

namespace pos {

// A parked cart as stored in held_bills: the list label and the JSON payload.
struct HeldBillPayload {
    CartState cart; // lines and texts; never an account or a selection
    std::optional<QString> accountId;

    // "<legal name>: " with an account, the first line's name, " +<n> more"
    // for further lines, then " - " and the total.
    static QString label(const CartState& cart, qint64 totalMinor);
    // Keys in a fixed order: items, customer_name, customer_phone, notes,
    // account_id, po_ref.
    static QString encode(const CartState& cart);
    // Texts absent or null read as empty. Text that is not such a payload,
    // or a line without one of its keys, fails with RecordFormatException.
    static HeldBillPayload decode(const QString& payloadJson);
};

} // namespace pos
