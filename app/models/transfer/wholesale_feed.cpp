/*
 * Reads the wholesale answer from the top: WholesaleFeed::fromJson takes the flags and hands the
 * elements of its three lists to the matching fromJson of this code. Prices refer to their list
 * and variant by id alone, and nothing here checks that such an id exists.
 */
#include "models/transfer/wholesale_feed.h"

#include "utils/json_reader.h"

namespace pos {

BusinessAccount BusinessAccount::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "BusinessAccount");
    BusinessAccount a;
    a.id = r.text("id");
    a.customerId = r.text("customer_id");
    a.accountCode = r.text("account_code");
    a.legalName = r.text("legal_name");
    a.gstin = r.optText("gstin");
    a.billingStateCode = r.optText("billing_state_code");
    a.priceListId = r.optText("price_list_id");
    // An absent limit stays empty and so differs from a limit of 0, while absent credit days do
    // become 0.
    a.creditLimitMinor = r.optNumber("credit_limit_minor", kMaxAmountMinor);
    a.creditDays = r.optNumber("credit_days", kMaxCount).value_or(0);
    // Falls back to the member's own initializer, so the default status is written in one place.
    a.status = r.optText("status").value_or(a.status);
    a.holdReason = r.optText("hold_reason");
    a.customerName = r.optText("customer_name").value_or(QString());
    a.phone = r.optText("phone");
    return a;
}

PriceListInfo PriceListInfo::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "PriceListInfo");
    PriceListInfo p;
    p.id = r.text("id");
    p.name = r.text("name");
    p.pricesIncludeTax = r.optBoolean("prices_include_tax").value_or(false);
    return p;
}

ListPrice ListPrice::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "ListPrice");
    ListPrice p;
    p.priceListId = r.text("price_list_id");
    p.variantId = r.text("variant_id");
    p.minQty = r.number("min_qty", kMaxCount);
    p.priceMinor = r.number("price_minor", kMaxAmountMinor);
    return p;
}

WholesaleFeed WholesaleFeed::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "WholesaleFeed");
    WholesaleFeed f;
    f.enabled = r.optBoolean("enabled").value_or(false);
    f.version = r.optText("version");
    f.unchanged = r.optBoolean("unchanged").value_or(false);
    // The lists are read whatever "enabled" and "unchanged" say. A caller has to look at those
    // flags itself before it takes an empty list to mean that there are no accounts or prices.
    f.accounts = r.optObjects<BusinessAccount>("accounts", &BusinessAccount::fromJson);
    f.priceLists = r.optObjects<PriceListInfo>("price_lists", &PriceListInfo::fromJson);
    f.prices = r.optObjects<ListPrice>("prices", &ListPrice::fromJson);
    return f;
}

} // namespace pos
