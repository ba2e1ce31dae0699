#pragma once

#include "fake_backend/wire.h"

#include <map>
#include <string>
#include <vector>

namespace fakebackend {

struct TerminalRecord {
    std::string id;
    std::string code;
    std::string name;
    // The install it is paired with; empty until paired.
    std::string installId;
    bool revoked = false;
    // The backend no longer takes this terminal's unsent bills.
    bool handoverClosed = false;
    long long lastInvoiceSeq = 0;
    // The device report of its last pairing or refresh.
    Json deviceReport = Json::object();
};

struct PairingCode {
    std::string code;
    std::string terminalId;
    // -1: any number of times (the demo's code).
    int usesLeft = 1;
};

// What the backend answers to one uploaded event id instead of judging it.
struct SaleVerdict {
    // Duplicate: answered "accepted" with "duplicate" true, as for a sale
    // the backend booked before but whose answer the till never got.
    enum class Kind { Accept, Reject, Omit, Duplicate };
    Kind kind = Kind::Accept;
    std::string message;
    Json flags = Json::array();
};

struct AcceptedSale {
    std::string orderId;
    std::string orderNumber;
    std::string terminalId;
    Json flags = Json::array();
    Json payload;
    Clock::time_point receivedAt;
};

// Everything the fake backend knows. Tests change it through
// FakeBackend::update and read it through FakeBackend::snapshot.
struct BackendState {
    std::string tenantId = "ten_demo";
    std::string tenantName = "Sharma Kirana";
    std::string legalName = "Sharma Kirana Stores Pvt Ltd";
    std::string branchId = "br_blr01";
    std::string branchName = "Indiranagar";
    std::string branchCode = "BLR01";
    std::string currency = "INR";
    std::string timezone = "Asia/Kolkata";
    std::string portalUrl = "https://admin.example.in";
    Json branch = Json::object();
    Json modules = Json::object();
    Json branding = Json::object();
    bool pricesIncludeTax = true;
    bool branchActive = true;
    bool tenantActive = true;
    int accessTokenLifetimeSecs = 3600;
    // Wrong pairing codes allowed per install before 429.
    int pairingAttemptLimit = 5;

    std::vector<TerminalRecord> terminals;
    std::vector<PairingCode> pairingCodes;
    std::vector<Json> cashiers;
    std::vector<Json> catalog;
    long long catalogVersion = 1;
    // When above 0, the catalog's version moves on once after this many
    // pages have been read: a catalog that changes while a till reads it.
    int catalogChangeAfterPages = 0;
    // Stock level objects by variant id; "updated_at" is ISO text.
    std::map<std::string, Json> stock;
    // When the last stock read began; later changes are stamped after it.
    Clock::time_point lastStockRead{};
    // {"enabled", "version", "accounts", "price_lists", "prices"}
    Json wholesale = Json::object();
    std::vector<Json> customers;

    std::map<std::string, SaleVerdict> saleVerdicts;
    std::map<std::string, AcceptedSale> acceptedSales;
    std::vector<std::string> acceptedOrder;
    long long nextOrderNumber = 1;
    std::vector<Json> heartbeats;
    // Files served outside the API by their path ("/releases/pos/latest.json"):
    // the release manifest and logos.
    struct StaticFile {
        std::string body;
        std::string contentType = "application/octet-stream";
        // Sent in chunks without a length, as a streaming server would.
        bool chunked = false;
    };
    std::map<std::string, StaticFile> staticFiles;
    std::vector<Json> dayCloses;
    // Counter returns and exchanges as the returns list answers them, each
    // with the booking body under "request" and the booking terminal under
    // "terminal_id" (neither is sent back).
    std::vector<Json> bookedReturns;
    // Purchase orders as their detail reads, their goods receipts, the
    // bill payments booked, and the answers of keyed writes by method, path
    // and key.
    std::vector<Json> purchases;
    std::vector<Json> goodsReceipts;
    std::vector<Json> billPayments;
    std::map<std::string, Json> keyedAnswers;
    // Suppliers as the suppliers list answers them ("id", "name", "code",
    // "status" of "active" or "inactive").
    std::vector<Json> suppliers;
    // The body first sent under each such key, where the write compares a
    // repeat with it (new sales orders).
    std::map<std::string, Json> keyedRequests;
    // Returns of goods to suppliers, booked in the back office; tests and
    // the demo script them.
    std::vector<Json> purchaseReturns;
    // Stock movements besides the sales (purchases, transfers, returns,
    // adjustments), as the movements feed answers them.
    std::vector<Json> stockMovements;
    // Business customers' orders as the server keeps them, "items" included.
    std::vector<Json> salesOrders;
    // The body of every handover taken, in order.
    std::vector<Json> salesOrderHandovers;
    std::map<std::string, int> wrongPairingCodes;
    // Label requests as GET /terminal/label-requests lists them, each with
    // its "lines" holding "quantity" and "printed_quantity".
    std::vector<Json> labelRequests;
    // The answer's "maker_barcode"; null leaves it out.
    Json makerBarcode = Json();
    // Idempotency keys of printed-label reports already counted.
    std::vector<std::string> labelReportKeys;
    // Payments received from business customers, as the receipts list
    // answers them (with "customer_account_id"), and the wholesale invoices
    // as their list answers them; tests and the demo script the invoices.
    std::vector<Json> accountReceipts;
    std::vector<Json> wholesaleInvoices;
    // Statement entries of business accounts by account id, oldest first.
    std::map<std::string, std::vector<Json>> accountStatements;

    // Paging that lies, for tests of pulls that must still end.
    struct HostilePaging {
        // Every catalog page is the first, at offset 0, whatever was asked.
        bool repeatCatalogOffset = false;
        // Every stock page that is not the last names the same next cursor.
        bool repeatStockCursor = false;
        // Added to the catalog's total and to the stock rows the pages
        // claim: past the real end, stock pages come empty with a cursor.
        long long overstateTotal = 0;
        // From this offset on catalog pages fail with 503; none when negative.
        long long failCatalogFromOffset = -1;
    } hostilePaging;

    TerminalRecord* terminal(const std::string& id);
};

} // namespace fakebackend
