#pragma once

#include "core/db/sales_store.h"
#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

#include <QCoroTask>
#include <optional>
#include <vector>

namespace pos {

// Returns and exchanges whose outcome at the office is not known yet, kept
// from before they are first sent until the office books or refuses them.
// Part of AppDb; every operation runs on the database worker.
class KeptReturnStore {
public:
    // A plain insert: an event id already kept fails.
    QCoro::Task<void> keepReturn(KeptReturnRow row);
    static void keepReturnIn(Connection& c, const KeptReturnRow& row);
    // Oldest first.
    QCoro::Task<std::vector<KeptReturnRow>> keptReturns();
    static std::vector<KeptReturnRow> keptReturnsIn(Connection& c);

    // Marks the row sent, before a request for it goes out. Answers whether
    // an earlier request may have gone: it was marked already, or it is no
    // longer kept (settled meanwhile, so nothing of it may be undone).
    QCoro::Task<bool> markReturnSent(QString eventId);
    static bool markReturnSentIn(Connection& c, const QString& eventId, const QDateTime& now);

    // How many are kept: what a wipe would drop.
    QCoro::Task<qint64> keptReturnCount();
    static qint64 keptReturnCountIn(Connection& c);
    // The same count, watched.
    std::unique_ptr<QueryWatch<qint64>> watchKeptReturnCount();

    // The office booked it: in one transaction the kept row goes and the
    // replacement sale, if any, is stored as already uploaded, unless a sale
    // with its id is stored already, so it is recorded once. Answers whether
    // the sale was stored now.
    QCoro::Task<bool> settleBookedReturn(QString eventId, std::optional<BookedSale> sale);
    static bool settleBookedReturnIn(
        Connection& c, const QString& eventId, const std::optional<BookedSale>& sale, const QDateTime& now);

    // The office refused it, so nothing of it was booked: in one transaction
    // the kept row goes and the reserved invoice number is given back while
    // no later number was taken.
    QCoro::Task<void> settleRefusedReturn(QString eventId, std::optional<qint64> invoiceSequence);
    static void settleRefusedReturnIn(Connection& c, const QString& eventId, std::optional<qint64> invoiceSequence);

protected:
    KeptReturnStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) { }

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
