/*
 * Turns a NewSale into the JSON text that is queued for the backend. An ordinary sale and the
 * replacement sale of an exchange share the helpers for items, payments and totals, and differ in
 * which keys they add and which payments they keep. Amounts are copied from the sale as they
 * stand; nothing is added up or recalculated here. Both text forms end in compact(), while
 * bookedSaleObject() returns the object itself so it can be placed inside a larger request.
 */
#include "models/sale_payload.h"

#include "utils/json.h"

namespace pos {

namespace {

Json optionalText(const std::optional<QString>& text) { return text ? Json(toStd(*text)) : Json(nullptr); }

// The discount is a separate argument because an ordinary sale passes the line's own value while
// an exchange passes 0.
Json itemJson(const NewSaleItem& item, qint64 discountMinor)
{
    Json j = Json::object();
    j["variant_id"] = toStd(item.variantId);
    j["sku"] = toStd(item.sku);
    j["quantity"] = item.quantity;
    j["unit_price_minor"] = item.unitPriceMinor;
    j["discount_minor"] = discountMinor;
    j["tax_rate_bps"] = item.taxRateBps;
    j["tax_minor"] = item.taxMinor;
    j["line_total_minor"] = item.lineTotalMinor;
    return j;
}

Json paymentJson(const NewPayment& payment)
{
    Json j = Json::object();
    j["method"] = toStd(payment.method);
    j["amount_minor"] = payment.amountMinor;
    j["reference"] = optionalText(payment.reference);
    return j;
}

Json totalsJson(const NewSale& sale)
{
    Json j = Json::object();
    j["subtotal_minor"] = sale.subtotalMinor;
    j["discount_minor"] = sale.discountMinor;
    j["tax_minor"] = sale.taxMinor;
    j["total_minor"] = sale.totalMinor;
    return j;
}

QString compact(const Json& j)
{
    // Replace rather than throw on text that is not valid UTF-8: a bill must
    // never fail to save over a character in a name.
    return QString::fromStdString(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

// Converts to UTC before formatting, because the Z is quoted literal text and does not shift the
// time: 10:00 at +05:30 becomes 04:30 with a Z.
QString SalePayload::utcTime(const QDateTime& when)
{
    // QDateTime holds milliseconds, so the microsecond digits never appear.
    return when.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QString SalePayload::forSale(const QString& eventId, const QString& invoiceNumber, const QString& terminalId,
    const QString& branchId, const QDateTime& createdAt, const NewSale& sale)
{
    Json j = Json::object();
    j["event_id"] = toStd(eventId);
    j["invoice_number"] = toStd(invoiceNumber);
    j["terminal_id"] = toStd(terminalId);
    j["branch_id"] = toStd(branchId);
    j["created_at"] = toStd(utcTime(createdAt));
    j["cashier_id"] = toStd(sale.cashierId);
    // The customer is null only when name and phone are both absent; with a phone alone the object
    // is still sent, its "name" null.
    if (!sale.customerName && !sale.customerPhone) {
        j["customer"] = nullptr;
    } else {
        Json customer = Json::object();
        customer["name"] = optionalText(sale.customerName);
        customer["phone"] = optionalText(sale.customerPhone);
        j["customer"] = customer;
    }
    // Account keys and the purchase order reference are left out entirely when absent, unlike
    // "notes", which is then sent as null.
    if (sale.account) {
        j["customer_account_id"] = toStd(sale.account->customerAccountId);
        if (sale.account->priceListId) {
            j["price_list_id"] = toStd(*sale.account->priceListId);
        }
    }
    if (sale.customerPoRef) {
        j["customer_po_ref"] = toStd(*sale.customerPoRef);
    }
    j["notes"] = optionalText(sale.notes);
    j["prices_include_tax"] = sale.pricesIncludeTax;
    Json items = Json::array();
    for (const NewSaleItem& item : sale.items) {
        items.push_back(itemJson(item, item.discountMinor));
    }
    j["items"] = items;
    j["totals"] = totalsJson(sale);
    Json payments = Json::array();
    for (const NewPayment& payment : sale.payments) {
        payments.push_back(paymentJson(payment));
    }
    j["payments"] = payments;
    return compact(j);
}

Json SalePayload::bookedSaleObject(
    const QString& eventId, const QString& invoiceNumber, const QDateTime& startedAt, const NewSale& sale)
{
    Json j = Json::object();
    j["event_id"] = toStd(eventId);
    j["invoice_number"] = toStd(invoiceNumber);
    j["created_at"] = toStd(utcTime(startedAt));
    j["prices_include_tax"] = sale.pricesIncludeTax;
    Json items = Json::array();
    for (const NewSaleItem& item : sale.items) {
        items.push_back(itemJson(item, 0));
    }
    j["items"] = items;
    j["totals"] = totalsJson(sale);
    Json payments = Json::array();
    // With 500 of "wallet" and 200 of cash only the cash entry is kept; if "wallet" paid for
    // everything, "payments" is still sent as an empty array.
    for (const NewPayment& payment : sale.payments) {
        // The return credit is settled by the return itself, not paid again.
        if (payment.method != QLatin1String("wallet")) {
            payments.push_back(paymentJson(payment));
        }
    }
    j["payments"] = payments;
    return j;
}

QString SalePayload::forBookedSale(
    const QString& eventId, const QString& invoiceNumber, const QDateTime& startedAt, const NewSale& sale)
{
    // The cashier is added to this copy only, so an object taken straight from bookedSaleObject()
    // has no "cashier_id".
    Json j = bookedSaleObject(eventId, invoiceNumber, startedAt, sale);
    j["cashier_id"] = toStd(sale.cashierId);
    return compact(j);
}

} // namespace pos
