#pragma once

#include <QCoroTask>
#include <exception>

namespace pos {

class SalesStore;

// Giving back an invoice number reserved for a booking the backend did not take.
class InvoiceRelease {
public:
    // Gives the number back only when `failure` is a definite refusal (see
    // isDefiniteRefusal); after a time-out or a lost answer the number stays
    // used and the numbering keeps a gap. Returns whether it was offered back.
    static QCoro::Task<bool> afterFailure(SalesStore& store, qint64 sequence, std::exception_ptr failure);
};

} // namespace pos
