/*
 * Builds a sales-history order from JSON, reading the header fields first and then handing each
 * item and payment to its own type's fromJson. The figures are taken as sent; nothing here checks
 * that subtotal, discount and tax add up to the total.
 */
#include "models/order_detail.h"

#include "utils/json_reader.h"

namespace pos {

OrderDetail OrderDetail::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "OrderDetail");
    OrderDetail out;
    out.number = r.text("number");
    out.channel = r.text("channel");
    out.status = r.text("status");
    out.paymentStatus = r.text("payment_status");
    out.placedAt = r.time("placed_at").toLocalTime();
    // An order without a customer object leaves both name and phone unset. The nested reader gets
    // its own context name, separate from that of the order.
    if (const Json* customer = r.optObject("customer")) {
        const detail::JsonReader c(*customer, "OrderDetail.customer");
        out.customerName = c.optText("name");
        out.customerPhone = c.optText("phone");
    }
    out.notes = r.optText("notes");
    out.subtotalMinor = r.integer("subtotal_minor", kMaxAmountMinor);
    out.discountMinor = r.integer("discount_minor", kMaxAmountMinor);
    out.taxMinor = r.integer("tax_minor", kMaxAmountMinor);
    out.totalMinor = r.integer("total_minor", kMaxAmountMinor);
    out.paidMinor = r.integer("paid_minor", kMaxAmountMinor);
    out.refundedMinor = r.integer("refunded_minor", kMaxAmountMinor);
    // The JSON key is "items" although the member is called lines.
    out.lines = r.objects<OrderLine>("items", &OrderLine::fromJson);
    out.payments = r.objects<OrderPayment>("payments", &OrderPayment::fromJson);
    return out;
}

} // namespace pos
