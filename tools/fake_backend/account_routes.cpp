// Business customers' accounts: the list, one account with its credit and
// statement, new accounts, changes and payments received; the wholesale
// invoices and the receipts lists.
#include "fake_backend/fake_backend.h"
#include "fake_backend/office_books.h"

#include <algorithm>
#include <cstdio>

namespace fakebackend {

namespace {

// An absent key, a null and a value of another type all come back as an empty string, so callers
// can compare without checking types. The object must really be a JSON object, because value()
// throws on anything else.
std::string accountText(const Json& object, const char* key)
{
    const Json v = object.value(key, Json());
    return v.is_string() ? v.get<std::string>() : std::string();
}

// An empty search matches everything; otherwise one field containing the text is enough.
bool accountMatches(const Json& object, const std::string& q, std::initializer_list<const char*> keys)
{
    if (q.empty()) {
        return true;
    }
    for (const char* key : keys) {
        if (wire::containsFolded(accountText(object, key), q)) {
            return true;
        }
    }
    return false;
}

bool isPlainNumber(const Json& v) { return v.is_number_integer() || v.is_number_unsigned(); }

// The body's checks the server makes; empty when they pass.
std::optional<std::string> accountBodyProblem(const Json& body)
{
    // This comes first because value() throws on arrays, strings and numbers.
    if (!body.is_object()) {
        return "The request must be a JSON object.";
    }
    const Json limit = body.value("credit_limit_minor", Json());
    // A limit may be absent or null, but when given it must be a whole number of at least 0.
    if (!limit.is_null() && (!isPlainNumber(limit) || limit.get<long long>() < 0)) {
        return "The credit limit must be an amount in paise.";
    }
    // Unlike the limit, credit days are required: an absent or null value is not a number and is
    // refused, also when an account is changed. Both 0 and 365 are accepted.
    const Json days = body.value("credit_days", Json());
    if (!isPlainNumber(days) || days.get<long long>() < 0 || days.get<long long>() > 365) {
        return "Credit days must be 0 to 365.";
    }
    return std::nullopt;
}

} // namespace

// Answers the request if it belongs to these routes and returns nullopt otherwise, so the caller
// can tell "not mine" from an error reply. The path needs at least two segments, since the second
// is read before any length check.
std::optional<FakeBackend::Reply> FakeBackend::accountRoutes(const LoggedRequest& request)
{
    const Segments& s = request.segments;
    const std::string& m = request.method;
    const std::size_t n = s.size();
    const std::string& what = s[1];
    const std::string q = request.queryValue("q").value_or("");

    if (what == "wholesale" && n == 3 && s[2] == "invoices" && m == "GET") {
        const std::string status = request.queryValue("status").value_or("");
        Json rows = Json::array();
        for (const Json& i : wholesaleInvoiceRows(m_state, Clock::now())) {
            if ((status.empty() || accountText(i, "payment_state") == status)
                && accountMatches(i, q, {"invoice_number", "order_number", "legal_name", "account_code", "customer_po_ref"})) {
                rows.push_back(i);
            }
        }
        return Reply{200, rows};
    }
    if (what == "customer-receipts" && n == 2 && m == "GET") {
        Json rows = Json::array();
        // Receipts are appended as they arrive, so walking backwards lists the newest first.
        for (auto it = m_state.accountReceipts.rbegin(); it != m_state.accountReceipts.rend(); ++it) {
            if (accountMatches(*it, q, {"receipt_number", "legal_name", "account_code", "reference"})) {
                // The internal account id is removed from a copy; the stored receipt keeps it.
                Json row = *it;
                row.erase("customer_account_id");
                rows.push_back(row);
            }
        }
        return Reply{200, rows};
    }
    // The credit route under an account is declined here even though its prefix matches.
    if (what != "customer-accounts" || (n == 4 && s[3] == "credit")) {
        return std::nullopt;
    }

    // This is a reference into the shared state, created as an empty array on first use, so
    // additions and changes below write straight through.
    Json& accounts = m_state.wholesale["accounts"];
    if (!accounts.is_array()) {
        accounts = Json::array();
    }
    // Gives null for an account without a price list or with an id that is not found. The check
    // for an empty id keeps it from matching a list that has no id either.
    const auto priceListName = [this](const Json& account) -> Json {
        const std::string id = accountText(account, "price_list_id");
        for (const Json& pl : m_state.wholesale.value("price_lists", Json::array())) {
            if (!id.empty() && accountText(pl, "id") == id) {
                return pl.value("name", Json());
            }
        }
        return Json();
    };
    // The pointer leads into the array itself, so a change can edit the account in place.
    // Appending to the array may move its elements and would leave the pointer dangling.
    const auto find = [&accounts](const std::string& id) -> Json* {
        for (Json& a : accounts) {
            if (accountText(a, "id") == id) {
                return &a;
            }
        }
        return nullptr;
    };
    const auto listRow = [&](const Json& a) {
        return Json{{"id", a.value("id", Json())}, {"legal_name", a.value("legal_name", Json())},
            {"account_code", a.value("account_code", Json())}, {"gstin", a.value("gstin", Json())},
            {"price_list_name", priceListName(a)}, {"credit_limit_minor", a.value("credit_limit_minor", Json())},
            {"credit_days", a.value("credit_days", 0)}, {"status", a.value("status", "active")}};
    };
    // Extends the list row, so the list and the single account agree on their common fields, and
    // adds credit and statement worked out at the time of the call.
    const auto detail = [&](const Json& a) {
        Json out = listRow(a);
        const std::string id = accountText(a, "id");
        out["customer_name"] = a.value("customer_name", Json());
        out["phone"] = a.value("phone", Json());
        out["billing_state"] = a.value("billing_state", Json());
        out["price_list_id"] = a.value("price_list_id", Json());
        out["hold_reason"] = a.value("hold_reason", Json());
        out["credit"] = accountCredit(id).body;
        // Entries scripted by a test, then the account's own.
        const auto st = m_state.accountStatements.find(id);
        // The scripted entries are copied, so appending the computed ones does not make the stored
        // list grow with every read.
        Json entries = st == m_state.accountStatements.end() ? Json::array() : Json(st->second);
        for (const Json& e : accountStatement(m_state, id)) {
            entries.push_back(e);
        }
        out["statement"] = Json{{"entries", entries}};
        return out;
    };
    const std::optional<std::string> key = request.header("idempotency-key");

    if (m == "GET" && n == 2) {
        const std::string status = request.queryValue("status").value_or("");
        Json rows = Json::array();
        for (const Json& a : accounts) {
            if ((status.empty() || accountText(a, "status") == status)
                && accountMatches(a, q, {"legal_name", "account_code", "gstin", "phone", "customer_name"})) {
                rows.push_back(listRow(a));
            }
        }
        return Reply{200, rows};
    }
    if (m == "GET" && n == 3) {
        const Json* a = find(s[2]);
        return a ? Reply{200, detail(*a)} : notFound("The business customer");
    }
    if (m == "POST" && n == 2) {
        const Json body = request.json();
        // Method and path are part of the stored key, so the same idempotency key sent to another
        // route does not bring back this answer.
        const std::string keyed = key ? "POST " + request.path + " " + *key : std::string();
        if (key) {
            // A repeat is answered before the body is checked: it gets the first answer and
            // creates no second account, even if the body differs. Refused requests are not
            // stored, so a corrected retry with the same key goes through.
            if (const auto it = m_state.keyedAnswers.find(keyed); it != m_state.keyedAnswers.end()) {
                return Reply{200, it->second};
            }
        }
        if (const std::optional<std::string> problem = accountBodyProblem(body)) {
            return Reply{422, wire::errorBody(*problem, "invalid")};
        }
        const Json customer = body.value("customer", Json());
        if (!customer.is_object() || accountText(customer, "name").empty()) {
            return Reply{422, wire::errorBody("Enter the customer's name.", "invalid")};
        }
        char code[16];
        // Numbering follows the count: with three accounts present the next is BA-0004. Removing
        // accounts would make codes repeat.
        std::snprintf(code, sizeof code, "BA-%04zu", accounts.size() + 1);
        Json a = {{"id", "acc_" + wire::randomHex(6)}, {"customer_id", "cus_" + wire::randomHex(6)}, {"account_code", code},
            {"legal_name", body.value("legal_name", Json())}, {"gstin", body.value("gstin", Json())},
            {"billing_state", body.value("billing_state", Json())}, {"price_list_id", body.value("price_list_id", Json())},
            {"credit_limit_minor", body.value("credit_limit_minor", Json())}, {"credit_days", body.value("credit_days", 0)},
            {"status", "active"}, {"hold_reason", nullptr}, {"customer_name", customer.value("name", Json())},
            {"phone", customer.value("phone", Json())}};
        // A request without a legal name uses the customer's name, so lists and searches have
        // something to show.
        if (a["legal_name"].is_null()) {
            a["legal_name"] = a["customer_name"];
        }
        // The account is stored before detail runs, because the credit is looked up by id alone.
        accounts.push_back(a);
        const Json answer = detail(a);
        if (key) {
            m_state.keyedAnswers[keyed] = answer;
        }
        return Reply{200, answer};
    }
    if (m == "PATCH" && n == 3) {
        Json* a = find(s[2]);
        if (!a) {
            return notFound("The business customer");
        }
        const Json body = request.json();
        if (const std::optional<std::string> problem = accountBodyProblem(body)) {
            return Reply{422, wire::errorBody(*problem, "invalid")};
        }
        const std::string status = accountText(body, "status");
        // A status of the wrong type reads as an empty string and is refused, while a body without
        // the key leaves the status alone.
        if (body.contains("status") && status != "active" && status != "on_hold" && status != "inactive") {
            return Reply{422, wire::errorBody("Unknown status.", "invalid")};
        }
        // Only these fields can be changed; others in the body are ignored. A key sent as null
        // overwrites the old value, while an absent key keeps it.
        for (const char* k :
            {"legal_name", "gstin", "billing_state", "price_list_id", "credit_limit_minor", "credit_days", "status"}) {
            if (body.contains(k)) {
                (*a)[k] = body[k];
            }
        }
        return Reply{200, detail(*a)};
    }
    if (m == "POST" && n == 4 && s[3] == "receipts") {
        const Json* a = find(s[2]);
        if (!a) {
            return notFound("The business customer");
        }
        const Json body = request.json();
        const std::string keyed = key ? "POST " + request.path + " " + *key : std::string();
        if (key) {
            if (const auto it = m_state.keyedAnswers.find(keyed); it != m_state.keyedAnswers.end()) {
                return Reply{200, it->second};
            }
        }
        // No earlier check covers the shape of this body, so a non-object becomes null here and is
        // refused as a bad amount. Past this point the body is known to be an object.
        const Json amount = body.is_object() ? body.value("amount_minor", Json()) : Json();
        if (!isPlainNumber(amount) || amount.get<long long>() < 1) {
            return Reply{422, wire::errorBody("Enter the amount.", "invalid")};
        }
        const std::string method = accountText(body, "method");
        if (method != "cash" && method != "upi" && method != "card" && method != "bank_transfer" && method != "cheque") {
            return Reply{422, wire::errorBody("Unknown payment method.", "invalid")};
        }
        const std::string id = accountText(*a, "id");
        // The debt is read before the receipt is stored, so this payment cannot already be counted
        // in it.
        const long long owedBefore = accountCredit(id).body.value("outstanding_minor", 0LL);
        const long long paid = amount.get<long long>();
        char number[16];
        std::snprintf(number, sizeof number, "RCP-%04zu", m_state.accountReceipts.size() + 1);
        const auto now = Clock::now();
        // The advance is what the payment exceeds the debt by: 8000 paid against 5000 owed leaves
        // 3000. A negative balance counts as no debt, so the whole 8000 is an advance, and a part
        // payment gives 0.
        Json receipt = {{"id", "rcp_" + wire::randomHex(6)}, {"receipt_number", number}, {"customer_account_id", id},
            {"legal_name", a->value("legal_name", Json())}, {"account_code", a->value("account_code", Json())},
            {"received_on", wire::isoDay(now)}, {"received_at", wire::isoUtc(now)}, {"method", method},
            {"reference", body.value("reference", Json())}, {"amount_minor", paid},
            {"advance_minor", std::max(0LL, paid - std::max(0LL, owedBefore))}};
        m_state.accountReceipts.push_back(receipt);
        // The stored receipt keeps the account id that ties it to its customer; the answer, and
        // the copy kept for repeats, leave it out.
        Json answer = receipt;
        answer.erase("customer_account_id");
        if (key) {
            m_state.keyedAnswers[keyed] = answer;
        }
        return Reply{200, answer};
    }
    return std::nullopt;
}

} // namespace fakebackend
