#pragma once

#include "models/product.h"

#include <QString>
#include <optional>

namespace pos {

// One product line of a back-office order form: the product and the texts
// of its quantity and price fields as typed. The form owns its lines; the
// line's identity is the product's variant.
struct EditableLine {
    Product product;
    QString qty = QStringLiteral("1");
    QString price{};

    // The typed quantity: a whole number of at least 1 (spaces around it
    // allowed), else none.
    std::optional<qint64> quantity() const;
};

} // namespace pos
