/*
 * Carries a booking into a database row and back, so that one made before a restart can be sent
 * again unchanged. keptRow() writes the request body as JSON text, puts the replacement sale of an
 * exchange in a second JSON text and the invoice sequence in a field of its own. fromKeptRow()
 * joins the three again and reports every JSON error as a RecordFormatException. The writer and
 * the reader of the sale share nothing but their key names, so a field has to be added to both.
 */
#include "features/returns/return_booking.h"

#include "core/db/tables/kept_returns.h"
#include "utils/record_format_exception.h"

namespace pos {

namespace {

Json keptOptionalText(const std::optional<QString>& text) { return text ? Json(toStd(*text)) : Json(); }

// A missing key and a null both read as no text, which is how keptOptionalText() writes an empty
// optional. A value of another type throws and makes the whole row unreadable.
std::optional<QString> keptTextOr(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    return toQt(it->get<std::string>());
}

// The replacement sale as the kept row holds it: everything recordBookedSale
// stores, so the sale recorded after a resend is the one first made.
Json keptSaleObject(const BookedSale& booked)
{
    const NewSale& s = booked.sale;
    Json items = Json::array();
    for (const NewSaleItem& i : s.items) {
        items.push_back(Json{{"variant_id", toStd(i.variantId)}, {"sku", toStd(i.sku)}, {"name", toStd(i.name)},
            {"quantity", i.quantity}, {"unit_price_minor", i.unitPriceMinor}, {"discount_minor", i.discountMinor},
            {"tax_rate_bps", i.taxRateBps}, {"tax_minor", i.taxMinor}, {"line_total_minor", i.lineTotalMinor}});
    }
    Json payments = Json::array();
    for (const NewPayment& p : s.payments) {
        payments.push_back(
            Json{{"method", toStd(p.method)}, {"amount_minor", p.amountMinor}, {"reference", keptOptionalText(p.reference)}});
    }
    // The server reference is left out, because it is known only once the backend has answered.
    // The time is kept as milliseconds since the epoch, so a resend carries the same instant but
    // not the original time zone.
    return Json{{"created_at_ms", booked.createdAt.toMSecsSinceEpoch()}, {"sale_id", toStd(booked.saleId)},
        {"invoice_number", toStd(booked.invoiceNumber)}, {"payload_json", toStd(booked.payloadJson)},
        {"cashier_id", toStd(s.cashierId)}, {"cashier_name", toStd(s.cashierName)}, {"prices_include_tax", s.pricesIncludeTax},
        {"items", items}, {"payments", payments}, {"subtotal_minor", s.subtotalMinor}, {"discount_minor", s.discountMinor},
        {"tax_minor", s.taxMinor}, {"total_minor", s.totalMinor}, {"customer_name", keptOptionalText(s.customerName)},
        {"customer_phone", keptOptionalText(s.customerPhone)}, {"notes", keptOptionalText(s.notes)}};
}

BookedSale keptSaleOf(const Json& j)
{
    BookedSale booked;
    booked.createdAt = QDateTime::fromMSecsSinceEpoch(j.at("created_at_ms").get<qint64>());
    booked.saleId = toQt(j.at("sale_id").get<std::string>());
    booked.invoiceNumber = toQt(j.at("invoice_number").get<std::string>());
    booked.payloadJson = toQt(j.at("payload_json").get<std::string>());
    NewSale& s = booked.sale;
    s.cashierId = toQt(j.at("cashier_id").get<std::string>());
    s.cashierName = toQt(j.at("cashier_name").get<std::string>());
    s.pricesIncludeTax = j.at("prices_include_tax").get<bool>();
    for (const Json& i : j.at("items")) {
        // The values are matched to the fields by position, so this order must follow the
        // declaration of NewSaleItem; two amounts swapped here would still compile. A missing key
        // throws from at().
        s.items.append(NewSaleItem{toQt(i.at("variant_id").get<std::string>()), toQt(i.at("sku").get<std::string>()),
            toQt(i.at("name").get<std::string>()), i.at("quantity").get<int>(), i.at("unit_price_minor").get<qint64>(),
            i.at("discount_minor").get<qint64>(), i.at("tax_rate_bps").get<int>(), i.at("tax_minor").get<qint64>(),
            i.at("line_total_minor").get<qint64>()});
    }
    for (const Json& p : j.at("payments")) {
        s.payments.append(
            NewPayment{toQt(p.at("method").get<std::string>()), p.at("amount_minor").get<qint64>(), keptTextOr(p, "reference")});
    }
    s.subtotalMinor = j.at("subtotal_minor").get<qint64>();
    s.discountMinor = j.at("discount_minor").get<qint64>();
    s.taxMinor = j.at("tax_minor").get<qint64>();
    s.totalMinor = j.at("total_minor").get<qint64>();
    s.customerName = keptTextOr(j, "customer_name");
    s.customerPhone = keptTextOr(j, "customer_phone");
    s.notes = keptTextOr(j, "notes");
    return booked;
}

} // namespace

QString ReturnBooking::eventId() const
{
    // A body without the id, or with one that is not text, gives an empty string instead of
    // throwing.
    const auto it = body.find("event_id");
    return it != body.end() && it->is_string() ? toQt(it->get<std::string>()) : QString();
}

KeptReturnRow ReturnBooking::keptRow(const QDateTime& createdAt) const
{
    KeptReturnRow row;
    row.eventId = eventId();
    row.createdAt = createdAt;
    row.bodyJson = toQt(body.dump());
    // Only the sequence is stored here; the invoice number itself travels inside the sale's JSON.
    if (reservation) {
        row.invoiceSequence = reservation->sequence;
    }
    if (sale) {
        row.saleJson = toQt(keptSaleObject(*sale).dump());
    }
    return row;
}

ReturnBooking ReturnBooking::fromKeptRow(const KeptReturnRow& row)
{
    ReturnBooking booking;
    try {
        booking.body = Json::parse(toStd(row.bodyJson));
        if (row.saleJson) {
            booking.sale = keptSaleOf(Json::parse(toStd(*row.saleJson)));
            // The reservation needs both halves, the number from the sale and the sequence from
            // the row, so a row without a sale comes back without one.
            if (row.invoiceSequence) {
                booking.reservation = InvoiceReservation{booking.sale->invoiceNumber, *row.invoiceSequence};
            }
        }
    } catch (const Json::exception& e) {
        throw RecordFormatException(std::string("kept return ") + toStd(row.eventId) + ": " + e.what());
    }
    // Text such as [] or 5 is valid JSON and passes the parser, so the shape of the body is
    // checked separately.
    if (!booking.body.is_object()) {
        throw RecordFormatException("kept return " + toStd(row.eventId) + ": the body is not an object");
    }
    return booking;
}

} // namespace pos
