// Purchase orders (drafts, their status steps), goods receipts, returns to
// the supplier, bill payments and the suppliers list. Each goods-in
// write answers {"purchase": <the order's detail>} and, asked
// again with the same Idempotency-Key, answers as it did the first time
// without booking again.
#include "fake_backend/fake_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fakebackend {

namespace {

// Reads 0 for a missing or non-numeric value. The quantity checks below lean on this: a line
// without a quantity counts as 0 and is refused as less than one.
long long poNumber(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_number()) {
        return 0;
    }
    return object[key].get<long long>();
}

// Gives an empty string for anything that is not text, so a missing reason, method or cashier
// fails the same empty or mismatch test as a blank one.
std::string poText(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) {
        return {};
    }
    return object[key].get<std::string>();
}

// Tells through `limited` whether the period sets a start at all. When it is false the returned
// time is only a filler, and the caller must not filter by it.
Clock::time_point poPeriodStart(const std::string& period, Clock::time_point now, bool& limited)
{
    limited = true;
    if (period == "today") {
        return wire::parseIso(wire::isoDay(now)).value_or(now);
    }
    for (const auto& [code, days] : {std::pair{"7d", 7}, {"30d", 30}, {"90d", 90}}) {
        if (period == code) {
            // A rolling window of whole 24-hour steps back from now, while "today" starts at the
            // beginning of the day.
            return now - std::chrono::hours(24 * days);
        }
    }
    limited = false;
    return now;
}

// Builds an order line with nothing received yet. A serialised line makes receiveGoods ask for one
// serial number per piece; lines of orders created through the route are not serialised.
Json poItem(const std::string& id, const std::string& name, const std::string& sku, long long quantity, long long unitCost,
    bool serialised)
{
    return {{"id", id}, {"name", name}, {"sku", sku}, {"quantity", quantity}, {"received_quantity", 0},
        {"unit_cost_minor", unitCost}, {"serialization_type", serialised ? "SERIAL" : "NONE"}};
}

} // namespace

// Leaves out the total and the billing figures, so refreshPurchase has to run before the order is
// shown. Its two lines come to 20 x 2400 + 3 x 899900 = 2747700. The dates are set relative to
// now, which keeps the expected date in step with the fixed five days remaining.
Json FakeBackend::demoPurchase(const std::string& id, const std::string& number, const std::string& supplierName)
{
    const auto now = Clock::now();
    return {{"id", id}, {"po_number", number}, {"supplier_id", "sup_" + id}, {"supplier_name", supplierName},
        {"status", "APPROVED"}, {"order_date", wire::isoUtc(now - std::chrono::hours(48))},
        {"expected_date", wire::isoDay(now + std::chrono::hours(24 * 5))}, {"days_remaining", 5}, {"payment", "not_billed"},
        {"stock", "pending"}, {"invoiced", false},
        {"items",
            {poItem(id + "_l1", "Tata Salt 1kg", "SALT-1KG", 20, 2400, false),
                poItem(id + "_l2", "Redmi 13C 4/128", "PHN-R13C", 3, 899900, true)}},
        {"goods_receipts", Json::array()}};
}

void FakeBackend::seedDemoPurchases()
{
    update([this](BackendState& s) {
        // The first two ids must stay "sup_" plus the order ids used below, because demoPurchase
        // builds supplier_id that way. The inactive one gives the status filter and the supplier
        // check in createPurchase something to refuse.
        s.suppliers = {
            {{"id", "sup_po_demo_1"}, {"name", "Sri Balaji Traders"}, {"code", "SUP-001"}, {"status", "active"}},
            {{"id", "sup_po_demo_2"}, {"name", "Deccan Mobiles"}, {"code", "SUP-002"}, {"status", "active"}},
            {{"id", "sup_old"}, {"name", "Old Town Wholesale"}, {"code", "SUP-003"}, {"status", "inactive"}},
        };
        s.purchases = {
            demoPurchase("po_demo_1", "PO-0001", "Sri Balaji Traders"), demoPurchase("po_demo_2", "PO-0002", "Deccan Mobiles")};
        // Runs on the orders once they are in the state, to fill in the figures demoPurchase does
        // not set.
        for (Json& p : s.purchases) {
            refreshPurchase(p, s);
        }
    });
}

// The order's figures from its lines and receipts, as the backend keeps them.
void FakeBackend::refreshPurchase(Json& purchase, const BackendState& state)
{
    // Everything is worked out again from the lines, the receipts and the status, so handlers
    // change those first and call this last. Calling it twice does no harm.
    long long ordered = 0;
    long long received = 0;
    long long total = 0;
    for (const Json& item : purchase["items"]) {
        ordered += poNumber(item, "quantity");
        received += poNumber(item, "received_quantity");
        // Values what was ordered, not what has arrived, so receiving goods leaves the order's
        // total as it was.
        total += poNumber(item, "quantity") * poNumber(item, "unit_cost_minor");
    }
    purchase["total_minor"] = total;
    // A draft waits for approval; a cancelled or short-closed order is done.
    const std::string status = poText(purchase, "status");
    if (status == "APPROVED" || status == "PARTIALLY_RECEIVED" || status == "RECEIVED") {
        // Quantities are summed over all lines. With 23 pieces ordered, 0 received is pending and
        // APPROVED, 20 is partial and PARTIALLY_RECEIVED, and 23 is received and RECEIVED. Other
        // statuses skip this block, which is what keeps their stock text from being overwritten.
        purchase["stock"] = received == 0 ? "pending" : received < ordered ? "partial" : "received";
        purchase["status"] = received == 0 ? "APPROVED" : received < ordered ? "PARTIALLY_RECEIVED" : "RECEIVED";
    }
    Json bills = Json::array();
    long long owed = 0;
    long long billed = 0;
    long long returned = 0;
    long long paid = 0;
    bool overdue = false;
    const std::string today = wire::isoDay(Clock::now());
    for (const Json& grn : state.goodsReceipts) {
        if (poText(grn, "purchase_id") != poText(purchase, "id")) {
            continue;
        }
        const long long grnOwed = poNumber(grn, "owed_minor");
        const long long grnPaid = poNumber(grn, "paid_minor");
        // ISO days compare correctly as text. A bill due today is not late yet, nor is one without
        // a due date or with nothing owed.
        const bool late = grnOwed > 0 && !poText(grn, "due_date").empty() && poText(grn, "due_date") < today;
        owed += grnOwed;
        billed += poNumber(grn, "total_minor");
        returned += poNumber(grn, "returned_minor");
        paid += grnPaid;
        overdue = overdue || late;
        // The order of the tests decides: a settled bill is "paid" even past its due date, and a
        // late one is "overdue" even when partly paid. With 30000 owed and 20000 paid, it reads
        // "overdue" after the due date and "part_paid" until then. This local also hides the
        // `state` parameter for the rest of the loop body.
        const char* state = grnOwed <= 0 ? "paid" : late ? "overdue" : grnPaid > 0 ? "part_paid" : "unpaid";
        bills.push_back({{"id", grn["id"]}, {"grn_number", grn["grn_number"]},
            {"supplier_invoice_number", grn.value("supplier_invoice_number", Json())},
            {"total_minor", poNumber(grn, "total_minor")}, {"returned_minor", poNumber(grn, "returned_minor")},
            {"paid_minor", grnPaid}, {"owed_minor", grn["owed_minor"]}, {"due_date", grn["due_date"]}, {"payment_state", state}});
    }
    // The same bills go out under two keys, so a change to one must be made to the other.
    purchase["goods_receipts"] = bills;
    purchase["receipts"] = bills;
    purchase["billing"] = {
        {"billed_minor", billed}, {"returned_minor", returned}, {"paid_minor", paid}, {"owed_minor", owed}, {"overdue", overdue}};
    purchase["owed_minor"] = owed;
    purchase["invoiced"] = !bills.empty();
    // A receipt that owes nothing counts as paid, also when it was returned and not paid for. One
    // open bill is enough to make the whole order "pending".
    purchase["payment"] = bills.empty() ? "not_billed" : owed > 0 ? "pending" : "paid";
}

FakeBackend::Reply FakeBackend::purchaseRoutes(const LoggedRequest& request)
{
    const Segments& s = request.segments;
    const std::string& m = request.method;
    const std::size_t n = s.size();
    // Needs at least two path segments. Anything other than "purchases" in the second is handled
    // as goods receipts, so the caller must send only those two kinds of path here.
    const bool onPurchases = s[1] == "purchases";

    if (m == "GET" && onPurchases && n == 2) {
        return purchaseList(request);
    }
    // A status step carries no key; its answer is not read.
    if (m == "POST" && onPurchases && n == 4 && (s[3] == "approve" || s[3] == "close-short" || s[3] == "cancel")) {
        return purchaseStep(s[2], s[3], request.json());
    }
    // Answers the stored record as it is. An order's figures are therefore those of its last
    // refreshPurchase, and whether a bill is overdue is as of that moment.
    if (m == "GET" && n == 3) {
        const std::vector<Json>& records = onPurchases ? m_state.purchases : m_state.goodsReceipts;
        for (const Json& r : records) {
            if (poText(r, "id") == s[2]) {
                return {200, r};
            }
        }
        return notFound(onPurchases ? "The purchase order" : "The goods receipt");
    }
    const bool creating = onPurchases && n == 2;
    // Past this check the request is a POST that either creates an order or has exactly four
    // segments, which is why s[3] can be read below whenever `creating` is false.
    if (m != "POST" || (n != 4 && !creating)) {
        return notFound("The page");
    }
    // A keyed write asked again gets its first answer back.
    const std::optional<std::string> key = request.header("idempotency-key");
    // Method and path are part of the stored key, so the same Idempotency-Key used on two orders
    // keeps two separate answers.
    const std::string keyed = key ? m + " " + request.path + " " + *key : std::string();
    if (key) {
        // Looked up before the body is read, so a repeat gets the first answer even if its body
        // differs, and nothing is booked a second time.
        if (const auto it = m_state.keyedAnswers.find(keyed); it != m_state.keyedAnswers.end()) {
            return {200, it->second};
        }
    }
    const Json body = request.json();
    if (!body.is_object()) {
        return {400, wire::errorBody("The request must be a JSON object.", "bad_request")};
    }
    // Stays the answer when the last segment names no known action.
    Reply reply = notFound("The page");
    if (creating) {
        reply = createPurchase(body);
    } else if (onPurchases && s[3] == "receive") {
        reply = receiveGoods(s[2], body);
    } else if (onPurchases && s[3] == "payments") {
        reply = payBills(s[2], body);
    } else if (!onPurchases && s[3] == "returns") {
        reply = returnGoods(s[2], body);
    }
    // Only successes are remembered. A refused write booked nothing, so the till can correct it
    // and send it again under the same key.
    if (key && reply.status / 100 == 2) {
        m_state.keyedAnswers[keyed] = reply.body;
    }
    return reply;
}

// The pointer leads into m_state.purchases and holds only until that list grows or is replaced, so
// handlers look the order up, change it and let go within one request.
Json* FakeBackend::findPurchase(const std::string& id)
{
    for (Json& p : m_state.purchases) {
        if (poText(p, "id") == id) {
            return &p;
        }
    }
    return nullptr;
}

FakeBackend::Reply FakeBackend::purchaseList(const LoggedRequest& request)
{
    const std::string q = request.queryValue("q").value_or("");
    const auto stock = request.queryValue("stock");
    const auto now = Clock::now();
    bool limited = false;
    const auto since = poPeriodStart(request.queryValue("period").value_or("all"), now, limited);
    Json list = Json::array();
    Json stats = Json::object();
    for (const char* group : {"total", "received", "pending_delivery", "pending_invoice"}) {
        stats[group] = {{"orders", 0}, {"amount_minor", 0}};
    }
    // Each call adds one order and its amount to a group, starting from the zeros set above. Those
    // zeros also mean that groups without orders still appear in the answer.
    const auto count = [&stats](const char* group, long long amount) {
        stats[group]["orders"] = stats[group]["orders"].get<long long>() + 1;
        stats[group]["amount_minor"] = stats[group]["amount_minor"].get<long long>() + amount;
    };
    for (const Json& p : m_state.purchases) {
        const bool matches
            = q.empty() || wire::containsFolded(poText(p, "po_number"), q) || wire::containsFolded(poText(p, "supplier_name"), q);
        // An order without a readable date counts as placed now, so a period filter does not hide
        // it.
        const auto placed = wire::parseIso(poText(p, "order_date")).value_or(now);
        if (!matches || (stock && poText(p, "stock") != *stock) || (limited && placed < since)) {
            continue;
        }
        const long long amount = poNumber(p, "total_minor");
        count("total", amount);
        const std::string st = poText(p, "stock");
        // Each order goes into "total" and into exactly one of these two, so they add up to it.
        // "pending_invoice" is counted separately and overlaps both.
        count(st == "received" ? "received" : "pending_delivery", amount);
        if (!p.value("invoiced", false)) {
            count("pending_invoice", amount);
        }
        list.push_back(p);
        // Counting stops together with the list, so the stats describe the same orders the answer
        // shows, at most the first 100 matches in stored order.
        if (list.size() >= 100) {
            break;
        }
    }
    return {200, Json{{"purchases", list}, {"stats", stats}}};
}

FakeBackend::Reply FakeBackend::receiveGoods(const std::string& purchaseId, const Json& body)
{
    Json* purchase = findPurchase(purchaseId);
    if (!purchase) {
        return notFound("The purchase order");
    }
    const std::string status = poText(*purchase, "status");
    // A draft has to be approved first, and a received, closed or cancelled order takes no more
    // goods.
    if (status != "APPROVED" && status != "PARTIALLY_RECEIVED") {
        return {409, wire::errorBody("This order is not waiting for goods.", "conflict")};
    }
    const Json lines = body.value("lines", Json::array());
    if (!lines.is_array() || lines.empty()) {
        return {422, wire::errorBody("Receive at least one piece.", "validation")};
    }
    // Checked whole before anything is booked.
    for (const Json& line : lines) {
        const auto item = std::find_if(purchase->at("items").begin(), purchase->at("items").end(),
            [&](const Json& i) { return poText(i, "id") == poText(line, "po_item_id"); });
        if (item == purchase->at("items").end()) {
            return {422, wire::errorBody("A line is not on this order.", "validation")};
        }
        const long long qty = poNumber(line, "quantity");
        // Measured against what is still to come: with 20 ordered and 12 received, 8 is accepted
        // and 9 is refused.
        const long long left = poNumber(*item, "quantity") - poNumber(*item, "received_quantity");
        if (qty < 1 || qty > left) {
            return {
                422, wire::errorBody(poText(*item, "name") + ": only " + std::to_string(left) + " still to come.", "validation")};
        }
        const bool serialised = poText(*item, "serialization_type") != "NONE";
        const Json serials = line.value("serial_numbers", Json::array());
        // Checks that the count matches, so 3 phones need 3 serial numbers. For a line that is not
        // serialised the list is not checked, only kept as sent.
        if (serialised && (!serials.is_array() || static_cast<long long>(serials.size()) != qty)) {
            return {422, wire::errorBody(poText(*item, "name") + ": one serial number per piece.", "validation")};
        }
    }
    char number[32];
    // Numbered by the count of receipts, so the first is GRN-0001. The numbers stay distinct
    // because receipts are only ever added here, never removed; deleting one would make a number
    // come up again.
    std::snprintf(number, sizeof number, "GRN-%04zu", m_state.goodsReceipts.size() + 1);
    Json grn = {{"id", "grn_" + wire::randomHex(6)}, {"grn_number", number}, {"purchase_id", purchaseId},
        {"po_number", (*purchase)["po_number"]}, {"received_at", wire::isoUtc(Clock::now())},
        {"supplier_invoice_number", body.value("supplier_invoice_number", Json())},
        {"additional_costs_minor", poNumber(body, "additional_costs_minor")},
        {"due_date", wire::isoDay(Clock::now() + std::chrono::hours(24 * 30))}, {"items", Json::array()}};
    // The extra costs are owed on top of the goods: 5 pieces at 2400 with 500 of costs make 12500.
    long long owed = poNumber(body, "additional_costs_minor");
    int index = 0;
    for (const Json& line : lines) {
        for (Json& item : (*purchase)["items"]) {
            if (poText(item, "id") != poText(line, "po_item_id")) {
                continue;
            }
            const long long qty = poNumber(line, "quantity");
            item["received_quantity"] = poNumber(item, "received_quantity") + qty;
            owed += qty * poNumber(item, "unit_cost_minor");
            // The index runs on across all lines, which gives each receipt line its own id for
            // returnGoods to find it by. The landed cost is the plain unit cost without a share of
            // the extra costs, so a return credits the goods alone.
            grn["items"].push_back({{"id", poText(grn, "id") + "_" + std::to_string(++index)}, {"po_item_id", item["id"]},
                {"name", item["name"]}, {"sku", item["sku"]}, {"quantity", qty}, {"returned_quantity", 0},
                {"landed_unit_cost_minor", poNumber(item, "unit_cost_minor")},
                {"serial_numbers", line.value("serial_numbers", Json::array())}});
        }
    }
    // Owed and total start out equal. From here on payments and returns lower what is owed, while
    // the total stays at what was billed.
    grn["owed_minor"] = owed;
    grn["total_minor"] = owed;
    grn["returned_minor"] = 0;
    grn["paid_minor"] = 0;
    // Has to come before the refresh, which finds the order's bills by going through the receipts
    // in the state.
    m_state.goodsReceipts.push_back(grn);
    refreshPurchase(*purchase, m_state);
    return {200, Json{{"purchase", *purchase}}};
}

FakeBackend::Reply FakeBackend::returnGoods(const std::string& grnId, const Json& body)
{
    const auto grn = std::find_if(
        m_state.goodsReceipts.begin(), m_state.goodsReceipts.end(), [&](const Json& g) { return poText(g, "id") == grnId; });
    if (grn == m_state.goodsReceipts.end()) {
        return notFound("The goods receipt");
    }
    const Json lines = body.value("lines", Json::array());
    if (!lines.is_array() || lines.empty()) {
        return {422, wire::errorBody("Return at least one piece.", "validation")};
    }
    if (poText(body, "reason").empty()) {
        return {422, wire::errorBody("Say why the goods go back.", "validation")};
    }
    // As with receiving, a first pass refuses bad lines before the second changes any quantity, so
    // a refused return leaves the receipt untouched.
    for (const Json& line : lines) {
        const auto item = std::find_if((*grn)["items"].begin(), (*grn)["items"].end(),
            [&](const Json& i) { return poText(i, "id") == poText(line, "grn_item_id"); });
        if (item == (*grn)["items"].end()) {
            return {422, wire::errorBody("A line is not on this receipt.", "validation")};
        }
        const long long qty = poNumber(line, "quantity");
        // Earlier returns count: of 5 received with 2 already sent back, 3 can still go.
        const long long left = poNumber(*item, "quantity") - poNumber(*item, "returned_quantity");
        if (qty < 1 || qty > left) {
            return {
                422, wire::errorBody(poText(*item, "name") + ": only " + std::to_string(left) + " can go back.", "validation")};
        }
    }
    // The value of the goods lowers what is owed but never below zero. With 12500 owed, 5 pieces
    // at 2400 leave 500; had 10000 been paid already, the 2500 left would drop to 0. The full
    // value is added to returned_minor either way.
    long long value = 0;
    for (const Json& line : lines) {
        for (Json& item : (*grn)["items"]) {
            if (poText(item, "id") == poText(line, "grn_item_id")) {
                item["returned_quantity"] = poNumber(item, "returned_quantity") + poNumber(line, "quantity");
                value += poNumber(line, "quantity") * poNumber(item, "landed_unit_cost_minor");
            }
        }
    }
    (*grn)["owed_minor"] = std::max(0LL, poNumber(*grn, "owed_minor") - value);
    (*grn)["returned_minor"] = poNumber(*grn, "returned_minor") + value;
    // The return is booked by now, so a receipt whose order cannot be found still answers success,
    // with a null purchase.
    Json* purchase = findPurchase(poText(*grn, "purchase_id"));
    if (!purchase) {
        return {200, Json{{"purchase", nullptr}}};
    }
    // Brings the order's billing up to date. The order lines keep their received quantity, so
    // goods sent back do not reopen the order for receiving.
    refreshPurchase(*purchase, m_state);
    return {200, Json{{"purchase", *purchase}}};
}

FakeBackend::Reply FakeBackend::payBills(const std::string& purchaseId, const Json& body)
{
    Json* purchase = findPurchase(purchaseId);
    if (!purchase) {
        return notFound("The purchase order");
    }
    const std::string method = poText(body, "method");
    if (method != "BANK_TRANSFER" && method != "UPI" && method != "CARD" && method != "CASH") {
        return {422, wire::errorBody("Choose how the bill was paid.", "validation")};
    }
    const Json allocations = body.value("allocations", Json::array());
    if (!allocations.is_array() || allocations.empty()) {
        return {422, wire::errorBody("Enter what you are paying.", "validation")};
    }
    long long sum = 0;
    for (const Json& a : allocations) {
        // The receipt must match by its id and by this order, so a payment cannot settle another
        // order's bill through this path.
        const auto grn = std::find_if(m_state.goodsReceipts.begin(), m_state.goodsReceipts.end(),
            [&](const Json& g) { return poText(g, "id") == poText(a, "grn_id") && poText(g, "purchase_id") == purchaseId; });
        if (grn == m_state.goodsReceipts.end()) {
            return {422, wire::errorBody("A bill is not on this order.", "validation")};
        }
        const long long amount = poNumber(a, "amount_minor");
        // Overpaying is refused, which keeps owed_minor from going below zero when the payment is
        // booked.
        if (amount < 1 || amount > poNumber(*grn, "owed_minor")) {
            return {422, wire::errorBody(poText(*grn, "grn_number") + ": more than is owed.", "validation")};
        }
        sum += amount;
    }
    // The stated amount must equal the sum of its parts: 3000 and 2000 go with 5000 only. A
    // missing amount reads as 0 and fails, since each part is at least 1.
    if (sum != poNumber(body, "amount_minor")) {
        return {422, wire::errorBody("The amount does not match the bills.", "validation")};
    }
    // Moves each part from owed to paid, so the two together stay the same: 12500 owed with 5000
    // paid becomes 7500 and 5000, which the refresh then shows as "part_paid" unless the bill is
    // late.
    for (const Json& a : allocations) {
        for (Json& g : m_state.goodsReceipts) {
            if (poText(g, "id") == poText(a, "grn_id")) {
                g["owed_minor"] = poNumber(g, "owed_minor") - poNumber(a, "amount_minor");
                g["paid_minor"] = poNumber(g, "paid_minor") + poNumber(a, "amount_minor");
            }
        }
    }
    // The request is kept whole as it was sent, and only once all its parts are booked.
    m_state.billPayments.push_back(body);
    refreshPurchase(*purchase, m_state);
    return {200, Json{{"purchase", *purchase}}};
}

FakeBackend::Reply FakeBackend::createPurchase(const Json& body)
{
    const std::string supplierId = poText(body, "supplier_id");
    // An inactive supplier is treated just like an unknown one.
    const auto supplier = std::find_if(m_state.suppliers.begin(), m_state.suppliers.end(),
        [&](const Json& sup) { return poText(sup, "id") == supplierId && poText(sup, "status") == "active"; });
    if (supplier == m_state.suppliers.end()) {
        return {422, wire::errorBody("Choose an active supplier.", "validation")};
    }
    const Json lines = body.value("lines", Json::array());
    if (!lines.is_array() || lines.empty()) {
        return {422, wire::errorBody("Add at least one product.", "validation")};
    }
    char number[32];
    // Counts the orders already there, so the two seeded ones are followed by PO-0003. Like
    // receipt numbers, this relies on orders never being removed.
    std::snprintf(number, sizeof number, "PO-%04zu", m_state.purchases.size() + 1);
    const std::string id = "po_" + wire::randomHex(6);
    Json items = Json::array();
    // The order joins the state only after this loop, so a bad line part way through leaves
    // nothing behind.
    for (const Json& line : lines) {
        const auto product = std::find_if(m_state.catalog.begin(), m_state.catalog.end(),
            [&](const Json& c) { return poText(c, "id") == poText(line, "variant_id"); });
        if (product == m_state.catalog.end()) {
            return {422, wire::errorBody("A product is not in the catalog.", "validation")};
        }
        // A cost of 0 is accepted, but it has to be given: poNumber alone could not tell a missing
        // cost from a free item, hence the contains check.
        if (poNumber(line, "quantity") < 1 || !line.contains("unit_cost_minor") || poNumber(line, "unit_cost_minor") < 0) {
            return {422, wire::errorBody(poText(*product, "name") + ": enter a quantity and a cost.", "validation")};
        }
        // The size before the push numbers the lines from 1, giving ids ending in _l1, _l2 and so
        // on, which receiveGoods matches as po_item_id.
        Json item = poItem(id + "_l" + std::to_string(items.size() + 1), poText(*product, "name"), poText(*product, "sku"),
            poNumber(line, "quantity"), poNumber(line, "unit_cost_minor"), false);
        item["variant_id"] = line["variant_id"];
        item["tax_rate_bps"] = poNumber(line, "tax_rate_bps");
        items.push_back(item);
    }
    // Stock starts as "draft" and stays so, because refreshPurchase sets it only once the order is
    // approved.
    Json purchase = {{"id", id}, {"po_number", number}, {"supplier_id", supplierId}, {"supplier_name", (*supplier)["name"]},
        {"status", "DRAFT"}, {"order_date", wire::isoUtc(Clock::now())}, {"payment", "not_billed"}, {"stock", "draft"},
        {"invoiced", false}, {"items", items}, {"additional_costs_minor", poNumber(body, "additional_costs_minor")},
        {"notes", body.value("notes", Json())}, {"goods_receipts", Json::array()}};
    // Fills in the total and the empty billing before the order is copied into the list; the other
    // way round, the stored copy would lack them.
    refreshPurchase(purchase, m_state);
    m_state.purchases.push_back(purchase);
    // Answers the order itself, not wrapped in a "purchase" key as receiving, returning and paying
    // do.
    return {200, purchase};
}

FakeBackend::Reply FakeBackend::purchaseStep(const std::string& purchaseId, const std::string& step, const Json& body)
{
    Json* purchase = findPurchase(purchaseId);
    if (!purchase) {
        return notFound("The purchase order");
    }
    // Each step needs a cashier, though only an approval records who it was.
    if (!body.is_object() || poText(body, "cashier_id").empty()) {
        return {400, wire::errorBody("Say who takes the step.", "bad_request")};
    }
    const std::string status = poText(*purchase, "status");
    if (step == "approve") {
        // The refresh at the end turns the stock from "draft" to "pending", and from then on the
        // order can receive goods.
        if (status != "DRAFT") {
            return {409, wire::errorBody("Only a draft can be approved.", "conflict")};
        }
        (*purchase)["status"] = "APPROVED";
        (*purchase)["approved_by"] = body["cashier_id"];
    } else if (step == "close-short") {
        // Ends an order whose remaining pieces will not come. CLOSED is outside the statuses
        // refreshPurchase updates, so the stock stays "partial" and receiveGoods refuses further
        // goods.
        if (status != "PARTIALLY_RECEIVED") {
            return {409, wire::errorBody("Only a part-received order can be closed short.", "conflict")};
        }
        (*purchase)["status"] = "CLOSED";
    } else {
        // Reached for "cancel", the only other step purchaseRoutes lets through. Once goods have
        // arrived the order can be closed short but not cancelled.
        if (status != "DRAFT" && status != "APPROVED") {
            return {409, wire::errorBody("This order can no longer be cancelled.", "conflict")};
        }
        // Checked before the first write, so a refused cancellation leaves the order as it was.
        if (poText(body, "reason").empty()) {
            return {422, wire::errorBody("Say why the order is cancelled.", "validation")};
        }
        (*purchase)["status"] = "CANCELLED";
        (*purchase)["stock"] = "cancelled";
        (*purchase)["cancel_reason"] = body["reason"];
    }
    refreshPurchase(*purchase, m_state);
    return {200, Json::object()};
}

FakeBackend::Reply FakeBackend::suppliers(const LoggedRequest& request) const
{
    const std::string q = request.queryValue("q").value_or("");
    const auto status = request.queryValue("status");
    long long limit = 100;
    if (const auto asked = request.queryValue("limit")) {
        // atoll gives 0 for text that is no number, and the lower bound turns that, like zero or a
        // negative limit, into 1.
        limit = std::max(1LL, std::atoll(asked->c_str()));
    }
    Json list = Json::array();
    long long active = 0;
    for (const Json& sup : m_state.suppliers) {
        // Counted before the filters, so the counts describe all suppliers whatever was searched
        // for.
        active += poText(sup, "status") == "active" ? 1 : 0;
        const bool matches
            = q.empty() || wire::containsFolded(poText(sup, "name"), q) || wire::containsFolded(poText(sup, "code"), q);
        if (!matches || (status && poText(sup, "status") != *status)) {
            continue;
        }
        // The loop goes on past the limit instead of stopping, since the active count still needs
        // the remaining suppliers.
        if (static_cast<long long>(list.size()) < limit) {
            list.push_back(sup);
        }
    }
    // Whatever is not "active" counts as inactive, so the two always add up to all: the seeded
    // three give 2 and 1.
    const long long all = static_cast<long long>(m_state.suppliers.size());
    return {200, Json{{"suppliers", list}, {"counts", {{"all", all}, {"active", active}, {"inactive", all - active}}}}};
}

} // namespace fakebackend
