#pragma once

#include "utils/json_fwd.h"

#include <QString>

namespace pos {

// One product of a label request: how many labels were asked for and how
// many any till of the branch has reported printed.
struct LabelRequestLine {
    QString variantId;
    QString name;
    QString sku;
    int quantity = 0;
    int printedQuantity = 0;
    // The goods already carry the maker's barcode.
    bool hasMakerBarcode = false;

    bool isWaiting() const { return printedQuantity < quantity; }

    // Throws RecordFormatException for a line of the wrong shape.
    static LabelRequestLine fromJson(const Json& object);

    bool operator==(const LabelRequestLine&) const = default;
};

} // namespace pos
