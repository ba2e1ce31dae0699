// The label requests a branch's tills print, and the printed-label reports
// that raise their printed quantities.
#include "fake_backend/fake_backend.h"

#include <algorithm>

namespace fakebackend {

// Picks the action by method and number of path segments: a GET with two lists the requests, and a
// POST with four has the request id third and the action fourth. Other combinations are answered
// as not found.
FakeBackend::Reply FakeBackend::labelRequests(const LoggedRequest& request)
{
    const auto& s = request.segments;
    if (request.method == "GET" && s.size() == 2) {
        Json answer = Json::object();
        // Without a barcode the key is left out of the answer, not sent as null.
        if (!m_state.makerBarcode.is_null()) {
            answer["maker_barcode"] = m_state.makerBarcode;
        }
        answer["requests"] = m_state.labelRequests;
        return {200, answer};
    }
    if (request.method == "POST" && s.size() == 4 && s[3] == "dismiss") {
        return dismissLabelRequest(request);
    }
    if (request.method != "POST" || s.size() != 4 || s[3] != "printed") {
        return notFound("The page");
    }
    auto found = std::find_if(m_state.labelRequests.begin(), m_state.labelRequests.end(),
        [&](const Json& r) { return r.value("id", std::string()) == s[2]; });
    if (found == m_state.labelRequests.end()) {
        return notFound("The label request");
    }
    const Json body = request.json();
    // Checked before the idempotency key is noted, so a report refused here has not used up its
    // key and can be corrected and sent again under it.
    if (!body.is_object() || !body.contains("cashier_id") || !body["cashier_id"].is_string() || !body.contains("lines")
        || !body["lines"].is_array()) {
        return {422, wire::errorBody("The report needs a cashier and its lines.", "invalid")};
    }
    // A report sent again after a lost answer counts once.
    const std::string key = request.header("idempotency-key").value_or("");
    // A report without the header is counted each time it arrives. The keys form one list across
    // all label requests, so a key used for one request also counts as seen for another.
    if (!key.empty()) {
        auto& seen = m_state.labelReportKeys;
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            return {200, Json{{"id", s[2]}, {"replayed", true}}};
        }
        seen.push_back(key);
    }
    Json& lines = (*found)["lines"];
    for (const Json& printed : body["lines"]) {
        // An entry that cannot be read is skipped and the rest still count; the answer stays 200.
        if (!printed.is_object() || !printed.contains("variant_id") || !printed.contains("quantity")
            || !printed["quantity"].is_number_integer()) {
            continue;
        }
        for (Json& line : lines) {
            // Reports add up: a line at 3 that gets a report of 2 becomes 5, and a line not
            // printed before starts from 0.
            if (line.value("variant_id", std::string()) == printed["variant_id"]) {
                line["printed_quantity"] = line.value("printed_quantity", 0LL) + printed["quantity"].get<long long>();
            }
        }
    }
    (*found)["part_printed"] = true;
    return {200, Json{{"id", s[2]}}};
}

// A dismissed request leaves the list of every till of the branch.
FakeBackend::Reply FakeBackend::dismissLabelRequest(const LoggedRequest& request)
{
    // Reading the third segment relies on labelRequests having checked that there are four.
    const std::string id = request.segments[2];
    auto found = std::find_if(m_state.labelRequests.begin(), m_state.labelRequests.end(),
        [&](const Json& r) { return r.value("id", std::string()) == id; });
    if (found == m_state.labelRequests.end()) {
        return notFound("The label request");
    }
    const Json body = request.json();
    if (!body.is_object() || !body.contains("cashier_id") || !body["cashier_id"].is_string()) {
        return {422, wire::errorBody("Dismissing needs the cashier.", "invalid")};
    }
    // Removed only after the body has passed its check. A second dismissal of the same id finds
    // nothing and is answered as not found.
    m_state.labelRequests.erase(found);
    return {200, Json{{"id", id}, {"dismissed", true}}};
}

} // namespace fakebackend
