/*
 * Moves a branch's address and receipt texts between JSON and a stored string, and joins the
 * address into one line. Reading from a string ends in the same fromJson() as reading from an
 * object, and writing to a string goes through toJson(), so the key names in those two must agree.
 * Absent fields stay absent on the way in and are written as null on the way out.
 */
#include "models/transfer/branch_details.h"

#include "utils/json_reader.h"

#include <QStringList>

namespace pos {

namespace {

// Keeps the difference between an absent text, written as null, and an empty one, written as "".
Json textOrNull(const std::optional<QString>& value) { return value ? Json(toStd(*value)) : Json(nullptr); }

// Skips empty texts as well as absent ones, so that no stray separator appears in the joined
// address.
void addPresent(QStringList& parts, const std::optional<QString>& value)
{
    if (value && !value->isEmpty()) {
        parts.append(*value);
    }
}

} // namespace

BranchDetails BranchDetails::fromJson(const Json& json)
{
    // Must come before the reader is made, since null stands for a branch without details and not
    // for a malformed record.
    if (json.is_null()) {
        return {};
    }
    const detail::JsonReader r(json, "BranchDetails");
    BranchDetails b;
    b.addressLine = r.optText("address_line");
    b.addressLine2 = r.optText("address_line2");
    b.city = r.optText("city");
    b.state = r.optText("state");
    b.pincode = r.optText("pincode");
    b.phone = r.optText("phone");
    b.email = r.optText("email");
    b.gstin = r.optText("gstin");
    b.receiptHeader = r.optText("receipt_header");
    b.receiptFooter = r.optText("receipt_footer");
    return b;
}

BranchDetails BranchDetails::fromJsonString(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    const Json json = parseJson(toStd(text), "BranchDetails");
    // Covers both text that does not parse and valid JSON of another kind. The stored text "null"
    // is refused here too, although fromJson() takes a null value.
    if (json.is_discarded() || !json.is_object()) {
        throw RecordFormatException("BranchDetails: the stored text is not a JSON object");
    }
    return fromJson(json);
}

// Each of the ten keys is written even when its field is absent, so the stored object has the same
// shape for every branch.
Json BranchDetails::toJson() const
{
    Json j = Json::object();
    j["address_line"] = textOrNull(addressLine);
    j["address_line2"] = textOrNull(addressLine2);
    j["city"] = textOrNull(city);
    j["state"] = textOrNull(state);
    j["pincode"] = textOrNull(pincode);
    j["phone"] = textOrNull(phone);
    j["email"] = textOrNull(email);
    j["gstin"] = textOrNull(gstin);
    j["receipt_header"] = textOrNull(receiptHeader);
    j["receipt_footer"] = textOrNull(receiptFooter);
    return j;
}

QString BranchDetails::toJsonString() const { return toQt(toJson().dump()); }

// State and pincode form one part joined by a space, the rest is joined by commas. With "12 Hill
// Road", no second line, "Pune", "Maharashtra" and "411001" the result is "12 Hill Road, Pune,
// Maharashtra 411001".
QString BranchDetails::oneLineAddress() const
{
    QStringList stateLine;
    addPresent(stateLine, state);
    addPresent(stateLine, pincode);
    QStringList parts;
    addPresent(parts, addressLine);
    addPresent(parts, addressLine2);
    addPresent(parts, city);
    // With neither state nor pincode the join would add an empty part and leave a trailing comma.
    if (!stateLine.isEmpty()) {
        parts.append(stateLine.join(QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace pos
