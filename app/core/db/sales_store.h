#pragma once

#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "models/new_sale.h"
#include "utils/clock.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace pos {

// An invoice number taken ahead of a booking, and the counter value it came from.
struct InvoiceReservation {
    QString number;
    qint64 sequence = 0;
};

// A sale the backend booked itself (an exchange's replacement sale), to be
// kept on the till as already uploaded.
struct BookedSale {
    QDateTime createdAt;
    QString saleId; // a new random UUID made by the caller
    QString invoiceNumber; // from reserveInvoiceNumber
    QString payloadJson; // SalePayload::forBookedSale
    NewSale sale;
    std::optional<QString> serverRef; // the backend's order number for it
};

// Saving sales, looking them up, and invoice numbers.
// Part of AppDb; every operation runs on the database worker. The clock is
// read by the caller before a job is queued; the ...In forms take that time.
class SalesStore {
public:
    // In one transaction: raises the invoice counter, makes the invoice
    // number, writes the sale, its lines and payments, and queues its
    // payload; `settlesHeldBill` (the held bill the cart was recalled from)
    // goes with it, so a paid bill is never offered again. Throws
    // StateException "This till is not paired." without a terminal row; any
    // failure leaves the counter and every table as it was.
    QCoro::Task<SavedSale> saveSale(NewSale sale, std::optional<QString> settlesHeldBill = std::nullopt);
    static SavedSale saveSaleIn(
        Connection& c, const NewSale& sale, const QDateTime& now, const std::optional<QString>& settlesHeldBill = std::nullopt);
    // The same for the sale `build` returns, run first inside that
    // transaction, so the checks it makes hold where the sale is written.
    // Whatever it throws leaves every table as it was.
    static SavedSale saveBuiltSaleIn(Connection& c, const std::function<NewSale()>& build, const QDateTime& now,
        const std::optional<QString>& settlesHeldBill = std::nullopt);

    // A stored sale rebuilt for a reprint, or none. The rebuilt account has
    // no price list and 0 credit days; the time has whole seconds.
    QCoro::Task<std::optional<SavedSale>> savedSaleByInvoice(QString invoiceNumber);
    static std::optional<SavedSale> savedSaleByInvoiceIn(Connection& c, const QString& invoiceNumber);

    // The invoice number of the newest sale, or none.
    QCoro::Task<std::optional<QString>> latestInvoiceNumber();

    // Takes the next invoice number for a sale the backend will book.
    // Throws StateException "This till is not paired." without a terminal row.
    QCoro::Task<InvoiceReservation> reserveInvoiceNumber();
    static InvoiceReservation reserveInvoiceNumberIn(Connection& c);

    // Stores a sale the backend already booked, with its queue entry marked
    // sent, in one transaction. The invoice counter does not move.
    QCoro::Task<void> recordBookedSale(BookedSale booked);
    static void recordBookedSaleIn(Connection& c, const BookedSale& booked, const QDateTime& now);

private:
    // Only InvoiceRelease and KeptReturnStore give a number back, and only
    // after a definite refusal: after a time-out the backend may have booked
    // the number, and handing it out again would make two bills with one
    // number.
    friend class InvoiceRelease;
    friend class KeptReturnStore;

    // The counter steps back by one only while it still equals `sequence`;
    // otherwise nothing changes and the numbering keeps a gap. Never fails
    // for a missing terminal row.
    QCoro::Task<void> releaseInvoiceNumber(qint64 sequence);
    static void releaseInvoiceNumberIn(Connection& c, qint64 sequence);

protected:
    SalesStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) { }

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
