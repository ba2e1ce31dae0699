// Suppliers (list, record, add, change) and the supplier bills page's two
// lists: the bills, one per goods receipt, and the payments made against
// them. A new supplier asked again with the same Idempotency-Key answers as
// it did the first time without adding a second one.
#include "fake_backend/fake_backend.h"

#include <algorithm>
#include <cstdio>

namespace fakebackend {

namespace {

// Missing keys, values of another type and non-objects read as empty text, so callers can compare
// fields without checking the record first.
std::string supText(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) {
        return {};
    }
    return object[key].get<std::string>();
}

// Gives 0 for a missing or non-numeric value, so sums can add it directly. A fractional number
// loses its fraction in the conversion.
long long supNumber(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_number()) {
        return 0;
    }
    return object[key].get<long long>();
}

// A supplier as the till reads it: what is still owed on the bills of its
// goods receipts, as the supplier bills list reads them.
Json supplierRecord(const BackendState& state, Json supplier)
{
    // A receipt does not lead to its supplier directly: its purchase_id finds the purchase, and
    // that purchase names the supplier. Two receipts owing 500 and 700 on purchases of one
    // supplier give 1200, while a receipt whose purchase isn't found adds nothing.
    long long owed = 0;
    for (const Json& grn : state.goodsReceipts) {
        for (const Json& p : state.purchases) {
            if (supText(p, "id") == supText(grn, "purchase_id") && supText(p, "supplier_id") == supText(supplier, "id")) {
                owed += supNumber(grn, "owed_minor");
            }
        }
    }
    // The supplier came in by value, so the fresh sum goes into the answer alone and the stored
    // record keeps its old figure.
    supplier["outstanding_minor"] = owed;
    return supplier;
}

// Creating and changing a supplier both copy exactly these keys. One that the body leaves out is
// stored as null, also on a change, so a PATCH has to send every value it wants kept.
const char* supplierEditableKeys[] = {"name", "contact_name", "phone", "email", "gstin", "payment_terms_days"};

} // namespace

// Picks the answer by method, second path segment and segment count. Reads are answered first;
// writes then pass shared checks before anything in the state changes.
FakeBackend::Reply FakeBackend::supplierRoutes(const LoggedRequest& request)
{
    const Segments& s = request.segments;
    const std::string& m = request.method;
    const std::size_t n = s.size();
    // Read without a size check, so the caller must pass only paths of at least two segments.
    const std::string& what = s[1];

    if (m == "GET" && what == "supplier-bills" && n == 2) {
        return supplierBills(request);
    }
    if (m == "GET" && what == "supplier-payments" && n == 2) {
        return supplierPayments(request);
    }
    if (what != "suppliers") {
        return notFound("The page");
    }
    if (m == "GET" && n == 2) {
        Reply reply = suppliers(request);
        // The references replace the rows inside the reply, so the list shows the same computed
        // debt as a single supplier does.
        for (Json& sup : reply.body["suppliers"]) {
            sup = supplierRecord(m_state, sup);
        }
        return reply;
    }
    if (m == "GET" && n == 3) {
        for (const Json& sup : m_state.suppliers) {
            if (supText(sup, "id") == s[2]) {
                return {200, supplierRecord(m_state, sup)};
            }
        }
        return notFound("The supplier");
    }
    const Json body = request.json();
    // These checks run ahead of the idempotency lookup, so a repeated request with a bad body gets
    // the error and not the remembered answer.
    if ((m == "POST" && n == 2) || (m == "PATCH" && n == 3)) {
        if (!body.is_object() || supText(body, "cashier_id").empty()) {
            return {400, wire::errorBody("Say who makes the change.", "bad_request")};
        }
        if (supText(body, "name").empty()) {
            return {422, wire::errorBody("Enter the name.", "validation")};
        }
    }
    if (m == "POST" && n == 2) {
        const std::optional<std::string> key = request.header("idempotency-key");
        // Method and path are part of the stored key, so the same client key used on another route
        // finds no answer here.
        const std::string keyed = key ? m + " " + request.path + " " + *key : std::string();
        if (key) {
            if (const auto it = m_state.keyedAnswers.find(keyed); it != m_state.keyedAnswers.end()) {
                // A repeat gets 200 where the first answer had 201. The body is the supplier as it
                // was when created, without later changes.
                return {200, it->second};
            }
        }
        char code[32];
        // The number follows the size of the list: with four suppliers stored the next is SUP-005.
        // The padding is a minimum width, so the thousandth becomes SUP-1000. Codes stay distinct
        // as long as suppliers are not removed from the list.
        std::snprintf(code, sizeof code, "SUP-%03zu", m_state.suppliers.size() + 1);
        Json sup = {{"id", "sup_" + wire::randomHex(6)}, {"code", code}, {"status", "active"}, {"outstanding_minor", 0}};
        for (const char* k : supplierEditableKeys) {
            sup[k] = body.value(k, Json());
        }
        // The request calls this address_line, the stored record address. These three fields are
        // set here and are not among the keys a PATCH copies.
        sup["address"] = body.value("address_line", Json());
        sup["city"] = body.value("city", Json());
        sup["state"] = body.value("state", Json());
        m_state.suppliers.push_back(sup);
        // Remembered once the supplier is in the list, so a stored answer stands for a supplier
        // that was really added.
        if (key) {
            m_state.keyedAnswers[keyed] = sup;
        }
        // Needs no supplierRecord, since no purchase can refer to an id made a moment ago and the
        // debt is 0.
        return {201, sup};
    }
    if (m == "PATCH" && n == 3) {
        // Iterates by reference so that the edits land in the stored supplier.
        for (Json& sup : m_state.suppliers) {
            if (supText(sup, "id") != s[2]) {
                continue;
            }
            for (const char* k : supplierEditableKeys) {
                sup[k] = body.value(k, Json());
            }
            // Unlike the editable keys, the status keeps its value when the body doesn't mention
            // it.
            if (body.contains("status")) {
                sup["status"] = body["status"];
            }
            return {200, supplierRecord(m_state, sup)};
        }
        return notFound("The supplier");
    }
    return notFound("The page");
}

FakeBackend::Reply FakeBackend::supplierBills(const LoggedRequest& request)
{
    const std::string q = request.queryValue("q").value_or("");
    const auto status = request.queryValue("status");
    const std::string today = wire::isoDay(Clock::now());
    Json list = Json::array();
    for (const Json& grn : m_state.goodsReceipts) {
        // Stays null when no purchase matches; the receipt is still listed, with its own fields
        // filling in.
        const Json* purchase = nullptr;
        for (const Json& p : m_state.purchases) {
            if (supText(p, "id") == supText(grn, "purchase_id")) {
                purchase = &p;
            }
        }
        const long long owed = supNumber(grn, "owed_minor");
        const long long paid = supNumber(grn, "paid_minor");
        const std::string due = supText(grn, "due_date");
        std::string state = supText(grn, "payment_state");
        if (state.empty()) {
            // The order of the tests decides. Owing 0 is paid whatever the date; owing 300 past
            // the due day is overdue even if 200 was paid; before or on that day the same bill is
            // part_paid, and with nothing paid unpaid. Days compare as text, which needs
            // year-month-day form on both sides.
            state = owed <= 0 ? "paid" : (!due.empty() && due < today) ? "overdue" : paid > 0 ? "part_paid" : "unpaid";
        }
        std::string supplier = supText(grn, "supplier_name");
        // The receipt's own supplier name goes first, the purchase's only when that is empty.
        if (supplier.empty() && purchase) {
            supplier = supText(*purchase, "supplier_name");
        }
        Json bill = {{"id", grn["id"]}, {"supplier_invoice_number", grn.value("supplier_invoice_number", Json())},
            {"grn_number", grn.value("grn_number", Json())}, {"supplier_name", supplier},
            {"po_id", grn.value("purchase_id", Json())},
            {"po_number", purchase ? (*purchase)["po_number"] : grn.value("po_number", Json())},
            {"received_at", grn.value("received_at", Json())}, {"due_date", grn.value("due_date", Json())},
            {"payment_state", state}, {"total_minor", supNumber(grn, "total_minor")},
            {"returned_minor", supNumber(grn, "returned_minor")}, {"paid_minor", paid}, {"owed_minor", owed}};
        // The search reads the finished row, so a name or order number taken from the purchase can
        // be found too.
        const bool matches = q.empty() || wire::containsFolded(supText(bill, "supplier_invoice_number"), q)
            || wire::containsFolded(supText(bill, "grn_number"), q) || wire::containsFolded(supText(bill, "po_number"), q)
            || wire::containsFolded(supplier, q);
        // Compares the worked-out state, so a status filter also finds receipts that store none.
        if (matches && (!status || *status == state)) {
            list.push_back(bill);
        }
    }
    return {200, list};
}

FakeBackend::Reply FakeBackend::supplierPayments(const LoggedRequest& request)
{
    const std::string q = request.queryValue("q").value_or("");
    Json list = Json::array();
    int index = 0;
    for (const Json& booked : m_state.billPayments) {
        // Counted before the search filter, so the third booked payment stays SPAY-0003 whatever
        // the query hides.
        ++index;
        // Booked payments keep their request body; fill what a list row shows.
        Json row = booked;
        char number[32];
        std::snprintf(number, sizeof number, "SPAY-%04d", index);
        // This and the next two steps only fill gaps: values sent with the payment win over
        // generated ones. Nothing is written back, so a payment without paid_on shows the day of
        // reading.
        if (!row.contains("id")) {
            row["id"] = "spay_" + std::to_string(index);
        }
        if (!row.contains("payment_number")) {
            row["payment_number"] = number;
        }
        if (!row.contains("paid_on")) {
            row["paid_on"] = wire::isoDay(Clock::now());
        }
        Json allocations = Json::array();
        // Works on a copy of each allocation and adds the numbers of the receipt it pays. One
        // whose receipt is unknown stays in the list as it was sent.
        for (Json a : row.value("allocations", Json::array())) {
            for (const Json& grn : m_state.goodsReceipts) {
                if (supText(grn, "id") != supText(a, "grn_id")) {
                    continue;
                }
                a["grn_number"] = grn.value("grn_number", Json());
                a["supplier_invoice_number"] = grn.value("supplier_invoice_number", Json());
                for (const Json& p : m_state.purchases) {
                    if (supText(p, "id") == supText(grn, "purchase_id")) {
                        a["po_number"] = p["po_number"];
                        // The first allocation that leads to a purchase names the supplier; later
                        // ones don't replace it.
                        if (!row.contains("supplier_name")) {
                            row["supplier_name"] = p["supplier_name"];
                        }
                    }
                }
            }
            allocations.push_back(a);
        }
        row["allocations"] = allocations;
        // Removed from the row only; the booked payment still holds who made it.
        row.erase("cashier_id");
        // Runs after the gaps are filled, so generated payment numbers and looked-up supplier
        // names can be searched.
        const bool matches = q.empty() || wire::containsFolded(supText(row, "payment_number"), q)
            || wire::containsFolded(supText(row, "reference"), q) || wire::containsFolded(supText(row, "supplier_name"), q);
        if (matches) {
            list.push_back(row);
        }
    }
    return {200, list};
}

} // namespace fakebackend
