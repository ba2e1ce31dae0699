#pragma once

// What the office works out from what the tills sent it: the goods that came
// back on each bill, an exchange's replacement bill, the wholesale invoices
// with what is still owed on them, and the catalog looked up by variant id.
// Plain functions over the state; the caller holds the backend's lock.

#include "fake_backend/backend_state.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace fakebackend {

// Catalog items by variant id, so that an answer reads each once.
using VariantIndex = std::unordered_map<std::string, const Json*>;
VariantIndex indexVariants(const std::vector<Json>& catalog);

// One line of a booked return, at its share of the bill's line.
struct ReturnedPart {
    std::string variantId;
    long long quantity = 0;
    // Tax included.
    long long amountMinor = 0;
    long long taxMinor = 0;
    // Back on the shelf, not written off.
    bool restocked = true;
};

// The lines of every booked return, in the order of bookedReturns; a return
// on a bill the office never saw has none.
std::vector<std::vector<ReturnedPart>> returnedParts(const BackendState& state);

// The value of the goods that came back on each bill so far, by order id.
std::map<std::string, long long> creditedByOrder(const BackendState& state);

// A bill's status and payment status in the sales history once `credited`
// of its `total` came back: all of it refunds the bill, some of it refunds
// part of the payment.
std::pair<std::string, std::string> billStatusAfterReturns(long long totalMinor, long long creditedMinor);

// Books an exchange's replacement sale, sent inside the return, as a bill of
// its own numbered `orderNumber`: it takes its goods off the shelf and shows
// in the sales history, the reports and the dashboard. A replacement already
// booked is left as it is.
void bookReplacementSale(BackendState& state, const Json& returnBody, const std::string& orderNumber,
    const std::string& terminalId, const std::string& stockStamp);

// Returned units that go back on the shelf raise the bill's items' stock.
void restockReturned(BackendState& state, const AcceptedSale& sale, const Json& returnBody, const std::string& stockStamp);

// A line's GST as the till prices a bill: each line rounded on its own,
// halves up, from an amount with or without the tax in it.
long long lineTaxMinor(long long amountMinor, long long rateBps, bool includesTax);

// The invoice a sales order handover makes, as the invoices list keeps it.
Json handoverInvoice(
    const Json& order, const std::string& number, long long totalMinor, long long paidMinor, Clock::time_point at);

// The invoices of business accounts as they were made: those kept in the
// state (handovers and scripted ones) and every counter bill on an account,
// each with its "customer_account_id" and what was paid when it was made;
// "balance_minor" and "payment_state" are not worked out yet.
std::vector<Json> accountInvoiceRows(const BackendState& state);

// A business account's statement, oldest first: what each invoice left
// unpaid when it was made and each payment received, with the balance after
// each from the account's opening balance on.
std::vector<Json> accountStatement(const BackendState& state, const std::string& accountId);

// What a business account owes: its statement's last balance.
long long accountOutstanding(const BackendState& state, const std::string& accountId);

// The wholesale invoices newest first: those kept in the state (handovers
// and scripted ones) and every counter bill on a business account, with
// what came back, what was paid and what payments received since settled
// (oldest first).
std::vector<Json> wholesaleInvoiceRows(const BackendState& state, Clock::time_point now);

} // namespace fakebackend
