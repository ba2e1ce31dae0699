// Business customers' sales orders: the list by tab and search, one order,
// and a handover that invoices part of it.
#include "fake_backend/fake_backend.h"
#include "fake_backend/office_books.h"

#include <algorithm>
#include <cstdio>

namespace fakebackend {

namespace {

// A missing key, a null or a number all read as empty text. The value passed in must be an object,
// because value() throws on any other kind of JSON, so request bodies need their is_object() check
// first.
std::string salesOrderText(const Json& order, const char* key)
{
    const Json v = order.value(key, Json());
    return v.is_string() ? v.get<std::string>() : std::string();
}

// The same for numbers, with 0 for anything that is not one. Callers cannot tell a missing number
// from a real 0.
long long salesOrderNumberOf(const Json& object, const char* key)
{
    const Json v = object.value(key, Json());
    return v.is_number() ? v.get<long long>() : 0;
}

// Which statuses each tab of the till shows.
bool inSalesOrderTab(const std::string& tab, const std::string& status)
{
    // The three named tabs do not overlap. Any other tab name, "all" among them, falls through to
    // the last line and shows every status, and a status that none of the three lists appears only
    // there.
    if (tab == "open") {
        return status == "CONFIRMED" || status == "PARTIALLY_DISPATCHED";
    }
    if (tab == "quotes") {
        return status == "QUOTATION" || status == "DRAFT";
    }
    if (tab == "done") {
        return status == "DISPATCHED" || status == "CLOSED" || status == "CANCELLED";
    }
    return true;
}

bool matchesSalesOrder(const Json& order, const std::string& q)
{
    if (q.empty()) {
        return true;
    }
    // The customer's name and code can sit on the order itself or inside "account": the demo order
    // so_003 has them flat, so_001 and so_002 nested. Both places are searched, and one field
    // containing the text is enough.
    const Json account = order.value("account", Json::object());
    for (const std::string& text : {salesOrderText(order, "so_number"), salesOrderText(order, "quote_number"),
             salesOrderText(order, "legal_name"), salesOrderText(order, "account_code"), salesOrderText(account, "legal_name"),
             salesOrderText(account, "account_code"), salesOrderText(order, "customer_po_ref")}) {
        if (wire::containsFolded(text, q)) {
            return true;
        }
    }
    return false;
}

// The share of a line's discount that `now` pieces get after `before`.
long long salesOrderDiscountPart(long long discount, long long ordered, long long before, long long now)
{
    // Subtracts two running shares, each rounded down, so the parts of several handovers add up to
    // the full discount. A discount of 100 on 3 pieces handed over one at a time gives 33, 33 and
    // 34. `ordered` must not be 0.
    return discount * (before + now) / ordered - discount * before / ordered;
}

// A moment after `previous`, so every change gives a new "updated_at".
std::string salesOrderStamp(const std::string& previous)
{
    // dispatchSalesOrder compares this text to see whether an order changed, so two changes must
    // not get the same moment. If the clock has not passed the previous stamp, as can happen with
    // a stamp that lies ahead of it, the new one is set just after that. An empty or unreadable
    // previous stamp gives the current time.
    Clock::time_point at = Clock::now();
    if (const auto before = wire::parseIso(previous); before && at <= *before) {
        at = *before + std::chrono::milliseconds(1);
    }
    return wire::isoUtc(at);
}

} // namespace

FakeBackend::Reply FakeBackend::salesOrders(const LoggedRequest& request)
{
    const std::string tab = request.queryValue("status").value_or("all");
    const std::string q = request.queryValue("q").value_or("");
    Json rows = Json::array();
    Json counts = {{"open", 0}, {"quotes", 0}, {"done", 0}, {"all", 0}};
    for (const Json& order : m_state.salesOrders) {
        // The search narrows the counts as well as the rows; the chosen tab narrows only the rows.
        // So the till can show how many matches wait in the other tabs.
        if (!matchesSalesOrder(order, q)) {
            continue;
        }
        const std::string status = salesOrderText(order, "status");
        // The keys of `counts` are used as tab names here, so a new key also needs its own case in
        // inSalesOrderTab, or it would count every order.
        for (auto it = counts.begin(); it != counts.end(); ++it) {
            if (inSalesOrderTab(it.key(), status)) {
                it.value() = it.value().get<long long>() + 1;
            }
        }
        if (inSalesOrderTab(tab, status)) {
            // Works on a copy, so the stored order keeps its lines and dispatches for
            // salesOrderDetail. Erasing a key that an order lacks does nothing.
            Json row = order;
            for (const char* key : {"items", "dispatches", "credit"}) {
                row.erase(key);
            }
            rows.push_back(row);
        }
    }
    return {200, Json{{"sales_orders", rows}, {"counts", counts}}};
}

FakeBackend::Reply FakeBackend::salesOrderDetail(const std::string& id)
{
    for (const Json& order : m_state.salesOrders) {
        if (salesOrderText(order, "id") == id) {
            // The credit is added to the answer only and not stored, so each reading works it out
            // again.
            return {200, withAccountCredit(order)};
        }
    }
    return notFound("The sales order");
}

Json FakeBackend::withAccountCredit(Json order) const
{
    // A credit a test scripted on the order stays as it is.
    const Json account = order.value("account", Json::object());
    // An order whose account is missing or not among the wholesale accounts is returned without a
    // "credit" field.
    if (order.contains("credit") || !wholesaleAccount(salesOrderText(account, "id"))) {
        return order;
    }
    const Json credit = accountCredit(salesOrderText(account, "id")).body;
    // Takes just three fields of the account's credit answer. A missing outstanding amount becomes
    // 0, while a missing available amount or blocked reason becomes null.
    order["credit"] = {{"outstanding_minor", credit.value("outstanding_minor", Json(0))},
        {"available_minor", credit.value("available_minor", Json())}, {"blocked_reason", credit.value("blocked_reason", Json())}};
    return order;
}

FakeBackend::Reply FakeBackend::dispatchSalesOrder(const std::string& id, const LoggedRequest& request)
{
    const auto found = std::find_if(
        m_state.salesOrders.begin(), m_state.salesOrders.end(), [&](const Json& o) { return salesOrderText(o, "id") == id; });
    if (found == m_state.salesOrders.end()) {
        return notFound("The sales order");
    }
    // A reference into m_state: each write to `order` below changes the stored order at once. That
    // is why all refusals come before the first write.
    Json& order = *found;
    const Json body = request.json();
    // Both lists must be sent, but "payments" may be empty, which is how a handover on credit
    // arrives.
    if (!body.is_object() || !body.value("lines", Json()).is_array() || !body.value("payments", Json()).is_array()) {
        return {400, wire::errorBody("The handover is not complete.", "invalid")};
    }
    // The till sends back the "updated_at" it read, and the two are compared as text. A handover
    // gives the order a new stamp, so sending the same one twice is refused the second time
    // instead of being invoiced again.
    if (salesOrderText(body, "seen_updated_at") != salesOrderText(order, "updated_at")) {
        return {409, wire::errorBody("This order changed since it was read.", "stale")};
    }
    const std::string status = salesOrderText(order, "status");
    if (status != "CONFIRMED" && status != "PARTIALLY_DISPATCHED") {
        return {422, wire::errorBody("This order has nothing to hand over.", "not_open")};
    }

    // Check every line before changing any.
    std::map<std::string, long long> taking;
    long long pieces = 0;
    // A line may ask for 0 pieces, so a till can send all lines of the order and fill in only
    // some. The check after the loop makes sure that at least one piece goes out in total.
    for (const Json& line : body["lines"]) {
        const std::string itemId = salesOrderText(line, "item_id");
        const long long n = salesOrderNumberOf(line, "quantity");
        const auto item = std::find_if(
            order["items"].begin(), order["items"].end(), [&](const Json& i) { return salesOrderText(i, "id") == itemId; });
        if (item == order["items"].end()) {
            return {422, wire::errorBody("A line is not on this order.", "unknown_line")};
        }
        // For the demo line soi_003, 12 ordered and 4 handed over leave 8, so asking for 9 is
        // refused.
        const long long remaining = salesOrderNumberOf(*item, "quantity") - salesOrderNumberOf(*item, "dispatched_quantity");
        if (n < 0 || n > remaining) {
            return {422, wire::errorBody("More pieces than are still owed.", "too_many")};
        }
        taking[itemId] += n;
        pieces += n;
    }
    if (pieces == 0) {
        return {422, wire::errorBody("Hand over at least one piece.", "nothing")};
    }

    const bool includesTax = order.value("prices_include_tax", false);
    long long total = 0;
    long long tax = 0;
    for (Json& item : order["items"]) {
        // Looking up a line the request did not name adds it to the map with 0, and it is then
        // skipped.
        const long long n = taking[salesOrderText(item, "id")];
        if (n == 0) {
            continue;
        }
        // Has to be read before "dispatched_quantity" is raised below, since the discount share
        // depends on how many pieces went out earlier.
        const long long before = salesOrderNumberOf(item, "dispatched_quantity");
        // The first 8 of the 20 pieces of soi_001 cost 24500 * 8 = 196000, less a discount part of
        // 10000 * 8 / 20 = 4000, so net is 192000.
        const long long net = salesOrderNumberOf(item, "unit_price_minor") * n
            - salesOrderDiscountPart(salesOrderNumberOf(item, "discount_minor"), salesOrderNumberOf(item, "quantity"), before, n);
        // Each line's GST as the quote worked it out.
        const long long lineTax = lineTaxMinor(net, salesOrderNumberOf(item, "tax_rate_bps"), includesTax);
        tax += lineTax;
        // When prices include tax, `net` already holds it and adding it again would charge it
        // twice. The tax is still summed on its own for the answer.
        total += includesTax ? net : net + lineTax;
        item["dispatched_quantity"] = before + n;
    }
    long long paid = 0;
    for (const Json& p : body["payments"]) {
        paid += salesOrderNumberOf(p, "amount_minor");
    }

    // Counted after the loop above has raised the quantities, over all lines and not just those in
    // this handover. The order is done only when no line owes a piece.
    long long owed = 0;
    for (const Json& item : order["items"]) {
        owed += salesOrderNumberOf(item, "quantity") - salesOrderNumberOf(item, "dispatched_quantity");
    }
    order["dispatched_units"] = salesOrderNumberOf(order, "dispatched_units") + pieces;
    order["status"] = owed == 0 ? "DISPATCHED" : "PARTIALLY_DISPATCHED";
    order["updated_at"] = salesOrderStamp(salesOrderText(order, "updated_at"));
    // Numbers start at SINV-1001 and follow the count of handovers over all orders. The count must
    // be read before this handover is added below.
    const std::string invoice = "SINV-" + std::to_string(1001 + m_state.salesOrderHandovers.size());
    // An order can come without this list, as the demo quotation so_003 does, so it is made here
    // before the first entry goes in.
    if (!order.value("dispatches", Json()).is_array()) {
        order["dispatches"] = Json::array();
    }
    // For a total of 98000, payments of 98000 or more give "paid", 40000 gives "partly_paid" and 0
    // gives "unpaid". A total of 0 counts as paid, because that test comes first.
    order["dispatches"].push_back(Json{{"invoice_number", invoice}, {"total_minor", total},
        {"payment_status",
            paid >= total  ? "paid"
                : paid > 0 ? "partly_paid"
                           : "unpaid"}});
    // Keeps the request as it was sent; the length of this list also sets the next invoice number.
    m_state.salesOrderHandovers.push_back(body);
    // The invoice the handover makes is one of the branch's wholesale invoices.
    m_state.wholesaleInvoices.push_back(handoverInvoice(order, invoice, total, paid, Clock::now()));
    return {200,
        Json{{"invoice_number", invoice}, {"total_minor", total}, {"tax_minor", tax}, {"paid_minor", paid},
            {"due_minor", total - paid}, {"status", order["status"]}}};
}

// Three orders for three situations: so_001 is confirmed and untouched, so_002 is partly handed
// over, and so_003 is a quotation without a sales order number. The totals follow from the lines
// and must be changed with them: for so_001, 20 * 24500 - 10000 + 10 * 14500 = 625000.
std::vector<Json> FakeBackend::demoSalesOrders()
{
    const Json lakshmi = {{"id", "acc_lakshmi"}, {"account_code", "BA-0001"}, {"legal_name", "Lakshmi Hotel & Caterers"},
        {"gstin", "29AAFFL1234K1Z2"}, {"credit_limit_minor", 5000000}};
    // Builds one order line. The reserved quantity is not passed in but worked out as the pieces
    // not yet handed over, so `done` must not exceed `qty`.
    const auto line = [](const char* id, const char* sku, const char* name, long long qty, long long done, long long price,
                          long long discount, long long bps) {
        return Json{{"id", id}, {"sku", sku}, {"name", name}, {"quantity", qty}, {"dispatched_quantity", done},
            {"reserved_quantity", qty - done}, {"unit_price_minor", price}, {"discount_minor", discount}, {"tax_rate_bps", bps}};
    };
    // The sums of so_002 hang together: 4 of its 12 pieces are out, its one dispatch is 4 * 24500
    // = 98000, and "dispatched_units" is 4. Changing one of these means changing the others.
    return {
        {{"id", "so_001"}, {"so_number", "SO-2026-0001"}, {"quote_number", "QT-2026-0004"}, {"status", "CONFIRMED"},
            {"account", lakshmi}, {"customer_po_ref", "LH/PO/118"}, {"total_minor", 625000}, {"units", 30},
            {"dispatched_units", 0}, {"prices_include_tax", true}, {"credit_days", 15}, {"updated_at", "2026-12-14T05:30:00Z"},
            {"items",
                Json::array({line("soi_001", "ATTA-5KG", "Aashirvaad Atta 5 kg", 20, 0, 24500, 10000, 500),
                    line("soi_002", "OIL-1L", "Fortune Sunflower Oil 1 L", 10, 0, 14500, 0, 500)})},
            {"dispatches", Json::array()}},
        {{"id", "so_002"}, {"so_number", "SO-2026-0002"}, {"status", "PARTIALLY_DISPATCHED"}, {"account", lakshmi},
            {"total_minor", 294000}, {"units", 12}, {"dispatched_units", 4}, {"prices_include_tax", true}, {"credit_days", 15},
            {"updated_at", "2026-12-13T09:00:00Z"},
            {"items", Json::array({line("soi_003", "ATTA-5KG", "Aashirvaad Atta 5 kg", 12, 4, 24500, 0, 500)})},
            {"dispatches", Json::array({{{"invoice_number", "SINV-0901"}, {"total_minor", 98000}, {"payment_status", "paid"}}})}},
        {{"id", "so_003"}, {"quote_number", "QT-2026-0007"}, {"status", "QUOTATION"}, {"legal_name", "Lakshmi Hotel & Caterers"},
            {"account_code", "BA-0001"}, {"total_minor", 145000}, {"units", 10}, {"updated_at", "2026-12-14T08:00:00Z"},
            {"items", Json::array({line("soi_004", "OIL-1L", "Fortune Sunflower Oil 1 L", 10, 0, 14500, 0, 500)})}},
    };
}

} // namespace fakebackend

namespace fakebackend {

// Gives a pointer into m_state.wholesale, not a copy, so it must not be used after the accounts
// have changed. It is null when the id is unknown or there is no list of accounts.
const Json* FakeBackend::wholesaleAccount(const std::string& id) const
{
    const auto accounts = m_state.wholesale.find("accounts");
    if (accounts == m_state.wholesale.end() || !accounts->is_array()) {
        return nullptr;
    }
    for (const Json& a : *accounts) {
        if (salesOrderText(a, "id") == id) {
            return &a;
        }
    }
    return nullptr;
}

// Prices all lines or none: one product that is not in the catalog, or one quantity below 1, gives
// nullopt. It only reads the state, so wholesaleQuote and createSalesOrder can share it and come
// to the same prices.
std::optional<Json> FakeBackend::priceSalesOrderLines(const Json& account, const Json& items) const
{
    const std::string listId = salesOrderText(account, "price_list_id");
    // Whether list prices include tax is a setting of the price list; a list that does not say, or
    // an account without one, follows the branch's setting.
    bool listIncludesTax = m_state.pricesIncludeTax;
    for (const Json& list : m_state.wholesale.value("price_lists", Json::array())) {
        if (salesOrderText(list, "id") == listId) {
            listIncludesTax = list.value("prices_include_tax", m_state.pricesIncludeTax);
        }
    }
    Json lines = Json::array();
    long long sum = 0;
    long long tax = 0;
    bool includesTax = true;
    for (const Json& item : items) {
        const std::string variant = salesOrderText(item, "variant_id");
        const long long qty = salesOrderNumberOf(item, "quantity");
        const Json* product = nullptr;
        for (const Json& c : m_state.catalog) {
            if (salesOrderText(c, "id") == variant) {
                product = &c;
            }
        }
        if (!product || qty <= 0) {
            return std::nullopt;
        }
        long long price = salesOrderNumberOf(*product, "price_minor");
        std::string source = "catalog";
        // Starts below 0 so that a price without a "min_qty", which reads as 0, can still win.
        long long bestMin = -1;
        for (const Json& p : m_state.wholesale.value("prices", Json::array())) {
            const long long min = salesOrderNumberOf(p, "min_qty");
            // Picks the price with the highest minimum the quantity reaches, in whatever order the
            // prices are stored. With minimums of 1, 10 and 50, a quantity of 12 gets the price
            // for 10. If no list price fits, the catalog price stays.
            if (!listId.empty() && salesOrderText(p, "price_list_id") == listId && salesOrderText(p, "variant_id") == variant
                && min <= qty && min > bestMin) {
                bestMin = min;
                price = salesOrderNumberOf(p, "price_minor");
                source = "price_list";
            }
        }
        includesTax = source == "price_list" ? listIncludesTax : m_state.pricesIncludeTax;
        const long long bps = salesOrderNumberOf(*product, "tax_rate_bps");
        const long long lineTotal = price * qty;
        const long long lineTax = lineTaxMinor(lineTotal, bps, includesTax);
        // `sum` is what the customer pays, with tax added where the price leaves it out.
        // "line_total_minor" below stays price times quantity either way, so with prices before
        // tax the lines add up to the total minus the tax.
        sum += includesTax ? lineTotal : lineTotal + lineTax;
        tax += lineTax;
        lines.push_back(Json{{"variant_id", variant}, {"sku", salesOrderText(*product, "sku")},
            {"name", salesOrderText(*product, "name")}, {"quantity", qty}, {"unit_price_minor", price}, {"price_source", source},
            {"tax_rate_bps", bps}, {"line_total_minor", lineTotal}});
    }
    return Json{{"lines", lines}, {"tax_minor", tax}, {"total_minor", sum}, {"prices_include_tax", includesTax}};
}

FakeBackend::Reply FakeBackend::wholesaleQuote(const LoggedRequest& request)
{
    const Json body = request.json();
    // A body that is no object ends up with a null account and is refused just below, so the later
    // reads can count on an object.
    const Json* account = body.is_object() ? wholesaleAccount(salesOrderText(body, "customer_account_id")) : nullptr;
    if (!account) {
        return {422, wire::errorBody("The business customer was not found.", "unknown_account")};
    }
    const Json items = body.value("items", Json());
    if (!items.is_array() || items.empty()) {
        return {422, wire::errorBody("Add a product to quote.", "no_lines")};
    }
    const std::optional<Json> priced = priceSalesOrderLines(*account, items);
    if (!priced) {
        return {422, wire::errorBody("A product is not in the catalog.", "unknown_product")};
    }
    // Nothing is stored: a quote takes no number and can be asked for any number of times.
    return {200, *priced};
}

FakeBackend::Reply FakeBackend::createSalesOrder(const LoggedRequest& request)
{
    const Json body = request.json();
    // A repeat under the same key gets the first answer; the same key with
    // another order is a mistake the server refuses.
    const std::optional<std::string> key = request.header("idempotency-key");
    // The method and path are part of the stored key, so the same header value sent to another
    // path would not be taken for a repeat.
    const std::string keyed = key ? "POST " + request.path + " " + *key : std::string();
    if (key) {
        // Runs before all checks, so a repeat is answered even if its account or products have
        // changed since. Only orders that were created are stored under a key; a refused request
        // leaves its key free for a corrected one.
        if (const auto it = m_state.keyedAnswers.find(keyed); it != m_state.keyedAnswers.end()) {
            const auto sent = m_state.keyedRequests.find(keyed);
            if (sent != m_state.keyedRequests.end() && sent->second != body) {
                return {422, wire::errorBody("This key was already used for another order.", "idempotency_mismatch")};
            }
            return {200, it->second};
        }
    }
    if (!body.is_object()) {
        return {400, wire::errorBody("The request must be a JSON object.", "bad_request")};
    }
    const std::string kind = salesOrderText(body, "kind");
    // The kind is needed because it decides the status and whether the order gets a quote number.
    if (kind != "quotation" && kind != "order") {
        return {422, wire::errorBody("Say whether it is a quotation or an order.", "invalid_kind")};
    }
    const Json* account = wholesaleAccount(salesOrderText(body, "customer_account_id"));
    if (!account) {
        return {422, wire::errorBody("The business customer was not found.", "unknown_account")};
    }
    const Json lines = body.value("lines", Json());
    if (!lines.is_array() || lines.empty()) {
        return {422, wire::errorBody("Add a product.", "no_lines")};
    }
    const std::optional<Json> priced = priceSalesOrderLines(*account, lines);
    if (!priced) {
        return {422, wire::errorBody("A product is not in the catalog.", "unknown_product")};
    }

    // The first try is one more than the number of orders, so after the three demo orders it is
    // so_004. The loop goes on while that id is in use, which can happen when orders were put in
    // under ids of their own.
    std::size_t n = m_state.salesOrders.size() + 1;
    const auto taken = [this](const std::string& id) {
        return std::any_of(
            m_state.salesOrders.begin(), m_state.salesOrders.end(), [&](const Json& o) { return salesOrderText(o, "id") == id; });
    };
    char id[32];
    do {
        std::snprintf(id, sizeof id, "so_%03zu", n++);
    } while (taken(id));
    // The order gets its own copy of the account's details, so later changes to the account do not
    // reach it.
    Json accountJson = {{"id", salesOrderText(*account, "id")}, {"account_code", salesOrderText(*account, "account_code")},
        {"legal_name", salesOrderText(*account, "legal_name")}, {"gstin", account->value("gstin", Json())}};
    // An account without a limit gets no such field at all, rather than a 0 that would read as a
    // limit of nothing.
    if (account->value("credit_limit_minor", Json()).is_number()) {
        accountJson["credit_limit_minor"] = (*account)["credit_limit_minor"];
    }
    Json items = Json::array();
    long long units = 0;
    int i = 0;
    // Line ids are the order id plus a count from 1, such as so_004_l1, and dispatchSalesOrder
    // looks lines up by them. Nothing is reserved yet: salesOrderStep sets the reserved quantity
    // when the order is confirmed.
    for (const Json& line : (*priced)["lines"]) {
        units += salesOrderNumberOf(line, "quantity");
        items.push_back(Json{{"id", std::string(id) + "_l" + std::to_string(++i)}, {"sku", line["sku"]}, {"name", line["name"]},
            {"quantity", line["quantity"]}, {"dispatched_quantity", 0}, {"reserved_quantity", 0},
            {"unit_price_minor", line["unit_price_minor"]}, {"discount_minor", 0}, {"tax_rate_bps", line["tax_rate_bps"]}});
    }
    Json order = {{"id", id}};
    // Only a quotation gets a number here; with three orders stored it is QT-2026-103. Neither
    // kind has a "so_number" until it is confirmed.
    if (kind == "quotation") {
        order["quote_number"] = "QT-2026-" + std::to_string(100 + m_state.salesOrders.size());
    }
    order["status"] = kind == "quotation" ? "QUOTATION" : "DRAFT";
    order["account"] = accountJson;
    // These are copied just as they were sent and left out when the request does not have them.
    for (const char* optional : {"customer_po_ref", "notes", "valid_until"}) {
        if (body.contains(optional)) {
            order[optional] = body[optional];
        }
    }
    order["total_minor"] = (*priced)["total_minor"];
    order["units"] = units;
    order["dispatched_units"] = 0;
    order["prices_include_tax"] = (*priced)["prices_include_tax"];
    order["credit_days"] = salesOrderNumberOf(*account, "credit_days");
    order["updated_at"] = salesOrderStamp("");
    order["items"] = items;
    order["dispatches"] = Json::array();
    m_state.salesOrders.push_back(order);
    // The answer is a copy of the order as created, so a repeat gets that even after the order was
    // confirmed or handed over. Both maps are filled together, because the check at the top
    // compares the new body with the stored one.
    if (key) {
        m_state.keyedAnswers[keyed] = order;
        m_state.keyedRequests[keyed] = body;
    }
    return {200, order};
}

// Moves an order along: "confirm" and "cancel" are looked for by name, and any other action is
// handled as closing it short. The caller has to make sure that only known actions get here.
FakeBackend::Reply FakeBackend::salesOrderStep(const std::string& id, const std::string& action, const LoggedRequest& request)
{
    const auto found = std::find_if(
        m_state.salesOrders.begin(), m_state.salesOrders.end(), [&](const Json& o) { return salesOrderText(o, "id") == id; });
    if (found == m_state.salesOrders.end()) {
        return notFound("The sales order");
    }
    Json& order = *found;
    const std::string status = salesOrderText(order, "status");
    const Json body = request.json();
    if (action == "confirm") {
        if (status != "QUOTATION" && status != "DRAFT") {
            return {422, wire::errorBody("Only a quotation or a draft can be confirmed.", "not_confirmable")};
        }
        // An order that already has a number keeps it.
        if (salesOrderText(order, "so_number").empty()) {
            char number[32];
            std::snprintf(number, sizeof number, "SO-2026-%04zu", m_state.salesOrders.size() + 100);
            order["so_number"] = number;
        }
        order["status"] = "CONFIRMED";
        // Confirming is what sets goods aside: each line reserves the pieces that are still to be
        // handed over.
        for (Json& item : order["items"]) {
            item["reserved_quantity"] = salesOrderNumberOf(item, "quantity") - salesOrderNumberOf(item, "dispatched_quantity");
        }
    } else if (action == "cancel") {
        // Asked before the status, so a cancellation without a reason gets this answer whatever
        // state the order is in.
        if (salesOrderText(body, "reason").empty()) {
            return {422, wire::errorBody("Give a reason to cancel.", "no_reason")};
        }
        // Once pieces have gone out an order cannot be cancelled, as they are already invoiced.
        // What remains of it can only be closed short.
        if (status != "QUOTATION" && status != "DRAFT" && status != "CONFIRMED") {
            return {422, wire::errorBody("This order can no longer be cancelled.", "not_cancellable")};
        }
        order["status"] = "CANCELLED";
        order["cancel_reason"] = body["reason"];
    } else {
        if (status != "PARTIALLY_DISPATCHED") {
            return {422, wire::errorBody("Only a partly handed over order can be closed short.", "not_closable")};
        }
        order["status"] = "CLOSED";
    }
    // Cancelling and closing both give up whatever was still reserved, while the handed over
    // quantities stay as the record of what was delivered. The list is checked first because an
    // order may have no lines.
    if (action != "confirm" && order.value("items", Json()).is_array()) {
        for (Json& item : order["items"]) {
            item["reserved_quantity"] = 0;
        }
    }
    // The new stamp also makes a till's earlier reading stale, so a handover prepared before this
    // step is refused by dispatchSalesOrder.
    order["updated_at"] = salesOrderStamp(salesOrderText(order, "updated_at"));
    // The answer is empty; the new status and stamp have to be read with salesOrderDetail.
    return {200, Json::object()};
}

} // namespace fakebackend
