/*
 * Reads an order's head, used both for list rows and for the full order. Texts about the customer
 * are looked up in the order first and in its nested account second, through one shared lambda.
 */
#include "features/sales_orders/sales_order_row.h"

#include "utils/json_reader.h"

namespace pos {

// True for these two codes alone; a quotation, a draft, a finished order or an unknown code gives
// false.
bool SalesOrderRow::open() const
{
    return status == QLatin1String("CONFIRMED") || status == QLatin1String("PARTIALLY_DISPATCHED");
}

SalesOrderRow SalesOrderRow::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "SalesOrderRow");
    static const Json noAccount = Json::object();
    const Json* accountJson = r.optObject("account");
    const detail::JsonReader account(accountJson ? *accountJson : noAccount, "SalesOrderRow.account");
    // The account's value stands in only for a key the order itself leaves out.
    const auto fromEither = [&](const char* key) {
        std::optional<QString> own = r.optText(key);
        return own ? own : account.optText(key);
    };

    SalesOrderRow row;
    row.id = r.text("id");
    // A quotation with only quote_number "Q3" shows "Q3"; once so_number "S7" is there too, "S7"
    // wins.
    std::optional<QString> number = r.optText("so_number");
    if (!number) {
        number = r.optText("quote_number");
    }
    row.number = number.value_or(QStringLiteral("Draft"));
    row.status = r.text("status");
    row.legalName = fromEither("legal_name").value_or(QString());
    row.accountCode = fromEither("account_code").value_or(QString());
    // Stays optional, unlike the name and code above, so a customer without one can be told from
    // an empty text.
    row.gstin = fromEither("gstin");
    row.customerPoRef = r.optText("customer_po_ref");
    row.totalMinor = r.number("total_minor", kMaxAmountMinor);
    row.units = r.optNumber("units", kMaxCount).value_or(0);
    row.dispatchedUnits = r.optNumber("dispatched_units", kMaxCount).value_or(0);
    return row;
}

} // namespace pos
