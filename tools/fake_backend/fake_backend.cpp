#include "fake_backend/fake_backend.h"

#include "models/transfer/branding_defaults.h"

#include <httplib.h>

#include <algorithm>

namespace fakebackend {

namespace {

// With a charset the HTTP library leaves answers uncompressed: its brotli at
// top quality costs far more than it saves on loopback, and would dominate
// any timing of the till taken against this backend.
const char* const kJson = "application/json; charset=utf-8";

// The log counts and the forced, delay, lost and bodiless maps are looked up by this string, for
// example "GET /terminal/me". The path must be the decoded one that record() builds, or a control
// set by a test never matches.
std::string key(const std::string& method, const std::string& path) { return method + " " + path; }

} // namespace

// Returns a pointer into the terminals vector, so it dangles once the vector grows or is replaced.
// Inside FakeBackend, use it only while m_mutex is held. Null means no terminal has this id.
TerminalRecord* BackendState::terminal(const std::string& id)
{
    for (auto& t : terminals) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}

std::optional<std::string> LoggedRequest::header(const std::string& name) const
{
    // record() stores names in lower case already, so only the wanted name needs folding. When a
    // header was sent more than once, the first stored one wins.
    const std::string wanted = wire::lower(name);
    for (const auto& [k, v] : headers) {
        if (k == wanted) {
            return v;
        }
    }
    return std::nullopt;
}

// Names are matched exactly, case included, and the first of repeated names wins. A parameter
// stored with an empty value still returns that empty string; nullopt means it was absent.
std::optional<std::string> LoggedRequest::queryValue(const std::string& k) const
{
    for (const auto& [name, value] : query) {
        if (name == k) {
            return value;
        }
    }
    return std::nullopt;
}

Json LoggedRequest::json() const
{
    // The last argument turns parse exceptions off, so bad input, an empty body included, yields a
    // discarded value, which becomes null on the next line.
    Json parsed = Json::parse(body, nullptr, false);
    return parsed.is_discarded() ? Json() : parsed;
}

FakeBackend::FakeBackend() : m_server(std::make_unique<httplib::Server>())
{
    m_state.branch = {{"address_line", "12, 100 Feet Road"}, {"address_line2", "HAL 2nd Stage, Indiranagar"},
        {"city", "Bengaluru"}, {"state", "Karnataka"}, {"pincode", "560038"}, {"phone", "+918041234567"},
        {"email", "indiranagar@sharmakirana.in"}, {"gstin", "29ABCDE1234F1Z5"},
        {"receipt_header", "Sharma Kirana - fresh every day"}, {"receipt_footer", "Thank you! Visit again."}};
    m_state.modules = {{"procurement", true}, {"inventory", true}};
    m_state.branding = {{"app_name", pos::kDefaultAppName}, {"primary_color", "#2F6FED"}, {"sidebar_color", nullptr},
        {"logo_url", nullptr}, {"show_powered_by", true}, {"version", 1}};
    m_state.wholesale = {{"enabled", false}};
    // This terminal uses the public constant as its id, so issueTokens(kTerminalId, ...) works on
    // a new backend before anything is seeded.
    TerminalRecord first;
    first.id = kTerminalId;
    first.code = "BLR01-T1";
    first.name = "Counter 1";
    m_state.terminals.push_back(first);

    // One catch-all handler serves the five methods, so routing and 404 answers are decided in
    // route() and unknown paths are logged too. The handler captures this, so the object has to
    // stay where it was built.
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); };
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    m_server->Put(".*", handler);
    m_server->Patch(".*", handler);
    m_server->Delete(".*", handler);
}

// The server thread must be joined before the members go, because its handlers use the mutex, the
// state and the log.
FakeBackend::~FakeBackend() { stop(); }

int FakeBackend::start(int port)
{
    // The port is bound here, before the thread starts, so a failure can be returned as -1 and a
    // freely picked port is known to the caller. On failure no thread exists, and stop() then has
    // nothing to join.
    m_port = port == 0 ? m_server->bind_to_any_port("127.0.0.1") : (m_server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (m_port <= 0) {
        return m_port;
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() only reaches a server that is already listening.
    for (int i = 0; i < 5000 && !m_server->is_running(); ++i) {
        // Polls in steps of 1 ms, at most 5000 times, so the wait is bounded at roughly five
        // seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return m_port;
}

void FakeBackend::stop()
{
    {
        // The flag changes under the mutex that wait() holds while testing it. Otherwise a request
        // could test the flag, miss the notification and sleep out its full delay.
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    // Held requests are woken before the join, since the server thread cannot finish while one of
    // them is still sleeping in wait().
    m_stopping.notify_all();
    // This test makes a second stop(), or one after a failed start(), harmless.
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

std::string FakeBackend::baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/api/v1"; }

// --- State -------------------------------------------------------------------

void FakeBackend::update(const std::function<void(BackendState&)>& change)
{
    // The callback runs with the lock held. It must work only on the state it is given: calling
    // snapshot(), setStock() or another locking method from inside it would deadlock.
    std::lock_guard lock(m_mutex);
    change(m_state);
}

BackendState FakeBackend::snapshot() const
{
    // Hands out a full copy, so a test can read it without the lock, and later requests do not
    // alter it.
    std::lock_guard lock(m_mutex);
    return m_state;
}

void FakeBackend::addPairingCode(const std::string& code, const std::string& terminalId, int uses)
{
    std::lock_guard lock(m_mutex);
    m_state.pairingCodes.push_back({code, terminalId, uses});
}

TokenGrant FakeBackend::issueTokens(const std::string& terminalId, const std::string& installId)
{
    std::lock_guard lock(m_mutex);
    TerminalRecord* terminal = m_state.terminal(terminalId);
    if (!terminal) {
        // An unknown terminal throws to the caller here, since this is a test's own mistake and
        // there is no request to answer.
        throw std::invalid_argument("no such terminal: " + terminalId);
    }
    // Replaces an earlier install id. Tokens granted before stay in the maps, because
    // grantTokens() only adds.
    terminal->installId = installId;
    return grantTokens(*terminal);
}

void FakeBackend::expireAccessTokens()
{
    std::lock_guard lock(m_mutex);
    for (auto& [token, access] : m_access) {
        // Entries are aged rather than erased, so authorise() answers "token_expired" and not
        // "invalid_token". Refresh tokens are untouched, and tokens granted afterwards get a
        // normal lifetime.
        access.expiresAt = Clock::now() - std::chrono::seconds(1);
    }
}

bool FakeBackend::isAccessTokenValid(const std::string& token) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_access.find(token);
    // Looks only at the token and its expiry. A revoked terminal or a switched-off branch does not
    // show here, though authorise() would refuse the request.
    return it != m_access.end() && it->second.expiresAt > Clock::now();
}

std::string FakeBackend::addCashier(const std::string& name, const std::string& pin, std::vector<std::string> roles,
    std::vector<std::string> permissions, int iterations)
{
    const std::string salt = wire::randomHex(16);
    // The hash is worked out before the lock is taken, because many PBKDF2 rounds are slow and
    // would stall requests being served. Only the salt, the round count and the hash are kept, not
    // the PIN.
    const std::string hash = wire::pbkdf2Hex(pin, salt, iterations);
    const std::string id = "usr_" + wire::randomHex(6);
    Json cashier = {{"id", id}, {"name", name}, {"roles", roles}, {"permissions", permissions},
        {"pin", {{"scheme", "pbkdf2_sha256"}, {"iterations", iterations}, {"salt", salt}, {"hash", hash}}}, {"pin_version", 1},
        {"updated_at", wire::isoUtc(Clock::now())}};
    std::lock_guard lock(m_mutex);
    m_state.cashiers.push_back(std::move(cashier));
    return id;
}

void FakeBackend::setCatalog(std::vector<Json> items)
{
    std::lock_guard lock(m_mutex);
    m_state.catalog = std::move(items);
    // The version moves under the same lock as the items, so no request sees new items under the
    // old version.
    ++m_state.catalogVersion;
}

void FakeBackend::setStock(const std::string& variantId, long long available, long long reserved, long long inTransit)
{
    std::lock_guard lock(m_mutex);
    // Replaces the whole entry, so a reserved or in-transit figure left out of the call goes back
    // to 0.
    m_state.stock[variantId] = {{"variant_id", variantId}, {"available", available}, {"reserved", reserved},
        {"in_transit", inTransit}, {"reorder_level", nullptr}, {"updated_at", stockStamp()}};
}

std::string FakeBackend::stockStamp() const
{
    // A change always lands after the last read began, so a change pull from
    // that read's "next_since" finds it, and nothing the read already had.
    const auto now = std::chrono::floor<std::chrono::milliseconds>(Clock::now());
    // Takes the later of the present time, cut to whole milliseconds, and one millisecond past the
    // last stock read. With a last read at 10:00:00.500, a change in that same millisecond is
    // stamped .501, while a change at .750 keeps .750.
    return wire::isoUtc(std::max<Clock::time_point>(now, m_state.lastStockRead + std::chrono::milliseconds(1)));
}

void FakeBackend::setSaleVerdict(const std::string& eventId, SaleVerdict verdict)
{
    std::lock_guard lock(m_mutex);
    m_state.saleVerdicts[eventId] = std::move(verdict);
}

void FakeBackend::setStaticFile(const std::string& path, std::string body, std::string contentType, bool chunked)
{
    std::lock_guard lock(m_mutex);
    m_state.staticFiles[path] = {std::move(body), std::move(contentType), chunked};
}

void FakeBackend::removeStaticFile(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_state.staticFiles.erase(path);
}

// The path is appended unchanged, so it has to begin with a slash.
std::string FakeBackend::urlFor(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

// --- Test controls ------------------------------------------------------------

void FakeBackend::forceAnswer(const std::string& method, const std::string& path, int status, std::string body, int times,
    std::vector<std::pair<std::string, std::string>> headers)
{
    std::lock_guard lock(m_mutex);
    // Replaces an earlier forced answer for the same method and path, along with whatever count it
    // had left.
    m_forced[key(method, path)] = {status, std::move(body), std::move(headers), times};
}

void FakeBackend::forceAnswer(const std::string& method, const std::string& path, int status, const Json& body, int times)
{
    // A null body becomes an empty string, so the answer goes out with no content instead of the
    // text "null". No lock is taken here, because the overload it calls takes it.
    forceAnswer(method, path, status, body.is_null() ? std::string() : body.dump(), times);
}

void FakeBackend::setDelay(const std::string& method, const std::string& path, std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_mutex);
    // With an empty path the key is just the method and a space, which serve() tries when the path
    // has no delay of its own. Setting 0 for one path therefore exempts it from the method's
    // general delay.
    m_delays[key(method, path)] = delay;
}

void FakeBackend::loseAnswers(const std::string& method, const std::string& path, int times)
{
    std::lock_guard lock(m_mutex);
    // The count falls to 0 and then has no effect. A negative count is never lowered, so it lasts
    // until it is set again.
    m_lost[key(method, path)] = times;
}

void FakeBackend::answerWithoutBody(const std::string& method, const std::string& path, int times)
{
    std::lock_guard lock(m_mutex);
    m_bodiless[key(method, path)] = times;
}

int FakeBackend::callCount(const std::string& method, const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_counts.find(key(method, path));
    // Counts requests as they arrive, so forced, delayed, refused and lost ones are included.
    return it == m_counts.end() ? 0 : it->second;
}

std::vector<LoggedRequest> FakeBackend::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<LoggedRequest> FakeBackend::requestsTo(const std::string& method, const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    std::vector<LoggedRequest> out;
    std::copy_if(m_log.begin(), m_log.end(), std::back_inserter(out),
        [&](const LoggedRequest& r) { return r.method == method && r.path == path; });
    return out;
}

void FakeBackend::clearLog()
{
    std::lock_guard lock(m_mutex);
    // The log and the counts are cleared together so that callCount() and requestsTo() keep
    // agreeing. Forced answers, delays and the other controls stay in force.
    m_log.clear();
    m_counts.clear();
}

// --- Serving --------------------------------------------------------------------

LoggedRequest FakeBackend::record(const httplib::Request& req)
{
    LoggedRequest r;
    r.method = req.method;
    r.target = req.target;
    const std::size_t mark = r.target.find('?');
    // Without a "?" the mark is npos, and substr then takes the whole target.
    std::string rawPath = r.target.substr(0, mark);
    const std::string rawQuery = mark == std::string::npos ? std::string() : r.target.substr(mark + 1);
    const std::string prefix = "/api/v1";
    bool outside = false;
    if (rawPath.compare(0, prefix.size(), prefix) == 0) {
        rawPath = rawPath.substr(prefix.size());
    } else {
        r.segments.push_back(""); // outside the API: routes to 404
        outside = true;
    }
    // A bare "/api/v1" or "/api/v1/" yields no segments. Dropping the leading slash keeps split()
    // from producing an empty first segment, which would mark the request as outside the API.
    if (rawPath.size() > 1) {
        // Splitting comes before decoding. "/returns/bills/INV%2F0001" gives the segments
        // "returns", "bills" and "INV/0001"; decoded first, the bill number would fall apart into
        // two.
        for (const std::string& part : wire::split(rawPath.substr(1), '/')) {
            r.segments.push_back(wire::percentDecode(part, false));
        }
    }
    for (const std::string& segment : r.segments) {
        r.path += "/" + segment;
    }
    if (outside) {
        // Static files are logged and counted by their own path.
        r.path = wire::percentDecode(rawPath, false);
    }
    r.query = wire::parseQuery(rawQuery);
    for (const auto& [name, value] : req.headers) {
        r.headers.emplace_back(wire::lower(name), value);
    }
    r.body = req.body;

    // The parsing above touches only locals, so the lock starts here. Logging happens before a
    // delay or a forced answer, which lets a test see a request that is still being held.
    std::lock_guard lock(m_mutex);
    m_log.push_back(r);
    ++m_counts[key(r.method, r.path)];
    return r;
}

void FakeBackend::wait(std::chrono::milliseconds delay)
{
    if (delay.count() <= 0) {
        return;
    }
    std::unique_lock lock(m_mutex);
    // Remembers the release count at the start, so releaseDelayed() frees only requests already
    // waiting. If the count is 3 here and becomes 4, this request goes on, while one arriving
    // later starts from 4 and waits its own time.
    const unsigned release = m_releases;
    // wait_for gives up the mutex while it sleeps, so other requests are served meanwhile. The
    // predicate guards against spurious wake-ups.
    m_stopping.wait_for(lock, delay, [this, release] { return m_stopped || m_releases != release; });
}

void FakeBackend::releaseDelayed()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_releases;
    }
    m_stopping.notify_all();
}

void FakeBackend::serve(const httplib::Request& req, httplib::Response& res)
{
    const LoggedRequest request = record(req);
    std::chrono::milliseconds delay{0};
    std::optional<Forced> forced;
    {
        std::lock_guard lock(m_mutex);
        // A delay for the exact path wins over the one for the whole method; the two are not added
        // up.
        if (auto it = m_delays.find(key(request.method, request.path)); it != m_delays.end()) {
            delay = it->second;
        } else if (auto all = m_delays.find(key(request.method, "")); all != m_delays.end()) {
            delay = all->second;
        }
        if (auto it = m_forced.find(key(request.method, request.path)); it != m_forced.end()) {
            // Copied before the count is lowered, because the entry may be erased just below. With
            // times 1 the count reaches 0, the entry goes, and the next request is handled as
            // usual; -1 is never lowered.
            forced = it->second;
            if (it->second.times > 0 && --it->second.times == 0) {
                m_forced.erase(it);
            }
        }
    }
    // A keyed write is booked once: the same key and body again get the
    // first answer; the same key still being worked on gets 409, as a
    // server that holds the key for the first request would answer.
    const std::optional<std::string> idempotencyKey
        = request.method == "GET" || forced ? std::nullopt : request.header("idempotency-key");
    // Method and path are part of the key, so the same Idempotency-Key on another path is a
    // separate write. A forced answer skips this bookkeeping, and a retry after it counts as the
    // first attempt.
    const std::string keyed = idempotencyKey ? key(request.method, request.path) + " " + *idempotencyKey : std::string();
    if (idempotencyKey) {
        std::lock_guard lock(m_mutex);
        std::optional<Reply> early;
        if (m_keysInFlight.count(keyed)) {
            early = Reply{409, wire::errorBody("This request is still being worked on.", "idempotency_in_flight")};
        } else if (const auto done = m_state.keyedAnswers.find(keyed); done != m_state.keyedAnswers.end()) {
            const auto sent = m_state.keyedRequests.find(keyed);
            // Bodies are compared as parsed JSON, so a difference in spacing is not a mismatch.
            if (sent != m_state.keyedRequests.end() && sent->second != request.json()) {
                early = Reply{422, wire::errorBody("This key was already used for another request.", "idempotency_mismatch")};
            } else {
                // Only the first answer's body is kept, so a repeat gets 200 even when the first
                // status was another 2xx.
                early = Reply{200, done->second};
            }
        }
        // These answers return before the delay and do not use up a lost or bodiless count.
        if (early) {
            res.status = early->status;
            if (!early->body.is_null()) {
                res.set_content(early->body.dump(), kJson);
            }
            return;
        }
        // Entered under the same lock as the check above, so of two simultaneous requests with one
        // key only one gets through.
        m_keysInFlight.insert(keyed);
    }
    // Called with no lock held, since wait() takes m_mutex itself.
    wait(delay);

    if (forced) {
        res.status = forced->status;
        for (const auto& [name, value] : forced->headers) {
            res.set_header(name, value);
        }
        if (!forced->body.empty()) {
            res.set_content(forced->body, kJson);
        }
        return;
    }

    Reply reply;
    bool lost = false;
    bool bodiless = false;
    {
        std::lock_guard lock(m_mutex);
        // No segments means the bare API root; an empty first segment is record()'s mark for a
        // path outside the API. If no static file matches, the request goes on to route() and ends
        // in a 404.
        if (request.segments.empty() || request.segments[0].empty()) {
            if (auto file = m_state.staticFiles.find(request.path); file != m_state.staticFiles.end()) {
                res.status = 200;
                if (!file->second.chunked) {
                    res.set_content(file->second.body, file->second.contentType);
                    return;
                }
                // The provider runs after this function has returned and the lock is gone, so it
                // shares ownership of its own copy. Replacing or removing the file meanwhile does
                // not disturb the download.
                auto body = std::make_shared<std::string>(file->second.body);
                res.set_chunked_content_provider(file->second.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= body->size()) {
                        sink.done();
                        return true;
                    }
                    // Sends at most 64 KiB a time: a body of 150000 bytes goes out as 65536, 65536
                    // and 18928.
                    const std::size_t n = std::min<std::size_t>(64 * 1024, body->size() - offset);
                    return sink.write(body->data() + offset, n);
                });
                return;
            }
        }
        // Handlers run one at a time under m_mutex. Turning an exception into a 500 lets the code
        // below still release the idempotency key.
        try {
            reply = route(request);
        } catch (const std::exception& e) {
            reply = {500, wire::errorBody(std::string("The fake backend failed: ") + e.what(), "internal")};
        }
        if (idempotencyKey) {
            m_keysInFlight.erase(keyed);
            // Only successes are remembered, so a write that failed can be tried again with the
            // same key.
            if (reply.status / 100 == 2) {
                m_state.keyedAnswers[keyed] = reply.body;
                m_state.keyedRequests[keyed] = request.json();
            }
        }
        saveStateLocked();
        // Decided after the write is booked and saved, so a till that gets the 502 and retries
        // with the same key receives the stored answer and books nothing twice.
        if (auto it = m_lost.find(key(request.method, request.path)); it != m_lost.end() && it->second != 0) {
            lost = true;
            if (it->second > 0) {
                --it->second;
            }
        }
        // The count is used up only by a success that was not lost; an error answer leaves it for
        // a later request.
        if (auto it = m_bodiless.find(key(request.method, request.path));
            !lost && reply.status / 100 == 2 && it != m_bodiless.end() && it->second != 0) {
            bodiless = true;
            if (it->second > 0) {
                --it->second;
            }
        }
    }
    if (lost) {
        res.status = 502;
        return;
    }
    res.status = reply.status;
    if (!reply.body.is_null() && !bodiless) {
        res.set_content(reply.body.dump(), kJson);
    }
}

FakeBackend::Reply FakeBackend::route(const LoggedRequest& request)
{
    const Segments& s = request.segments;
    const std::string& m = request.method;
    const Reply notFound{404, wire::errorBody("Not found", "not_found")};
    if (s.size() < 2 || s[0] != "terminal") {
        return notFound;
    }
    const std::string& what = s[1];
    // These three come before authorise(), so no access token is asked for at this point.
    if (s.size() == 2 && m == "POST") {
        if (what == "pair") {
            return pair(request);
        }
        if (what == "refresh") {
            return refresh(request);
        }
        if (what == "handover") {
            return handover(request);
        }
    }

    // The terminal pointer is null whenever a refusal is set, so the refusal has to be tested
    // first.
    auto [terminal, refusal] = authorise(request);
    if (refusal) {
        return *refusal;
    }
    if (s.size() == 2 && m == "GET") {
        if (what == "me") {
            return me(*terminal);
        }
        if (what == "cashiers") {
            return cashiers();
        }
        if (what == "catalog") {
            return catalog(request);
        }
        if (what == "stock") {
            return stock(request);
        }
        if (what == "wholesale") {
            return wholesale(request);
        }
    }
    if (s.size() == 2 && m == "POST") {
        if (what == "sales") {
            return sales(request, *terminal);
        }
        if (what == "heartbeat") {
            return heartbeat(request);
        }
    }
    // Whatever was not matched above lands here: longer paths, other methods, and names that were
    // asked for with the wrong method.
    return backOffice(request, *terminal);
}

// --- Authorisation ----------------------------------------------------------------

TokenGrant FakeBackend::grantTokens(TerminalRecord& terminal)
{
    // The lifetime is read at grant time, so changing it in the state affects only later tokens.
    // The refresh token is stored without an expiry.
    TokenGrant grant{"at_" + wire::randomHex(16), "rt_" + wire::randomHex(24), m_state.accessTokenLifetimeSecs};
    m_access[grant.accessToken] = {terminal.id, Clock::now() + std::chrono::seconds(grant.expiresIn)};
    m_refresh[grant.refreshToken] = terminal.id;
    return grant;
}

std::optional<FakeBackend::Reply> FakeBackend::blocked() const
{
    // The business is checked before the branch, so with both switched off the till hears
    // "tenant_inactive".
    if (!m_state.tenantActive) {
        return Reply{403, wire::errorBody("This business is switched off.", "tenant_inactive")};
    }
    if (!m_state.branchActive) {
        return Reply{403, wire::errorBody("This branch is switched off.", "branch_inactive")};
    }
    return std::nullopt;
}

std::pair<TerminalRecord*, std::optional<FakeBackend::Reply>> FakeBackend::authorise(const LoggedRequest& request)
{
    const std::optional<std::string> header = request.header("authorization");
    const std::string scheme = "Bearer ";
    // The scheme must match exactly, case and trailing space included. A header shorter than the
    // scheme simply compares unequal.
    if (!header || header->compare(0, scheme.size(), scheme) != 0) {
        return {nullptr, Reply{401, wire::errorBody("Sign-in required.", "unauthorized")}};
    }
    const auto access = m_access.find(header->substr(scheme.size()));
    if (access == m_access.end()) {
        return {nullptr, Reply{401, wire::errorBody("Unknown access token.", "invalid_token")}};
    }
    // A token expiring at this very instant already counts as expired, the same boundary
    // isAccessTokenValid() uses.
    if (access->second.expiresAt <= Clock::now()) {
        return {nullptr, Reply{401, wire::errorBody("The access token has expired.", "token_expired")}};
    }
    // The token holds only the terminal's id, so the record is looked up afresh and a revocation
    // takes effect on the next request.
    TerminalRecord* terminal = m_state.terminal(access->second.terminalId);
    if (!terminal) {
        return {nullptr, Reply{401, wire::errorBody("Unknown terminal.", "invalid_token")}};
    }
    if (terminal->revoked) {
        return {nullptr, Reply{401, wire::errorBody("This terminal has been revoked.", "terminal_revoked")}};
    }
    // Comes last, so a revoked terminal in a switched-off branch gets 401 "terminal_revoked" and
    // not the 403.
    if (auto refusal = blocked()) {
        return {nullptr, refusal};
    }
    return {terminal, std::nullopt};
}

} // namespace fakebackend
