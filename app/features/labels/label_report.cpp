/*
 * Builds a report of printed labels and converts it to and from its stored form and to the body
 * that is posted. The key made with the report goes into the stored entry and comes back from it,
 * so a resend after a restart carries the same one. The posted body holds neither the key nor the
 * request id; the sender puts them in the request itself.
 */
#include "features/labels/label_report.h"

#include "core/api/change_key.h"
#include "utils/json_reader.h"

namespace pos {

namespace {

constexpr auto kKeyMember = "idempotency_key";

} // namespace

LabelReport LabelReport::make(QString requestId, QString cashierId, QList<QPair<QString, int>> printed)
{
    return LabelReport{std::move(requestId), std::move(cashierId), std::move(printed), newChangeKey()};
}

Json LabelReport::toJson() const
{
    Json counts = Json::object();
    for (const auto& [variantId, quantity] : printed) {
        counts[toStd(variantId)] = quantity;
    }
    Json out = Json::object();
    out["request_id"] = toStd(requestId);
    out["cashier_id"] = toStd(cashierId);
    out["printed"] = std::move(counts);
    out[kKeyMember] = toStd(key);
    return out;
}

LabelReport LabelReport::fromJson(const Json& entry)
{
    const detail::JsonReader r(entry, "label report");
    LabelReport report;
    report.requestId = r.text("request_id");
    report.cashierId = r.text("cashier_id");
    const Json& counts = r.object("printed");
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        // Checked before the read, because get would silently cut a count such as 2.5 down to 2.
        if (!it.value().is_number_integer()) {
            r.fail("printed", "holds a count that is not an integer");
        }
        const qint64 n = it.value().get<qint64>();
        // Compared while still 64 bits wide, so the narrowing to int below cannot change the
        // value.
        if (n < -kMaxCount || n > kMaxCount) {
            r.fail("printed", "holds a count out of range");
        }
        report.printed.append({toQt(it.key()), int(n)});
    }
    report.key = r.optText(kKeyMember).value_or(QString());
    // A missing key and an empty one are treated alike.
    if (report.key.isEmpty()) {
        report.key = newChangeKey();
    }
    return report;
}

Json LabelReport::body() const
{
    Json lines = Json::array();
    for (const auto& [variantId, quantity] : printed) {
        lines.push_back(Json{{"variant_id", toStd(variantId)}, {"quantity", quantity}});
    }
    Json out = Json::object();
    out["cashier_id"] = toStd(cashierId);
    out["lines"] = std::move(lines);
    return out;
}

} // namespace pos
