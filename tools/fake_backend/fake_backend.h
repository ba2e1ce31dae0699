#pragma once

#include "fake_backend/backend_state.h"
#include "fake_backend/wire.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace fakebackend {

// One request as the backend received it.
struct LoggedRequest {
    std::string method;
    // Decoded, below "/api/v1": "/terminal/returns/bills/INV/0001".
    std::string path;
    // The decoded path segments below "/api/v1": a "%2F" stays inside its
    // segment.
    std::vector<std::string> segments;
    // The request target exactly as sent.
    std::string target;
    // Decoded, in the order sent.
    std::vector<std::pair<std::string, std::string>> query;
    // Names in lower case.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::optional<std::string> header(const std::string& name) const;
    std::optional<std::string> queryValue(const std::string& key) const;
    // The body as JSON; null when it is not JSON.
    Json json() const;
};

struct TokenGrant {
    std::string accessToken;
    std::string refreshToken;
    int expiresIn = 0;
};

// An in-memory stand-in for the cloud backend on a loopback port, answering
// the till's endpoints under "/api/v1". Safe to use from any thread: the
// server answers on its own threads.
class FakeBackend {
public:
    // The terminal every backend starts with.
    static constexpr auto kTerminalId = "term_blr01_t1";

    FakeBackend();
    ~FakeBackend();
    FakeBackend(const FakeBackend&) = delete;
    FakeBackend& operator=(const FakeBackend&) = delete;

    // Starts serving on 127.0.0.1; port 0 picks a free one. Returns the port.
    int start(int port = 0);
    void stop();
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>/api/v1"
    std::string baseUrl() const;

    // The demo business: a pairing code, cashiers, an Indian grocery catalog
    // with stock, customers and a wholesale price list.
    void seedDemo();
    // Where the demo's release manifest is served.
    static constexpr auto kDemoManifestPath = "/releases/pos/latest.json";
    // Serves the release manifest the demo till checks, naming `version` as
    // the newest release, so the till finds itself up to date.
    void seedDemoRelease(const std::string& version);
    // An approved purchase order of two lines, nothing received: 20 of a
    // plain item at 2400 paise ("<id>_l1") and 3 serialised phones at
    // 899900 paise ("<id>_l2").
    static Json demoPurchase(const std::string& id, const std::string& number, const std::string& supplierName);
    // Two such orders, "po_demo_1" and "po_demo_2", and three suppliers
    // (two of them active).
    void seedDemoPurchases();

    // --- State -------------------------------------------------------------
    void update(const std::function<void(BackendState&)>& change);
    BackendState snapshot() const;

    // Adds a pairing code for a terminal; `uses` -1 never runs out.
    void addPairingCode(const std::string& code, const std::string& terminalId, int uses = 1);
    // Pairs the terminal with the install and issues a token pair, as a
    // successful pairing would.
    TokenGrant issueTokens(const std::string& terminalId, const std::string& installId);
    // Every access token issued so far is refused from now on.
    void expireAccessTokens();
    bool isAccessTokenValid(const std::string& token) const;
    // A cashier with a PBKDF2 verifier of `pin`; returns the cashier's id.
    std::string addCashier(const std::string& name, const std::string& pin, std::vector<std::string> roles,
        std::vector<std::string> permissions, int iterations = 210000);
    // Replaces the catalog and moves its version on.
    void setCatalog(std::vector<Json> items);
    void setStock(const std::string& variantId, long long available, long long reserved = 0, long long inTransit = 0);
    void setSaleVerdict(const std::string& eventId, SaleVerdict verdict);
    // Serves bytes at a path outside the API, e.g. the release manifest.
    void setStaticFile(
        const std::string& path, std::string body, std::string contentType = "application/octet-stream", bool chunked = false);
    void removeStaticFile(const std::string& path);
    // "http://127.0.0.1:<port>" + path.
    std::string urlFor(const std::string& path) const;
    // A catalog of `count` generated items with stock for each, for the
    // benchmark; replaces the catalog and the stock.
    void seedLargeCatalog(int count);

    // --- Kept state (the demo) ---------------------------------------------
    // From now on writes everything the backend knows, the tokens it issued
    // included, to `folder`/state.json after every request, so a restarted
    // backend still knows its pairings. Reads the file first when there is
    // one, and answers whether it did.
    bool keepStateIn(const std::string& folder);
    // Writes it now, after changes made outside a request (the seeding).
    void saveState();

    // --- Test controls -----------------------------------------------------
    // The next `times` requests to METHOD path (decoded path below the base,
    // e.g. "/terminal/me") get this answer instead; `times` -1 keeps it.
    void forceAnswer(const std::string& method, const std::string& path, int status, std::string body, int times = 1,
        std::vector<std::pair<std::string, std::string>> headers = {});
    void forceAnswer(const std::string& method, const std::string& path, int status, const Json& body, int times = 1);
    // Holds every answer to METHOD path (an empty path: every request) this
    // long before answering.
    void setDelay(const std::string& method, const std::string& path, std::chrono::milliseconds delay);
    // Answers at once every request a delay is holding now.
    void releaseDelayed();
    // The next `times` requests to METHOD path are handled as usual, but the
    // answer is lost on the way: the till gets a 502 with no body.
    void loseAnswers(const std::string& method, const std::string& path, int times = 1);
    // The next `times` requests to METHOD path are handled as usual, and a
    // success goes back with its status but no body.
    void answerWithoutBody(const std::string& method, const std::string& path, int times = 1);
    int callCount(const std::string& method, const std::string& path) const;
    std::vector<LoggedRequest> requests() const;
    std::vector<LoggedRequest> requestsTo(const std::string& method, const std::string& path) const;
    void clearLog();

private:
    struct Forced {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        int times = 1;
    };
    struct Access {
        std::string terminalId;
        Clock::time_point expiresAt;
    };
    // What a handler gives back: status and JSON body.
    struct Reply {
        int status = 200;
        Json body;
    };
    using Segments = std::vector<std::string>;

    void serve(const httplib::Request& req, httplib::Response& res);
    LoggedRequest record(const httplib::Request& req);
    void wait(std::chrono::milliseconds delay);
    Reply route(const LoggedRequest& request);

    // All below run with m_mutex held.
    TokenGrant grantTokens(TerminalRecord& terminal);
    // The "updated_at" of a stock change made now.
    std::string stockStamp() const;
    // The calling terminal, or the refusal to answer with.
    std::pair<TerminalRecord*, std::optional<Reply>> authorise(const LoggedRequest& request);
    std::optional<Reply> blocked() const;
    Json terminalJson(const TerminalRecord& terminal) const;
    Json judgeSale(const Json& sale, TerminalRecord& terminal);
    void saveStateLocked() const;

    Reply pair(const LoggedRequest& request);
    Reply refresh(const LoggedRequest& request);
    Reply handover(const LoggedRequest& request);
    Reply me(TerminalRecord& terminal);
    Reply cashiers();
    Reply catalog(const LoggedRequest& request);
    Reply stock(const LoggedRequest& request);
    Reply wholesale(const LoggedRequest& request);
    Reply sales(const LoggedRequest& request, TerminalRecord& terminal);
    Reply heartbeat(const LoggedRequest& request);
    Reply backOffice(const LoggedRequest& request, TerminalRecord& terminal);

    Reply customers(const LoggedRequest& request);
    Reply customerDetail(const std::string& id);
    Reply accountCredit(const std::string& accountId) const;
    // A customer record with its business account's credit as the account
    // reads it now.
    Json withBusinessCredit(Json customer) const;
    // Business accounts, their receipts and the wholesale invoices; none
    // when the request is not one of theirs.
    std::optional<Reply> accountRoutes(const LoggedRequest& request);
    Reply dashboard();
    Reply reports(const LoggedRequest& request);
    Reply stockMovements(const LoggedRequest& request);
    Reply orders(const LoggedRequest& request);
    Reply orderDetail(const std::string& id);
    Reply returnLookup(const LoggedRequest& request);
    Reply returnBill(const std::string& reference);
    Reply takeReturn(const LoggedRequest& request, const TerminalRecord& terminal);
    Reply returnsList(const LoggedRequest& request, const TerminalRecord& terminal);
    Reply purchaseReturns(const LoggedRequest& request) const;
    Reply returnDetail(const std::string& id);
    Reply closeDay(const LoggedRequest& request);
    Reply purchaseRoutes(const LoggedRequest& request);
    Reply purchaseList(const LoggedRequest& request);
    Reply receiveGoods(const std::string& purchaseId, const Json& body);
    Reply returnGoods(const std::string& grnId, const Json& body);
    Reply payBills(const std::string& purchaseId, const Json& body);
    Reply createPurchase(const Json& body);
    Reply purchaseStep(const std::string& purchaseId, const std::string& step, const Json& body);
    Reply suppliers(const LoggedRequest& request) const;
    Reply supplierRoutes(const LoggedRequest& request);
    Reply supplierBills(const LoggedRequest& request);
    Reply supplierPayments(const LoggedRequest& request);
    Json* findPurchase(const std::string& id);
    static void refreshPurchase(Json& purchase, const BackendState& state);
    Reply labelRequests(const LoggedRequest& request);
    Reply dismissLabelRequest(const LoggedRequest& request);
    Reply salesOrders(const LoggedRequest& request);
    Reply salesOrderDetail(const std::string& id);
    Reply dispatchSalesOrder(const std::string& id, const LoggedRequest& request);
    Reply wholesaleQuote(const LoggedRequest& request);
    Reply createSalesOrder(const LoggedRequest& request);
    Reply salesOrderStep(const std::string& id, const std::string& action, const LoggedRequest& request);
    // The account's prices for the lines asked: the quote's "lines",
    // "tax_minor" and "total_minor"; none when a line is not in the catalog.
    std::optional<Json> priceSalesOrderLines(const Json& account, const Json& items) const;
    const Json* wholesaleAccount(const std::string& id) const;
    // The order with its account's credit as the account reads it now.
    Json withAccountCredit(Json order) const;
    static std::vector<Json> demoSalesOrders();
    static Reply notFound(const std::string& what);
    const AcceptedSale* findSale(const std::string& reference) const;
    Json orderRow(const AcceptedSale& sale) const;
    std::string productName(const Json& line) const;

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_stopping;
    bool m_stopped = false;
    unsigned m_releases = 0;
    BackendState m_state;
    std::map<std::string, Access> m_access;
    std::map<std::string, std::string> m_refresh;
    std::map<std::string, Forced> m_forced;
    std::map<std::string, std::chrono::milliseconds> m_delays;
    std::map<std::string, int> m_counts;
    std::map<std::string, int> m_lost;
    std::map<std::string, int> m_bodiless;
    // Writes under an Idempotency-Key being worked on now.
    std::set<std::string> m_keysInFlight;
    int m_catalogPagesRead = 0;
    std::vector<LoggedRequest> m_log;
    // Empty unless the state is kept (keepStateIn).
    std::string m_stateFile;
};

} // namespace fakebackend
