#pragma once

#include "core/db/catalog_entry.h"
#include "core/providers/provider_container.h"
#include "features/returns/return_exception.h"
#include "features/returns/return_request.h"
#include "models/bill_match.h"
#include "models/till_return.h"
#include "utils/price_bill.h"

#include <QCoroTask>
#include <QHash>
#include <memory>
#include <optional>

namespace pos {

class AppDb;

class ReturnBooking;

// Books counter returns and exchanges with the backend and finds the bills
// they are made on. A booking is kept in the database from before it is
// first sent until the office books or refuses it; one whose answer was
// lost and that no screen holds any more is sent again by the sync.
class ReturnTaker {
public:
    explicit ReturnTaker(ProviderContainer& container) : m_container(container) { }

    // Bills by bill number or mobile, in the server's order.
    QCoro::Task<QList<BillMatch>> lookup(QString text);
    QCoro::Task<ReturnBill> openBill(QString orderId);
    // The replacement a scanned or typed code names, matched as billing
    // matches a scan (exact, then its scanner variants); none without one.
    QCoro::Task<std::optional<CatalogEntry>> replacementByCode(QString code);
    // The replacement priced on the till's tax basis (prices include tax
    // when the till has no terminal row).
    QCoro::Task<PricedBill> priceReplacement(QList<ReplacementPick> picks);

    // Checks the choices, reserves an exchange's invoice number, makes the
    // event ids and keeps the booking; nothing is sent. Fails with a
    // ReturnException. While the caller holds the booking the sync leaves
    // it alone.
    QCoro::Task<std::shared_ptr<const ReturnBooking>> prepare(ReturnRequest request);
    // Posts the booking; on an answer records an exchange's replacement
    // sale, raises the returns version and asks for a sync. A refusal gives
    // the invoice number back; once the booking has gone out, only the
    // office's own refusal is one (a refused connection later is not).
    // After an unknown outcome the booking stays kept and the exception
    // carries it to send again.
    QCoro::Task<TillReturn> send(std::shared_ptr<const ReturnBooking> booking);
    // prepare, then send.
    QCoro::Task<TillReturn> take(ReturnRequest request);

    // For the sync: sends again, as they were, the kept bookings that no
    // one holds, and settles each one the office answers. Never fails.
    QCoro::Task<void> settleKept();

private:
    AppDb& db();
    QCoro::Task<TillReturn> deliver(std::shared_ptr<const ReturnBooking> booking, bool askForSync);
    bool held(const QString& eventId);

    ProviderContainer& m_container;
    // Bookings in a caller's hands, by event id: the sync skips them.
    QHash<QString, std::weak_ptr<const ReturnBooking>> m_inHand;
};

extern const Provider<ReturnTaker> returnTakerProvider;

// "Take <amount> from the customer for the replacement." with the paise as
// rupees in their shortest decimal form, at least one decimal (120.5, 150.0).
QString takeFromCustomerMessage(qint64 dueMinor);

} // namespace pos
