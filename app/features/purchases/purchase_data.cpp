/*
 * Reads one purchases answer from the top down. PurchaseData::fromJson reads the orders first and
 * then passes the "stats" object to PurchaseStats::fromJson, which reads its groups through one
 * shared helper.
 */
#include "features/purchases/purchase_data.h"

#include "features/purchases/purchase_json.h"
#include "utils/json_reader.h"

namespace pos {

namespace {

// Both numbers are read against an upper limit, one for counts and one for money.
PurchaseGroup purchaseGroupOf(const detail::JsonReader& stats, const char* key)
{
    const detail::JsonReader r(stats.object(key), "PurchaseGroup");
    return PurchaseGroup{r.number("orders", kMaxCount), r.number("amount_minor", kMaxAmountMinor)};
}

} // namespace

PurchaseStats PurchaseStats::fromJson(const Json& object)
{
    const detail::JsonReader r(object, "PurchaseStats");
    PurchaseStats stats;
    stats.total = purchaseGroupOf(r, "total");
    stats.received = purchaseGroupOf(r, "received");
    stats.pendingDelivery = purchaseGroupOf(r, "pending_delivery");
    stats.pendingInvoice = purchaseGroupOf(r, "pending_invoice");
    return stats;
}

PurchaseData PurchaseData::fromJson(const Json& answer)
{
    const detail::JsonReader r(answer, "Purchases");
    PurchaseData data;
    // The lambda is needed because a function pointer would lose the default time zone of
    // purchaseFromJson.
    data.purchases = r.objects<Purchase>("purchases", [](const Json& row) { return purchaseFromJson(row); });
    data.stats = PurchaseStats::fromJson(r.object("stats"));
    return data;
}

} // namespace pos
