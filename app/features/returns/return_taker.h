#pragma once

#include "core/db/catalog_list.h"
#include "core/providers/provider_container.h"
#include "features/returns/return_exception.h"
#include "features/returns/return_request.h"
#include "models/bill_match.h"
#include "models/till_return.h"
#include "utils/price_bill.h"

#include <QCoroTask>
#include <memory>

namespace pos {

class AppDb;

// A booking made ready to send: the body with its event ids, the invoice
// number reserved for an exchange and the replacement sale to record. Kept
// whole after an unknown outcome, so the retry is the same booking.
class ReturnBooking;

// Books counter returns and exchanges with the backend and finds the bills
// they are made on. Keeps nothing between calls but the container.
class ReturnTaker {
public:
    explicit ReturnTaker(ProviderContainer& container) : m_container(container) { }

    // Bills by bill number or mobile, in the server's order.
    QCoro::Task<QList<BillMatch>> lookup(QString text);
    QCoro::Task<ReturnBill> openBill(QString orderId);
    // The local catalog as it stands now, in catalog order.
    QCoro::Task<CatalogList> catalogSnapshot();
    // The replacement priced on the till's tax basis (prices include tax
    // when the till has no terminal row).
    QCoro::Task<PricedBill> priceReplacement(QList<ReplacementPick> picks);

    // Checks the choices, reserves an exchange's invoice number and makes
    // the event ids; nothing is sent. Fails with a ReturnException.
    QCoro::Task<std::shared_ptr<const ReturnBooking>> prepare(ReturnRequest request);
    // Posts the booking; on an answer records an exchange's replacement
    // sale, raises the returns version and asks for a sync. A definite
    // refusal gives the invoice number back; after an unknown outcome the
    // exception carries the booking to send again.
    QCoro::Task<TillReturn> send(std::shared_ptr<const ReturnBooking> booking);
    // prepare, then send.
    QCoro::Task<TillReturn> take(ReturnRequest request);

private:
    AppDb& db();

    ProviderContainer& m_container;
};

extern const Provider<ReturnTaker> returnTakerProvider;

// "Take <amount> from the customer for the replacement." with the paise as
// rupees in their shortest decimal form, at least one decimal (120.5, 150.0).
QString takeFromCustomerMessage(qint64 dueMinor);

} // namespace pos
