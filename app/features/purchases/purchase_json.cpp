/*
 * Turns one order object into a Purchase, strictly for ids, names, times and amounts but leniently
 * for the two status codes. Required keys go through JsonReader, whose failures end the whole
 * read. The codes are fetched by purchaseCodeOf instead, so a missing, mistyped or new code still
 * gives a usable order. The source object is kept whole in the result beside the parsed fields.
 */
#include "features/purchases/purchase_json.h"

#include "utils/json_reader.h"

#include <QLocale>

namespace pos {

namespace {

// Dates read the same whatever the PC's language.
QString purchaseDay(const QDate& day)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QStringLiteral("d MMM yyyy"));
}

// An absent code equals neither literal, so it ends as notBilled just as an unknown one does.
PaymentStatus purchasePaymentOf(const std::optional<QString>& code)
{
    if (code == QLatin1String("paid")) {
        return PaymentStatus::paid;
    }
    if (code == QLatin1String("pending")) {
        return PaymentStatus::pending;
    }
    return PaymentStatus::notBilled;
}

// Pending is the fallback for an absent or unknown code, so "pending" itself needs no branch.
StockReceipt purchaseStockOf(const std::optional<QString>& code)
{
    if (code == QLatin1String("received")) {
        return StockReceipt::received;
    }
    if (code == QLatin1String("partial")) {
        return StockReceipt::partial;
    }
    if (code == QLatin1String("draft")) {
        return StockReceipt::draft;
    }
    if (code == QLatin1String("cancelled")) {
        return StockReceipt::cancelled;
    }
    return StockReceipt::pending;
}

// A code of another type reads as an unknown code, not a failure: the
// status falls back as for one the till does not know.
std::optional<QString> purchaseCodeOf(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return toQt(it->get<std::string>());
}

// A missing name or SKU becomes empty text, while quantity and unit cost have to be there.
PurchaseItem purchaseItemFromJson(const Json& object)
{
    const detail::JsonReader r(object, "PurchaseItem");
    PurchaseItem item;
    item.name = r.optText("name").value_or(QString());
    item.sku = r.optText("sku").value_or(QString());
    item.quantity = r.number("quantity", kMaxCount);
    item.unitCostMinor = r.number("unit_cost_minor", kMaxAmountMinor);
    return item;
}

} // namespace

Purchase purchaseFromJson(const Json& object, const QTimeZone& zone)
{
    const detail::JsonReader r(object, "Purchase");
    Purchase p;
    p.id = r.text("id");
    p.poNumber = r.text("po_number");
    p.supplierName = r.text("supplier_name");
    const std::optional<QDateTime> ordered = detail::parseIsoTime(r.text("order_date"));
    // r.fail has to leave the function by throwing, because the time is dereferenced right after
    // this check.
    if (!ordered || !ordered->isValid()) {
        r.fail("order_date", "is not an ISO-8601 time");
    }
    // The move to the zone comes before the date is taken, as it can change the day:
    // 2025-03-09T20:00Z at +05:30 is 01:30 on the next day and shows as "10 Mar 2025".
    p.orderDate = purchaseDay(ordered->toTimeZone(zone).date());
    p.payment = purchasePaymentOf(purchaseCodeOf(object, "payment"));
    p.stock = purchaseStockOf(purchaseCodeOf(object, "stock"));
    p.listedTotalMinor = r.number("total_minor", kMaxAmountMinor);
    if (const std::optional<QString> expected = r.optText("expected_date")) {
        // A day as the supplier promised it: never moved to another zone.
        QDate day = QDate::fromString(*expected, Qt::ISODate);
        // If the plain parse gave no day, a full timestamp may still supply one. It has to be a
        // readable time as a whole, and then its first ten characters are the day:
        // "2025-04-01T23:00:00Z" means 1 Apr 2025 in every zone.
        if (!day.isValid() && expected->size() > 10 && detail::parseIsoTime(*expected)) {
            day = QDate::fromString(expected->left(10), Qt::ISODate);
        }
        if (!day.isValid()) {
            r.fail("expected_date", "is not an ISO-8601 date");
        }
        p.expectedDate = purchaseDay(day);
    }
    p.daysRemaining = r.optNumber("days_remaining", kMaxCount);
    p.invoiced = r.boolean("invoiced");
    p.items = r.optObjects<PurchaseItem>("items", &purchaseItemFromJson);
    p.json = object;
    return p;
}

} // namespace pos
