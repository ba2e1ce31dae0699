/*
 * Builds one label line from its JSON object, with a single reader taking every field.
 */
#include "features/labels/label_request_line.h"

#include "utils/json_reader.h"

namespace pos {

LabelRequestLine LabelRequestLine::fromJson(const Json& object)
{
    const detail::JsonReader r(object, "label request line");
    LabelRequestLine line;
    line.variantId = r.text("variant_id");
    // A missing name or SKU becomes an empty string, so screens have no absent case to handle.
    line.name = r.optText("name").value_or(QString());
    line.sku = r.optText("sku").value_or(QString());
    line.quantity = int(r.integer("quantity", kMaxCount));
    line.printedQuantity = int(r.integer("printed_quantity", kMaxCount));
    line.hasMakerBarcode = r.optBoolean("has_maker_barcode").value_or(false);
    return line;
}

} // namespace pos
