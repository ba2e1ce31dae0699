#pragma once

#include "models/new_sale.h"
#include "utils/json_fwd.h"

#include <QDateTime>
#include <QString>

namespace pos {

// The JSON the backend receives for a sale, kept as text in the upload
// queue. Keys stand in a fixed order and the text is compact; the sync cycle
// sends it on unchanged and matches the answers by "event_id".
class SalePayload {
public:
    // A sale saved on this till. The cashier's name, line names and the
    // account's legal name, GSTIN and credit days are never sent.
    static QString forSale(const QString& eventId, const QString& invoiceNumber, const QString& terminalId,
        const QString& branchId, const QDateTime& createdAt, const NewSale& sale);

    // The replacement sale of an exchange as the exchange request carries
    // it: no customer, account or notes, every line without discount, and
    // only the payments made on top of the return credit ("wallet").
    // startedAt is when the exchange began; "prices_include_tax" is the
    // sale's own flag, which the exchange takes from the terminal row.
    static Json bookedSaleObject(
        const QString& eventId, const QString& invoiceNumber, const QDateTime& startedAt, const NewSale& sale);
    // What the till stores for that sale: the same object with "cashier_id" last.
    static QString forBookedSale(
        const QString& eventId, const QString& invoiceNumber, const QDateTime& startedAt, const NewSale& sale);

    // UTC ISO-8601 with milliseconds: 2026-01-15T04:30:00.123Z.
    static QString utcTime(const QDateTime& when);
};

} // namespace pos
