// The endpoints of pairing, tokens, the terminal's state and the sync loop.
#include "fake_backend/fake_backend.h"

#include <algorithm>
#include <cctype>

namespace fakebackend {

namespace {

// Absent or empty text gives nullopt, which lets callers choose a default. Anything else must be a
// whole number, or std::invalid_argument is thrown for the caller to turn into a 400.
std::optional<long long> toInteger(const std::optional<std::string>& text)
{
    if (!text || text->empty()) {
        return std::nullopt;
    }
    try {
        std::size_t used = 0;
        const long long n = std::stoll(*text, &used);
        // std::stoll stops at the first character it can't use: "12x" reads as 12 with two
        // characters used out of three, so it falls through to the throw.
        if (used == text->size()) {
            return n;
        }
    } catch (...) {
    }
    throw std::invalid_argument("not a whole number: " + *text);
}

// Takes the body by value, so the request's own JSON stays whole. Erasing a key that isn't there
// does nothing, but the body must be an object.
Json withoutKeys(Json body, std::initializer_list<const char*> keys)
{
    for (const char* k : keys) {
        body.erase(k);
    }
    return body;
}

bool isText(const Json& object, const char* k) { return object.contains(k) && object[k].is_string(); }

// The number after the last "/" of an invoice number.
std::optional<long long> invoiceSequence(const std::string& invoice)
{
    // "A/T1/0042" gives 42; without a slash the whole text is taken as the number.
    const std::size_t slash = invoice.rfind('/');
    const std::string digits = slash == std::string::npos ? invoice : invoice.substr(slash + 1);
    // An ending that is empty or has any other character gives no sequence, and the sale is then
    // booked without moving the terminal's counter. The lambda takes unsigned char because
    // std::isdigit is undefined for negative values.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return std::nullopt;
    }
    return std::stoll(digits);
}

} // namespace

// Shared by me() and pair(), which adds the tokens to it. last_invoice_seq is the highest sequence
// among the terminal's booked sales or its stored starting value, so a till can number on from it.
Json FakeBackend::terminalJson(const TerminalRecord& terminal) const
{
    return {{"terminal_id", terminal.id}, {"code", terminal.code}, {"name", terminal.name}, {"tenant_id", m_state.tenantId},
        {"tenant_name", m_state.tenantName}, {"legal_name", m_state.legalName}, {"branch_id", m_state.branchId},
        {"branch_name", m_state.branchName}, {"branch_code", m_state.branchCode}, {"currency", m_state.currency},
        {"timezone", m_state.timezone}, {"branch", m_state.branch}, {"prices_include_tax", m_state.pricesIncludeTax},
        {"last_invoice_seq", terminal.lastInvoiceSeq}, {"wholesale", m_state.wholesale.value("enabled", false)},
        {"modules", m_state.modules}, {"branding", m_state.branding}, {"portal_url", m_state.portalUrl}};
}

// Trades a pairing code for tokens and ties the terminal to the install that sent it. Wrong codes
// are counted per install id.
FakeBackend::Reply FakeBackend::pair(const LoggedRequest& request)
{
    const Json body = request.json();
    if (!body.is_object() || !isText(body, "code") || !isText(body, "install_id")) {
        return {400, wire::errorBody("A pairing code and an install id are needed.", "bad_request")};
    }
    const std::string installId = body["install_id"];
    // A reference into the map, created as 0 on first sight of an install, so the changes below
    // count for the next request.
    int& wrong = m_state.wrongPairingCodes[installId];
    // Tested before the code is looked at: with a limit of 5, the sixth try after five wrong ones
    // gets 429 even if its code is right.
    if (wrong >= m_state.pairingAttemptLimit) {
        return {429, wire::errorBody("Too many wrong codes. Try again in a few minutes.", "too_many_attempts")};
    }
    const std::string code = wire::lower(body["code"].get<std::string>());
    // Codes match regardless of letter case. A usesLeft of 0 means spent, a positive one is
    // counted down, and a negative one never runs out.
    auto found = std::find_if(m_state.pairingCodes.begin(), m_state.pairingCodes.end(),
        [&](const PairingCode& c) { return wire::lower(c.code) == code && c.usesLeft != 0; });
    TerminalRecord* terminal = found == m_state.pairingCodes.end() ? nullptr : m_state.terminal(found->terminalId);
    // A code that points to an unknown terminal is treated and counted like a wrong one.
    if (!terminal) {
        ++wrong;
        return {401, wire::errorBody("That pairing code isn't valid or has expired.", "invalid_pairing_code")};
    }
    // Leaves before the steps below, so a revoked terminal neither uses up the code nor clears the
    // count of wrong tries.
    if (terminal->revoked) {
        return {
            409, wire::errorBody("This terminal was revoked. Create a new terminal in the admin panel.", "terminal_unavailable")};
    }
    wrong = 0;
    if (found->usesLeft > 0) {
        --found->usesLeft;
    }
    // refresh() and handover() compare against this id, so pairing from another install shuts out
    // the previous one there.
    terminal->installId = installId;
    // What is left of the body after the named keys is kept as the device's report of itself.
    terminal->deviceReport = withoutKeys(body, {"code", "install_id", "platform"});
    const TokenGrant grant = grantTokens(*terminal);
    Json answer = terminalJson(*terminal);
    answer["access_token"] = grant.accessToken;
    answer["refresh_token"] = grant.refreshToken;
    answer["expires_in"] = grant.expiresIn;
    answer["token_type"] = "Bearer";
    return {200, answer};
}

// Exchanges a refresh token for a new pair. m_refresh maps the token to a terminal id, and the
// token must come from the install that paired last.
FakeBackend::Reply FakeBackend::refresh(const LoggedRequest& request)
{
    const Json body = request.json();
    if (!body.is_object() || !isText(body, "refresh_token")) {
        return {400, wire::errorBody("A refresh token is needed.", "bad_request")};
    }
    const auto found = m_refresh.find(body["refresh_token"].get<std::string>());
    TerminalRecord* terminal = found == m_refresh.end() ? nullptr : m_state.terminal(found->second);
    if (!terminal) {
        return {401, wire::errorBody("This terminal's sign-in has ended. Pair it again.", "invalid_refresh_token")};
    }
    if (terminal->revoked) {
        return {401, wire::errorBody("This terminal has been revoked.", "terminal_revoked")};
    }
    if (!isText(body, "install_id") || body["install_id"] != terminal->installId) {
        return {401, wire::errorBody("This token belongs to another device.", "install_mismatch")};
    }
    // Has to come before the token is erased: a terminal refused here keeps its token and can try
    // again with it.
    if (auto refusal = blocked()) {
        return *refusal;
    }
    // Rotation: the old refresh token is spent.
    m_refresh.erase(found);
    // The iterator is no longer valid after the erase, but terminal points into m_state and still
    // is. Each refresh replaces the whole earlier report.
    terminal->deviceReport = withoutKeys(body, {"refresh_token", "install_id"});
    const TokenGrant grant = grantTokens(*terminal);
    return {200,
        Json{{"access_token", grant.accessToken}, {"refresh_token", grant.refreshToken}, {"expires_in", grant.expiresIn},
            {"token_type", "Bearer"}}};
}

// Takes remaining bills on the strength of a refresh token. The token is looked up but not spent,
// so it can serve several batches, and a revoked terminal is not turned away: handoverClosed is
// what ends it.
FakeBackend::Reply FakeBackend::handover(const LoggedRequest& request)
{
    const Json body = request.json();
    if (!body.is_object() || !isText(body, "refresh_token") || !body.contains("sales") || !body["sales"].is_array()) {
        return {400, wire::errorBody("A refresh token and a list of sales are needed.", "bad_request")};
    }
    const auto found = m_refresh.find(body["refresh_token"].get<std::string>());
    TerminalRecord* terminal = found == m_refresh.end() ? nullptr : m_state.terminal(found->second);
    if (!terminal || !isText(body, "install_id") || body["install_id"] != terminal->installId) {
        return {401, wire::errorBody("The office does not know this terminal's sign-in.", "invalid_refresh_token")};
    }
    if (terminal->handoverClosed) {
        return {403, wire::errorBody("This terminal's bills are no longer taken.", "handover_closed")};
    }
    Json results = Json::array();
    for (const Json& sale : body["sales"]) {
        // Bills are judged and booked just as in sales(), including stock and flags; only the
        // answer differs.
        Json result = judgeSale(sale, *terminal);
        if (result.is_null()) {
            continue;
        }
        // An accepted bill is reported as received with its event id alone, leaving out order
        // number, flags and the duplicate mark. Rejections pass through with their message.
        if (result["status"] == "accepted") {
            result = {{"event_id", result["event_id"]}, {"status", "received"}};
        }
        results.push_back(std::move(result));
    }
    return {200, Json{{"results", results}}};
}

FakeBackend::Reply FakeBackend::me(TerminalRecord& terminal) { return {200, terminalJson(terminal)}; }

FakeBackend::Reply FakeBackend::cashiers()
{
    return {200, Json{{"cashiers", m_state.cashiers}, {"pin_policy", {{"length", 6}}}}};
}

FakeBackend::Reply FakeBackend::catalog(const LoggedRequest& request)
{
    long long limit = 0;
    long long offset = 0;
    std::optional<long long> known;
    // Each value that isn't a whole number ends in one 400, whose text comes from the exception.
    try {
        limit = toInteger(request.queryValue("limit")).value_or(500);
        offset = toInteger(request.queryValue("offset")).value_or(0);
        known = toInteger(request.queryValue("known_version"));
    } catch (const std::invalid_argument& e) {
        return {400, wire::errorBody(e.what(), "bad_request")};
    }
    // A limit of 0 or less means the default 500, 2000 is cut to 500, and 20 stays 20.
    limit = std::clamp<long long>(limit <= 0 ? 500 : limit, 1, 500);
    offset = std::max<long long>(offset, 0);
    const long long total = static_cast<long long>(m_state.catalog.size());
    // Simulates a catalog that changes while a client pages through it. With the setting at 2, two
    // pages carry the old version and the third the new one. Clearing the setting makes it happen
    // once.
    if (m_state.catalogChangeAfterPages > 0 && m_catalogPagesRead >= m_state.catalogChangeAfterPages) {
        ++m_state.catalogVersion;
        m_state.catalogChangeAfterPages = 0;
        m_catalogPagesRead = 0;
    }
    // Compared after the possible version change, so a client that knows the old version is sent
    // items again.
    if (known && *known == m_state.catalogVersion) {
        return {200,
            Json{{"items", Json::array()}, {"total", total}, {"offset", 0}, {"version", m_state.catalogVersion},
                {"unchanged", true}}};
    }
    // Every page then starts at 0 and says so, which a client that trusts only its own count would
    // read forever.
    if (m_state.hostilePaging.repeatCatalogOffset) {
        offset = 0;
    }
    // A negative setting turns this off. With 500, the first page of 500 succeeds and the next one
    // gets 503.
    if (m_state.hostilePaging.failCatalogFromOffset >= 0 && offset >= m_state.hostilePaging.failCatalogFromOffset) {
        return {503, wire::errorBody("catalog unavailable", "unavailable")};
    }
    Json items = Json::array();
    // An offset at or past the end gives an empty page rather than an error.
    for (long long i = offset; i < total && i < offset + limit; ++i) {
        items.push_back(m_state.catalog[std::size_t(i)]);
    }
    // Counts only pages that carried an answer with items or an empty range; unchanged and failed
    // answers returned earlier.
    if (m_state.catalogChangeAfterPages > 0) {
        ++m_catalogPagesRead;
    }
    const auto& hostile = m_state.hostilePaging;
    // The total may be overstated on purpose: 1000 items with 3 added report 1003, though no page
    // ever brings the last three.
    return {200,
        Json{{"items", items}, {"total", total + hostile.overstateTotal}, {"offset", offset}, {"version", m_state.catalogVersion},
            {"unchanged", false}}};
}

FakeBackend::Reply FakeBackend::stock(const LoggedRequest& request)
{
    long long limit = 0;
    long long offset = 0;
    std::optional<Clock::time_point> since;
    // Cut to whole milliseconds because that is all the cursor can carry; otherwise later pages
    // would show a different time than the first.
    Clock::time_point snapshot = std::chrono::floor<std::chrono::milliseconds>(Clock::now());
    bool firstPage = true;
    try {
        limit = toInteger(request.queryValue("limit")).value_or(500);
        // Unlike the numbers, a bad time doesn't throw, so it needs its own answer.
        if (auto text = request.queryValue("since")) {
            since = wire::parseIso(*text);
            if (!since) {
                return {400, wire::errorBody("\"since\" is not an ISO-8601 time.", "bad_request")};
            }
        }
        // The cursor carries the offset and the moment the first page was read.
        if (auto cursor = request.queryValue("cursor")) {
            const auto parts = wire::split(*cursor, '@');
            if (parts.size() != 2) {
                return {400, wire::errorBody("Unknown cursor.", "bad_cursor")};
            }
            offset = *toInteger(parts[0]);
            firstPage = false;
            // A cursor such as 500@1700000000000 means offset 500 and the moment of the first
            // page. All pages thus give the same next_since, and a change made while paging is
            // later than it and comes with the next read.
            snapshot = Clock::time_point(std::chrono::milliseconds(*toInteger(parts[1])));
        }
    } catch (const std::invalid_argument&) {
        return {400, wire::errorBody("Unreadable paging values.", "bad_request")};
    }
    limit = std::clamp<long long>(limit <= 0 ? 500 : limit, 1, 500);
    if (firstPage) {
        // Only a first page counts as a new read, and the recorded time never moves backwards.
        m_state.lastStockRead = std::max(m_state.lastStockRead, snapshot);
    }

    std::vector<const Json*> changed;
    changed.reserve(m_state.stock.size());
    // Collects pointers to save copying whole entries; they stay valid because this method doesn't
    // change the stock map.
    for (const auto& [variant, level] : m_state.stock) {
        if (!since) {
            changed.push_back(&level);
            continue;
        }
        const auto updated = wire::parseIso(level.value("updated_at", std::string()));
        // Strictly later, so an entry stamped exactly at since is not sent again. One without a
        // readable time is left out here, though a full read includes it.
        if (updated && *updated > *since) {
            changed.push_back(&level);
        }
    }
    Json items = Json::array();
    const long long count = static_cast<long long>(changed.size());
    for (long long i = offset; i < count && i < offset + limit; ++i) {
        items.push_back(*changed[std::size_t(i)]);
    }
    Json answer = {{"items", items}, {"next_since", wire::isoUtc(snapshot)}, {"full", !since}};
    const auto& hostile = m_state.hostilePaging;
    // With 1200 entries and a limit of 500, offsets 0 and 500 get a cursor and 1000 doesn't, which
    // tells the client it is done. An overstated total keeps cursors coming past the real end.
    if (offset + limit < count + hostile.overstateTotal) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(snapshot.time_since_epoch()).count();
        // In the repeating mode the first page points to the second, and the second points to
        // itself.
        const long long next = hostile.repeatStockCursor ? limit : offset + limit;
        answer["next_cursor"] = std::to_string(next) + "@" + std::to_string(ms);
    }
    return {200, answer};
}

// Sends the feed whole or not at all: there is no paging, and a matching known_version gets a
// short answer without lists.
FakeBackend::Reply FakeBackend::wholesale(const LoggedRequest& request)
{
    const Json& feed = m_state.wholesale;
    if (!feed.value("enabled", false)) {
        return {200, Json{{"enabled", false}}};
    }
    const Json version = feed.value("version", Json());
    const auto known = request.queryValue("known_version");
    // A stored version that isn't text never matches, so the full feed is sent each time.
    if (known && version.is_string() && *known == version.get<std::string>()) {
        return {200, Json{{"enabled", true}, {"version", version}, {"unchanged", true}}};
    }
    return {200,
        Json{{"enabled", true}, {"version", version}, {"unchanged", false}, {"accounts", feed.value("accounts", Json::array())},
            {"price_lists", feed.value("price_lists", Json::array())}, {"prices", feed.value("prices", Json::array())}}};
}

// Decides one sale and books it if accepted. Scripted verdicts come first, then sales already
// booked, then the checks of the bill. Stock and counters change only after the last check, so a
// bill rejected by them leaves no trace. A null result means the sale is to be left out of the
// answer.
Json FakeBackend::judgeSale(const Json& sale, TerminalRecord& terminal)
{
    if (!sale.is_object() || !isText(sale, "event_id")) {
        return {{"status", "rejected"}, {"error", {{"message", "The bill has no event id."}}}};
    }
    const std::string eventId = sale["event_id"];
    const auto rejected = [&](const std::string& message) {
        return Json{{"event_id", eventId}, {"status", "rejected"}, {"error", {{"message", message}}}};
    };
    const auto accepted = [&](const AcceptedSale& a, bool duplicate) {
        return Json{{"event_id", eventId}, {"status", "accepted"}, {"order_number", a.orderNumber}, {"flags", a.flags},
            {"duplicate", duplicate}};
    };

    // Looked up before the booked sales, so a scripted omission or rejection also holds for a sale
    // accepted earlier.
    const auto verdict = m_state.saleVerdicts.find(eventId);
    if (verdict != m_state.saleVerdicts.end()) {
        if (verdict->second.kind == SaleVerdict::Kind::Omit) {
            return nullptr;
        }
        if (verdict->second.kind == SaleVerdict::Kind::Reject) {
            return rejected(verdict->second.message);
        }
        if (verdict->second.kind == SaleVerdict::Kind::Duplicate) {
            // Claims a duplicate even on first sight. If the sale isn't booked yet, it is booked
            // now with the scripted flags, without checking the bill or touching stock, so that
            // later answers give the same order number.
            if (const auto known = m_state.acceptedSales.find(eventId); known != m_state.acceptedSales.end()) {
                return accepted(known->second, true);
            }
            char number[32];
            std::snprintf(number, sizeof number, "ORD-%06lld", m_state.nextOrderNumber++);
            AcceptedSale booked{"ord_" + wire::randomHex(8), number, terminal.id, verdict->second.flags, sale, Clock::now()};
            // Built before the record is moved into the map, as it reads the order number and
            // flags from it.
            Json answer = accepted(booked, true);
            m_state.acceptedSales[eventId] = std::move(booked);
            m_state.acceptedOrder.push_back(eventId);
            return answer;
        }
    }
    // A re-sent event id is the same sale: answered as before, booked once.
    if (const auto known = m_state.acceptedSales.find(eventId); known != m_state.acceptedSales.end()) {
        return accepted(known->second, true);
    }

    if (!isText(sale, "invoice_number")) {
        return rejected("The bill has no invoice number.");
    }
    if (!sale.contains("items") || !sale["items"].is_array()) {
        return rejected("The bill has no item list.");
    }
    // Later steps read variant_id and quantity without checking again, so every line has to pass
    // here. A quantity must be a whole number above zero.
    for (const Json& item : sale["items"]) {
        if (!item.is_object() || !isText(item, "variant_id") || !item.contains("quantity")
            || !item["quantity"].is_number_integer() || item["quantity"].get<long long>() <= 0) {
            return rejected("A line of the bill has no product or quantity.");
        }
    }
    if (!sale.contains("totals") || !sale["totals"].is_object() || !sale["totals"].contains("total_minor")
        || !sale["totals"]["total_minor"].is_number_integer()) {
        return rejected("The bill has no totals.");
    }
    if (!sale.contains("payments") || !sale["payments"].is_array()) {
        return rejected("The bill has no payment list.");
    }

    Json flags = Json::array();
    // Any verdict that reaches this point still accepts the sale, with its own flags in place of
    // the computed ones.
    if (verdict != m_state.saleVerdicts.end()) {
        flags = verdict->second.flags;
    } else {
        bool priceDiffers = false;
        bool shortfall = false;
        bool inactive = false;
        for (const Json& line : sale["items"]) {
            const std::string variant = line["variant_id"];
            const auto item = std::find_if(m_state.catalog.begin(), m_state.catalog.end(),
                [&](const Json& c) { return c.value("id", std::string()) == variant; });
            // A product missing from the catalog counts as inactive; it has no price or tracking
            // setting to compare.
            if (item == m_state.catalog.end()) {
                inactive = true;
                continue;
            }
            // A line that sends no unit price raises no flag.
            if (line.contains("unit_price_minor") && line["unit_price_minor"] != (*item)["price_minor"]) {
                priceDiffers = true;
            }
            const auto level = m_state.stock.find(variant);
            // A shortfall is only flagged, as the goods have already been sold. With 2 available a
            // quantity of 3 raises it, a quantity of 2 doesn't, and neither do products that
            // aren't tracked or have no stock entry.
            if (item->value("track_stock", false) && level != m_state.stock.end()
                && level->second.value("available", 0LL) < line["quantity"].get<long long>()) {
                shortfall = true;
            }
        }
        // Flags are added after the loop, so each code appears once however many lines caused it.
        const auto flag = [&](const char* code) { flags.push_back({{"code", code}, {"message", nullptr}}); };
        if (shortfall) {
            flag("stock_shortfall");
        }
        if (priceDiffers) {
            flag("price_differs");
        }
        if (inactive) {
            flag("product_inactive");
        }
    }

    // The sale takes its goods off the shelf.
    const std::string now = stockStamp();
    for (const Json& line : sale["items"]) {
        const auto level = m_state.stock.find(line["variant_id"].get<std::string>());
        if (level != m_state.stock.end()) {
            // May go below zero: 2 available less 3 sold leaves -1. The new stamp is what makes
            // the entry show up in a stock read with since.
            level->second["available"] = level->second.value("available", 0LL) - line["quantity"].get<long long>();
            level->second["updated_at"] = now;
        }
    }
    if (const auto seq = invoiceSequence(sale["invoice_number"])) {
        // Takes the larger value, so a bill that arrives late, say 40 after 42, doesn't set the
        // counter back.
        terminal.lastInvoiceSeq = std::max(terminal.lastInvoiceSeq, *seq);
    }
    char number[32];
    // The counter is padded to six digits, 42 becoming ORD-000042, and moves on with each booking.
    std::snprintf(number, sizeof number, "ORD-%06lld", m_state.nextOrderNumber++);
    AcceptedSale booked{"ord_" + wire::randomHex(8), number, terminal.id, flags, sale, Clock::now()};
    Json answer = accepted(booked, false);
    // From here on the same event id is answered from this record, with the duplicate mark and the
    // first order number.
    m_state.acceptedSales[eventId] = std::move(booked);
    m_state.acceptedOrder.push_back(eventId);
    return answer;
}

FakeBackend::Reply FakeBackend::sales(const LoggedRequest& request, TerminalRecord& terminal)
{
    const Json body = request.json();
    if (!body.is_object() || !body.contains("sales") || !body["sales"].is_array()) {
        return {400, wire::errorBody("A list of sales is needed.", "bad_request")};
    }
    Json results = Json::array();
    // Sales are judged in turn, not as one unit: a rejected one doesn't undo the others, an
    // earlier one lowers the stock the next is measured against, and an event id repeated within
    // the list is booked once.
    for (const Json& sale : body["sales"]) {
        Json result = judgeSale(sale, terminal);
        if (!result.is_null()) {
            results.push_back(std::move(result));
        }
    }
    // The status is 200 even if every sale was rejected; the client has to read each result and
    // notice events that got none.
    return {200, Json{{"results", results}}};
}

FakeBackend::Reply FakeBackend::heartbeat(const LoggedRequest& request)
{
    const Json body = request.json();
    if (!body.is_object()) {
        return {400, wire::errorBody("The heartbeat must be a JSON object.", "bad_request")};
    }
    // Each body is kept whole and in order of arrival, and its fields are not checked.
    m_state.heartbeats.push_back(body);
    return {200, Json{{"ok", true}}};
}

} // namespace fakebackend
