/*
 * Reads a counter return or exchange from the server's JSON and words how it was settled. One
 * reader checks the top-level fields, while the returned lines, refunds and exchange lines are
 * each parsed by their own type. The labels are worked out on demand from the stored kind, status
 * and refund mode, so they follow those fields if they change.
 */
#include "models/till_return.h"

#include "models/return_labels.h"
#include "utils/json_reader.h"

namespace pos {

TillReturn TillReturn::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "TillReturn");
    TillReturn out;
    out.id = r.text("id");
    out.returnNumber = r.text("return_number");
    out.kind = r.text("kind");
    out.status = r.text("status");
    out.reasonCode = r.text("reason_code");
    out.reasonNote = r.optText("reason_note");
    out.refundMode = r.optText("refund_mode");
    // The amounts are in minor units, and one that is not sent counts as 0. A missing refund
    // therefore reads the same as no refund in modeLabel().
    out.itemsValueMinor = r.optNumber("items_value_minor", kMaxAmountMinor).value_or(0);
    out.refundMinor = r.optNumber("refund_minor", kMaxAmountMinor).value_or(0);
    out.differenceMinor = r.optNumber("difference_minor", kMaxAmountMinor).value_or(0);
    // Both times are turned into local time here, so code that shows them must not convert them
    // again.
    out.createdAt = r.time("created_at").toLocalTime();
    // The order number is asked for only in the else branch, so it is required just when there is
    // no bill number.
    if (const auto bill = r.optText("bill_number")) {
        out.billNumber = *bill;
    } else {
        out.billNumber = r.text("order_number");
    }
    out.orderChannel = r.optText("order_channel").value_or(QStringLiteral("pos"));
    out.orderPlacedAt = r.time("order_placed_at").toLocalTime();
    out.orderTotalMinor = r.optNumber("order_total_minor", kMaxAmountMinor).value_or(0);
    out.customerName = r.optText("customer_name").value_or(QStringLiteral("Walk-in Customer"));
    out.customerPhone = r.optText("customer_phone");
    out.quantity = r.optNumber("quantity", kMaxCount).value_or(0);
    out.firstItemName = r.optText("first_item_name").value_or(QString());
    out.lineCount = r.optNumber("line_count", kMaxCount).value_or(0);
    out.exchangeOrderNumber = r.optText("exchange_order_number");
    out.creditNoteNumber = r.optText("credit_note_number");
    out.createdByName = r.optText("created_by_name");
    out.items = r.optObjects<ReturnedLine>("items", &ReturnedLine::fromJson);
    out.refunds = r.optObjects<RefundLine>("refunds", &RefundLine::fromJson);
    out.exchangeItems = r.optObjects<ExchangeLine>("exchange_items", &ExchangeLine::fromJson);
    (void)r.text("source");
    (void)r.optNumber("exchange_total_minor");
    return out;
}

// Only a completed exchange gets the "Exchange" wording; one in any other status falls through to
// the plain refund mode. With refundMinor 0 the text is "Exchange", with 5000 it is "Exchange + "
// and the label of the refund mode.
QString TillReturn::modeLabel() const
{
    if (kind == QLatin1String("exchange") && status == QLatin1String("completed")) {
        return refundMinor < 1 ? QStringLiteral("Exchange") : QStringLiteral("Exchange + ") + refundModeLabel(refundMode);
    }
    return refundModeLabel(refundMode);
}

// The kind goes along with the status, so a return and an exchange in the same status can look
// different.
StatusLook TillReturn::look() const { return returnStatusLook(status, kind); }

} // namespace pos
