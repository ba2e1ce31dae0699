#pragma once

#include "core/db/sales_store.h"
#include "utils/json.h"

#include <QString>
#include <optional>

namespace pos {

struct KeptReturnRow;

// A booking made ready to send: the body with its event ids, the invoice
// number reserved for an exchange and the replacement sale to record. Kept
// whole after an unknown outcome, so the retry is the same booking.
class ReturnBooking {
public:
    Json body;
    std::optional<InvoiceReservation> reservation;
    // The exchange's replacement sale; its server reference comes from the answer.
    std::optional<BookedSale> sale;

    QString eventId() const;
    bool exchange() const { return sale.has_value(); }

    // The row that keeps it in the database until the office answers, and
    // the booking again from that row. A row that cannot be read throws
    // RecordFormatException.
    KeptReturnRow keptRow(const QDateTime& createdAt) const;
    static ReturnBooking fromKeptRow(const KeptReturnRow& row);
};

} // namespace pos
