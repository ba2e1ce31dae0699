/*
 * Keeps a bill line's discount within the line's amount and moves the line to and from JSON.
 * toJson and fromJson must agree on the key names, as held bills are stored in this form.
 */
#include "features/cart_state/cart_item.h"

#include "utils/json_reader.h"
#include "utils/with_field.h"

#include <algorithm>
#include <limits>

namespace pos {

CartItem CartItem::withDiscount(qint64 discount) const
{
    // The inner max keeps the upper bound at 0 or more, since clamp needs low <= high. For 2 units
    // at 500 the bound is 1000: 1200 becomes 1000 and -5 becomes 0.
    return withField(*this, &CartItem::discountMinor, std::clamp<qint64>(discount, 0, std::max<qint64>(0, grossMinor())));
}

Json CartItem::toJson() const
{
    Json j = Json::object();
    j["variant_id"] = toStd(variantId);
    j["sku"] = toStd(sku);
    j["name"] = toStd(name);
    j["unit_price_minor"] = unitPriceMinor;
    j["base_price_minor"] = basePriceMinor;
    j["tax_rate_bps"] = taxRateBps;
    j["qty"] = qty;
    j["discount_minor"] = discountMinor;
    return j;
}

CartItem CartItem::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "CartItem");
    CartItem item;
    item.variantId = r.text("variant_id");
    item.sku = r.text("sku");
    item.name = r.text("name");
    item.unitPriceMinor = r.integer("unit_price_minor");
    // Falls back to the unit price, which therefore has to be read first.
    item.basePriceMinor = r.optInteger("base_price_minor").value_or(item.unitPriceMinor);
    const qint64 rate = r.integer("tax_rate_bps");
    const qint64 qty = r.integer("qty");
    // Stored by this till; a value outside int is a damaged payload.
    if (rate < 0 || rate > std::numeric_limits<int>::max()) {
        r.fail("tax_rate_bps", "is out of range");
    }
    // A quantity of 0 is refused, whereas a tax rate of 0 passes.
    if (qty < 1 || qty > std::numeric_limits<int>::max()) {
        r.fail("qty", "is out of range");
    }
    // The range checks come before these casts, which would otherwise change a large value
    // silently.
    item.taxRateBps = int(rate);
    item.qty = int(qty);
    item.discountMinor = r.integer("discount_minor");
    return item;
}

} // namespace pos
