// The demo's backend remembers what it knows across restarts: everything in
// BackendState and the tokens it issued, kept as one JSON file.
#include "fake_backend/fake_backend.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fakebackend {

namespace {

constexpr auto kFileName = "state.json";

// Keeps whole milliseconds counted from the clock's epoch and cuts off finer parts, so a time
// 1.9999 s after the epoch is written as 1999 and comes back through fromMs as 1.999 s.
long long toMs(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// The inverse of toMs. Zero gives the clock's epoch, which is what the loaders below end up with
// when a time is missing from the file.
Clock::time_point fromMs(long long ms) { return Clock::time_point(std::chrono::milliseconds(ms)); }

// Static files may be images: kept as hex so the JSON stays text.
std::string fromHex(const std::string& hex)
{
    std::string out;
    out.reserve(hex.size() / 2);
    // Two digits make one byte: "4869" gives "Hi". The bound i + 1 < size leaves out a lone last
    // digit, so "48692" also gives "Hi". A pair that holds no hex number makes stoi throw, and
    // that ends the whole load.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// A member missing from an older file keeps its default.
template <class T>
void take(const Json& from, const char* name, T& into)
{
    // A null counts as missing, because get<T>() on a null throws for a string or a number. A
    // value of the wrong type still throws, and when `from` is not an object contains() is false,
    // so the default stays.
    if (from.contains(name) && !from[name].is_null()) {
        into = from[name].get<T>();
    }
}

// The keys written here have to match those read in terminalFromJson. A key spelled differently on
// one side raises no error; the field just comes back with its default.
Json terminalToJson(const TerminalRecord& t)
{
    return {{"id", t.id}, {"code", t.code}, {"name", t.name}, {"install_id", t.installId}, {"revoked", t.revoked},
        {"handover_closed", t.handoverClosed}, {"last_invoice_seq", t.lastInvoiceSeq}, {"device_report", t.deviceReport}};
}

TerminalRecord terminalFromJson(const Json& j)
{
    TerminalRecord t;
    take(j, "id", t.id);
    take(j, "code", t.code);
    take(j, "name", t.name);
    take(j, "install_id", t.installId);
    take(j, "revoked", t.revoked);
    take(j, "handover_closed", t.handoverClosed);
    take(j, "last_invoice_seq", t.lastInvoiceSeq);
    take(j, "device_report", t.deviceReport);
    return t;
}

// Plain members go in as one list of pairs, and those made of records are added after it. A member
// survives a restart only if it has a key here and a matching read in stateFromJson.
Json stateToJson(const BackendState& s)
{
    // Every inner pair starts with a string, which is how the JSON library knows to build an
    // object from this list and not an array of arrays.
    Json j = {{"tenant_id", s.tenantId}, {"tenant_name", s.tenantName}, {"legal_name", s.legalName}, {"branch_id", s.branchId},
        {"branch_name", s.branchName}, {"branch_code", s.branchCode}, {"currency", s.currency}, {"timezone", s.timezone},
        {"portal_url", s.portalUrl}, {"branch", s.branch}, {"modules", s.modules}, {"branding", s.branding},
        {"prices_include_tax", s.pricesIncludeTax}, {"branch_active", s.branchActive}, {"tenant_active", s.tenantActive},
        {"access_token_lifetime_secs", s.accessTokenLifetimeSecs}, {"pairing_attempt_limit", s.pairingAttemptLimit},
        {"cashiers", s.cashiers}, {"catalog", s.catalog}, {"catalog_version", s.catalogVersion},
        {"catalog_change_after_pages", s.catalogChangeAfterPages}, {"stock", s.stock},
        {"last_stock_read_ms", toMs(s.lastStockRead)}, {"wholesale", s.wholesale}, {"customers", s.customers},
        {"accepted_order", s.acceptedOrder}, {"next_order_number", s.nextOrderNumber}, {"heartbeats", s.heartbeats},
        {"day_closes", s.dayCloses}, {"booked_returns", s.bookedReturns}, {"purchase_returns", s.purchaseReturns},
        {"stock_movements", s.stockMovements}, {"purchases", s.purchases}, {"goods_receipts", s.goodsReceipts},
        {"bill_payments", s.billPayments}, {"keyed_answers", s.keyedAnswers}, {"suppliers", s.suppliers},
        {"keyed_requests", s.keyedRequests},
        {"sales_orders", s.salesOrders}, {"sales_order_handovers", s.salesOrderHandovers},
        {"wrong_pairing_codes", s.wrongPairingCodes}, {"account_receipts", s.accountReceipts},
        {"wholesale_invoices", s.wholesaleInvoices}, {"account_statements", s.accountStatements}};
    // Created as an array so that having no terminals is written as [] and not as null. On
    // loading, an empty list differs from a missing one.
    Json terminals = Json::array();
    for (const TerminalRecord& t : s.terminals) {
        terminals.push_back(terminalToJson(t));
    }
    j["terminals"] = terminals;
    Json codes = Json::array();
    for (const PairingCode& c : s.pairingCodes) {
        codes.push_back({{"code", c.code}, {"terminal_id", c.terminalId}, {"uses_left", c.usesLeft}});
    }
    j["pairing_codes"] = codes;
    Json verdicts = Json::object();
    for (const auto& [id, v] : s.saleVerdicts) {
        // The kind is stored as its number, so the values of SaleVerdict::Kind are part of the
        // file format: reordering them would change what verdicts already on disk mean.
        verdicts[id] = {{"kind", static_cast<int>(v.kind)}, {"message", v.message}, {"flags", v.flags}};
    }
    j["sale_verdicts"] = verdicts;
    Json accepted = Json::object();
    for (const auto& [id, a] : s.acceptedSales) {
        // The sale's event id is the key and is not repeated inside; stateFromJson takes it back
        // from the key.
        accepted[id] = {{"order_id", a.orderId}, {"order_number", a.orderNumber}, {"terminal_id", a.terminalId},
            {"flags", a.flags}, {"payload", a.payload}, {"received_at_ms", toMs(a.receivedAt)}};
    }
    j["accepted_sales"] = accepted;
    Json files = Json::object();
    for (const auto& [path, f] : s.staticFiles) {
        // Hex doubles the size, 3 bytes becoming 6 characters, but it keeps every byte. Stored
        // raw, bytes that are not valid UTF-8 would be replaced when saveStateLocked dumps the
        // text.
        files[path] = {{"body_hex", wire::toHex(reinterpret_cast<const unsigned char*>(f.body.data()), f.body.size())},
            {"content_type", f.contentType}, {"chunked", f.chunked}};
    }
    j["static_files"] = files;
    return j;
}

// Starts from a default BackendState and lays the file's values over it, so an empty object gives
// the defaults with lastStockRead at the clock's epoch. It builds a separate value and touches no
// member of the backend, so a throw halfway leaves the running state alone.
BackendState stateFromJson(const Json& j)
{
    BackendState s;
    take(j, "tenant_id", s.tenantId);
    take(j, "tenant_name", s.tenantName);
    take(j, "legal_name", s.legalName);
    take(j, "branch_id", s.branchId);
    take(j, "branch_name", s.branchName);
    take(j, "branch_code", s.branchCode);
    take(j, "currency", s.currency);
    take(j, "timezone", s.timezone);
    take(j, "portal_url", s.portalUrl);
    take(j, "branch", s.branch);
    take(j, "modules", s.modules);
    take(j, "branding", s.branding);
    take(j, "prices_include_tax", s.pricesIncludeTax);
    take(j, "branch_active", s.branchActive);
    take(j, "tenant_active", s.tenantActive);
    take(j, "access_token_lifetime_secs", s.accessTokenLifetimeSecs);
    take(j, "pairing_attempt_limit", s.pairingAttemptLimit);
    take(j, "cashiers", s.cashiers);
    take(j, "catalog", s.catalog);
    take(j, "catalog_version", s.catalogVersion);
    take(j, "catalog_change_after_pages", s.catalogChangeAfterPages);
    take(j, "stock", s.stock);
    // Read through a number because the file holds milliseconds and not a time point.
    long long lastStockRead = 0;
    take(j, "last_stock_read_ms", lastStockRead);
    s.lastStockRead = fromMs(lastStockRead);
    take(j, "wholesale", s.wholesale);
    take(j, "customers", s.customers);
    take(j, "accepted_order", s.acceptedOrder);
    take(j, "next_order_number", s.nextOrderNumber);
    take(j, "heartbeats", s.heartbeats);
    take(j, "day_closes", s.dayCloses);
    take(j, "booked_returns", s.bookedReturns);
    take(j, "purchases", s.purchases);
    take(j, "goods_receipts", s.goodsReceipts);
    take(j, "bill_payments", s.billPayments);
    take(j, "keyed_answers", s.keyedAnswers);
    take(j, "suppliers", s.suppliers);
    take(j, "keyed_requests", s.keyedRequests);
    take(j, "purchase_returns", s.purchaseReturns);
    take(j, "stock_movements", s.stockMovements);
    take(j, "sales_orders", s.salesOrders);
    take(j, "sales_order_handovers", s.salesOrderHandovers);
    take(j, "wrong_pairing_codes", s.wrongPairingCodes);
    take(j, "account_receipts", s.accountReceipts);
    take(j, "wholesale_invoices", s.wholesaleInvoices);
    take(j, "account_statements", s.accountStatements);
    // A file without the list keeps whatever terminals a fresh state has, while a list that is
    // present, even an empty one, replaces them.
    if (j.contains("terminals")) {
        s.terminals.clear();
        for (const Json& t : j["terminals"]) {
            s.terminals.push_back(terminalFromJson(t));
        }
    }
    const Json codes = j.value("pairing_codes", Json::array());
    for (const Json& c : codes) {
        PairingCode code;
        take(c, "code", code.code);
        take(c, "terminal_id", code.terminalId);
        take(c, "uses_left", code.usesLeft);
        s.pairingCodes.push_back(code);
    }
    // Held in a named local because items() only refers to the object. Looping over the result of
    // value() directly could leave the loop reading a temporary that is already destroyed. The
    // same goes for the maps below.
    const Json verdicts = j.value("sale_verdicts", Json::object());
    for (const auto& [id, v] : verdicts.items()) {
        SaleVerdict verdict;
        // A verdict without a kind gets the enumerator numbered 0.
        verdict.kind = static_cast<SaleVerdict::Kind>(v.value("kind", 0));
        take(v, "message", verdict.message);
        take(v, "flags", verdict.flags);
        s.saleVerdicts[id] = verdict;
    }
    const Json accepted = j.value("accepted_sales", Json::object());
    for (const auto& [id, a] : accepted.items()) {
        AcceptedSale sale;
        take(a, "order_id", sale.orderId);
        take(a, "order_number", sale.orderNumber);
        take(a, "terminal_id", sale.terminalId);
        take(a, "flags", sale.flags);
        take(a, "payload", sale.payload);
        sale.receivedAt = fromMs(a.value("received_at_ms", 0LL));
        s.acceptedSales[id] = sale;
    }
    const Json files = j.value("static_files", Json::object());
    for (const auto& [path, f] : files.items()) {
        BackendState::StaticFile file;
        file.body = fromHex(f.value("body_hex", std::string()));
        take(f, "content_type", file.contentType);
        take(f, "chunked", file.chunked);
        s.staticFiles[path] = file;
    }
    return s;
}

} // namespace

// Returns true only when an earlier state was loaded. False means no file could be opened and the
// state in memory is untouched, which main takes as the sign to seed the demo. A folder that
// cannot be created and a file that cannot be understood both throw.
bool FakeBackend::keepStateIn(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const std::string file = (std::filesystem::path(folder) / kFileName).string();
    std::lock_guard lock(m_mutex);
    // Set before the file is looked for, so that a first run, which returns false below, still has
    // its later saves written here.
    m_stateFile = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns off parse exceptions. Empty or cut-off text then gives a discarded
    // value, which is not an object, so the one check below covers broken text as well as valid
    // JSON of another shape, such as [].
    const Json j = Json::parse(text.str(), nullptr, false);
    if (!j.is_object()) {
        // Throws and does not return false, because a caller told that nothing was kept would seed
        // a new state and save it over this file.
        throw std::runtime_error("the kept state in " + file + " is not readable; remove it to start over");
    }
    // The new state is complete before it is assigned, so an exception while reading it leaves
    // m_state as it was.
    m_state = stateFromJson(j.value("state", Json::object()));
    // Tokens held before the load are dropped, so they cannot stand beside a state they were not
    // issued under.
    m_access.clear();
    const Json access = j.value("access_tokens", Json::object());
    for (const auto& [token, a] : access.items()) {
        // A token without an expiry gets the clock's epoch as its expiry, not an unlimited life.
        m_access[token] = {a.value("terminal_id", std::string()), fromMs(a.value("expires_at_ms", 0LL))};
    }
    m_refresh.clear();
    const Json refresh = j.value("refresh_tokens", Json::object());
    // Here the value is the terminal id itself and not an object, matching the way m_refresh is
    // written out whole in saveStateLocked.
    for (const auto& [token, terminal] : refresh.items()) {
        m_refresh[token] = terminal.get<std::string>();
    }
    return true;
}

// For callers that do not hold m_mutex. Code that already holds it calls saveStateLocked, which
// takes no lock of its own.
void FakeBackend::saveState()
{
    std::lock_guard lock(m_mutex);
    saveStateLocked();
}

void FakeBackend::saveStateLocked() const
{
    // Without an earlier keepStateIn there is no file name, and the backend lives in memory only.
    if (m_stateFile.empty()) {
        return;
    }
    // Written beside and renamed over, so a stop mid-write keeps the last whole file.
    const std::string temp = m_stateFile + ".tmp";
    try {
        Json access = Json::object();
        for (const auto& [token, a] : m_access) {
            access[token] = {{"terminal_id", a.terminalId}, {"expires_at_ms", toMs(a.expiresAt)}};
        }
        const Json j = {{"state", stateToJson(m_state)}, {"access_tokens", access}, {"refresh_tokens", m_refresh}};
        // Truncating clears away what a stopped earlier save may have left under the temporary
        // name.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // By default dump throws on text that is not valid UTF-8. With replace, one bad string
        // from a request gets a substitute character and does not block the saving of everything
        // else.
        out << j.dump(1, ' ', false, Json::error_handler_t::replace);
        // Closed before the check because closing flushes the buffer, and a full disk may show
        // only then. It also has to be complete on disk before the rename.
        out.close();
        if (!out) {
            throw std::runtime_error("cannot write " + temp);
        }
    } catch (const std::exception& e) {
        // The answer stands; only the kept copy is behind.
        std::fprintf(stderr, "fake backend: the state was not kept: %s\n", e.what());
        // Leaves before the rename, so a half-written temporary file does not take the place of
        // the last good one.
        return;
    }
    std::rename(temp.c_str(), m_stateFile.c_str());
}

} // namespace fakebackend
