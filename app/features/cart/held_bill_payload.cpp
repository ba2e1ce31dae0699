/*
 * Turns a cart into the label and JSON text of a held bill, and that JSON back into a cart. Of the
 * account only the id is written, so decode returns it beside the cart and the account has to be
 * attached separately.
 */
#include "features/cart/held_bill_payload.h"

#include "utils/fmt.h"
#include "utils/json_reader.h"

namespace pos {

QString HeldBillPayload::label(const CartState& cart, qint64 totalMinor)
{
    QString text;
    if (cart.account) {
        text = cart.account->row.legalName + QStringLiteral(": ");
    }
    if (!cart.items.isEmpty()) {
        text += cart.items.first().name;
    }
    if (cart.items.size() > 1) {
        // Counts lines, not units: a cart of three lines names the first and adds " +2 more".
        text += QStringLiteral(" +%1 more").arg(cart.items.size() - 1);
    }
    return text + QStringLiteral(" - ") + Fmt::minor(totalMinor);
}

QString HeldBillPayload::encode(const CartState& cart)
{
    Json items = Json::array();
    for (const CartItem& i : cart.items) {
        items.push_back(i.toJson());
    }
    Json j = Json::object();
    j["items"] = std::move(items);
    j["customer_name"] = toStd(cart.customerName);
    j["customer_phone"] = toStd(cart.customerPhone);
    j["notes"] = toStd(cart.notes);
    // Without an account the key is still written, as null, and decode then yields no accountId.
    j["account_id"] = cart.account ? Json(toStd(cart.account->row.id)) : Json();
    j["po_ref"] = toStd(cart.poRef);
    return toQt(j.dump());
}

HeldBillPayload HeldBillPayload::decode(const QString& payloadJson)
{
    const Json json = parseJson(payloadJson.toStdString(), "HeldBill");
    const detail::JsonReader r(json, "HeldBill");
    HeldBillPayload held;
    // Each line goes through CartItem::fromJson, so one damaged line fails the whole bill instead
    // of dropping out unnoticed.
    held.cart.items = r.objects<CartItem>("items", &CartItem::fromJson);
    held.cart.customerName = r.optText("customer_name").value_or(QString());
    held.cart.customerPhone = r.optText("customer_phone").value_or(QString());
    held.cart.notes = r.optText("notes").value_or(QString());
    held.cart.poRef = r.optText("po_ref").value_or(QString());
    held.accountId = r.optText("account_id");
    return held;
}

} // namespace pos
