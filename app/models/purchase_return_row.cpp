/*
 * Builds a supplier return with its item lines from JSON. Id, return number and creation time have
 * no fallback, while absent texts become empty and absent figures 0.
 */
#include "models/purchase_return_row.h"

#include "utils/json_reader.h"

namespace pos {

PurchaseReturnRow PurchaseReturnRow::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "PurchaseReturnRow");
    PurchaseReturnRow out;
    out.id = r.text("id");
    out.returnNumber = r.text("return_number");
    out.reason = r.optText("reason").value_or(QString());
    out.totalMinor = r.optNumber("total_minor", kMaxAmountMinor).value_or(0);
    // Converted once here, so the member holds local time as its declaration promises.
    out.createdAt = r.time("created_at").toLocalTime();
    out.supplierName = r.optText("supplier_name").value_or(QString());
    out.grnNumber = r.optText("grn_number").value_or(QString());
    out.quantity = r.optNumber("quantity", kMaxCount).value_or(0);
    out.items = r.optObjects<PurchaseReturnItem>("items", &PurchaseReturnItem::fromJson);
    // Kept as an optional, unlike the supplier name and GRN number, so an absent creator stays
    // distinguishable from an empty name.
    out.createdByName = r.optText("created_by_name");
    return out;
}

} // namespace pos
