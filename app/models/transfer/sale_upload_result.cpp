/*
 * Reads the backend's verdict on one uploaded sale: whether it was accepted, the error message,
 * the remarks and the order number.
 */
#include "models/transfer/sale_upload_result.h"

#include "utils/json_reader.h"

namespace pos {

SaleFlag SaleFlag::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "SaleFlag");
    // A remark needs its code, while the message may be absent.
    return {r.text("code"), r.optText("message")};
}

SaleUploadResult SaleUploadResult::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "SaleUploadResult");
    SaleUploadResult s;
    s.eventId = r.optText("event_id");
    // Anything but the exact text "accepted" is a refusal, whatever its type.
    const auto status = json.find("status");
    // The type test has to come before get(), which throws on a value that is not a string. A
    // missing status, the number 1 and "Accepted" all count as refused.
    s.accepted = status != json.end() && status->is_string() && status->get<std::string>() == "accepted";
    // Without an error object the message stays unset, even for a refused sale.
    if (const Json* error = r.optObject("error")) {
        s.message = detail::JsonReader(*error, "SaleUploadResult.error").optText("message");
    }
    s.flags = r.optObjects<SaleFlag>("flags", &SaleFlag::fromJson);
    s.orderNumber = r.optText("order_number");
    r.optBoolean("duplicate"); // checked, not kept
    return s;
}

} // namespace pos
