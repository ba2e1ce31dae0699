/*
 * Takes a return from the bill lookup to the booked result. prepare() checks the request, prices
 * and numbers the replacement of an exchange, builds the body and keeps it in the database; only
 * then does send() post it through deliver(), which sorts the outcome into refused, unknown or
 * booked and settles the kept row where the outcome is known. settleKept() puts rows left behind
 * through the same deliver(), except those whose booking is still held elsewhere in memory. Event
 * ids and invoice number are fixed in prepare(), so each resend is the same booking.
 */
#include "features/returns/return_taker.h"

#include "core/api/api_errors.h"
#include "core/api/backend_api.h"
#include "core/api/request_failure.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/checkout/after_sale_provider.h"
#include "features/gate/backend_provider.h"
#include "features/returns/return_booking.h"
#include "features/returns/returns_providers.h"
#include "models/sale_payload.h"
#include "utils/json.h"
#include "utils/json_reader.h"
#include "utils/record_format_exception.h"

#include <QUuid>

namespace pos {

namespace {

QString newReturnEventId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QList<PricingLine> replacementLines(const QList<ReplacementPick>& picks)
{
    QList<PricingLine> lines;
    for (const ReplacementPick& pick : picks) {
        lines.append(PricingLine{pick.entry.priceMinor(), pick.qty, int(pick.entry.taxRateBps()), 0});
    }
    return lines;
}

// The database comes by reference and is used across a suspension, so the caller must hold its
// shared pointer until this task is done. Without a terminal row, prices count as including tax.
QCoro::Task<bool> tillPricesIncludeTax(AppDb& db)
{
    QCoro::Task<std::optional<TerminalConfig>> reading = db.getConfig();
    const std::optional<TerminalConfig> config = co_await std::move(reading);
    co_return config ? config->pricesIncludeTax : true;
}

Json returnedItems(const ReturnRequest& r)
{
    Json items = Json::array();
    for (const auto& [id, units] : r.quantities) {
        // Lines set back to 0 are still in the list and are dropped here, so a list of nothing but
        // zeros ends as an empty array, which prepare() refuses.
        if (units > 0) {
            Json item = Json::object();
            item["order_item_id"] = toStd(id);
            item["quantity"] = units;
            item["disposition"] = r.writeOffs.contains(id) ? "WRITE_OFF" : "RESTOCK";
            items.push_back(item);
        }
    }
    return items;
}

} // namespace

QString takeFromCustomerMessage(qint64 dueMinor)
{
    // Shows one decimal where the second would be zero: 12345 gives 123.45, 12305 gives 123.05,
    // 12350 gives 123.5 and 12300 gives 123.0. Division truncates towards zero, so -50 has a whole
    // part of 0 and needs its minus sign added by hand.
    const qint64 whole = dueMinor / 100;
    const qint64 paise = std::abs(dueMinor % 100);
    QString amount = (dueMinor < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
    if (paise % 10 == 0) {
        amount += QLatin1Char('.') + QString::number(paise / 10);
    } else {
        amount += QStringLiteral(".%1").arg(paise, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("Take %1 from the customer for the replacement.").arg(amount);
}

AppDb& ReturnTaker::db() { return *m_container.read(dbProvider); }

QCoro::Task<QList<BillMatch>> ReturnTaker::lookup(QString text)
{
    // The coroutine's own shared pointer keeps the API alive while the request is awaited.
    std::shared_ptr<BackendApi> api = m_container.read(backendProvider);
    QCoro::Task<Json> request = api->returnLookup(text.trimmed());
    const Json answer = co_await std::move(request);
    const detail::JsonReader r(answer, "ReturnLookup");
    QList<BillMatch> hits = r.objects<BillMatch>("bills", &BillMatch::fromJson);
    co_return hits;
}

QCoro::Task<ReturnBill> ReturnTaker::openBill(QString orderId)
{
    std::shared_ptr<BackendApi> api = m_container.read(backendProvider);
    QCoro::Task<Json> request = api->returnBill(orderId);
    const Json answer = co_await std::move(request);
    ReturnBill bill = ReturnBill::fromJson(answer);
    co_return bill;
}

QCoro::Task<std::optional<CatalogEntry>> ReturnTaker::replacementByCode(QString code)
{
    std::shared_ptr<AppDb> keep = m_container.read(dbProvider);
    QCoro::Task<std::optional<CatalogEntry>> finding = keep->findByBarcode(code);
    std::optional<CatalogEntry> entry = co_await std::move(finding);
    co_return entry;
}

// Uses the same lines and tax basis as prepare(), which refuses payments that do not match its own
// total. A price or tax setting changed in between therefore shows up there as a refusal.
QCoro::Task<PricedBill> ReturnTaker::priceReplacement(QList<ReplacementPick> picks)
{
    std::shared_ptr<AppDb> keep = m_container.read(dbProvider);
    QCoro::Task<bool> basis = tillPricesIncludeTax(*keep);
    const bool includeTax = co_await std::move(basis);
    PricedBill priced = priceBill(replacementLines(picks), includeTax);
    co_return priced;
}

// The checks that can refuse the request run before the invoice number is reserved, so a refused
// request uses up no number. The booking is handed out only after its row has been written.
QCoro::Task<std::shared_ptr<const ReturnBooking>> ReturnTaker::prepare(ReturnRequest r)
{
    const std::shared_ptr<const Session> session = m_container.read(sessionControllerProvider)->state().session;
    if (!session) {
        throw ReturnException(QStringLiteral("Sign in to take a return."));
    }
    const Json items = returnedItems(r);
    if (items.empty()) {
        throw ReturnException(QStringLiteral("Choose what is coming back."));
    }
    const bool exchange = !r.picks.isEmpty();
    const std::optional<QString> phone
        = r.customerPhone && !r.customerPhone->trimmed().isEmpty() ? std::optional(r.customerPhone->trimmed()) : std::nullopt;
    // Names the replacement sale, apart from the event id of the return itself; the payload sent
    // and the sale stored on the till both carry it.
    const QString exchangeId = newReturnEventId();
    // Read once, so the payload, the stored sale and the kept row agree on the time.
    const QDateTime moment = m_container.read(clockProvider)->now();

    auto booking = std::make_shared<ReturnBooking>();
    Json exchangePayload;
    if (exchange) {
        std::shared_ptr<AppDb> keep = m_container.read(dbProvider);
        QCoro::Task<bool> basis = tillPricesIncludeTax(*keep);
        const bool includeTax = co_await std::move(basis);
        const PricedBill priced = priceBill(replacementLines(r.picks), includeTax);
        const qint64 used = std::min(r.creditMinor, priced.totalMinor);
        qint64 paid = 0;
        for (const NewPayment& p : r.payments) {
            paid += p.amountMinor;
        }
        // The payments must match exactly, neither less nor more. With a credit of 500 against a
        // total of 800, they have to add up to 300.
        if (paid != priced.totalMinor - used) {
            throw ReturnException(takeFromCustomerMessage(priced.totalMinor - used));
        }
        QCoro::Task<InvoiceReservation> reserving = keep->reserveInvoiceNumber();
        const InvoiceReservation reservation = co_await std::move(reserving);
        booking->reservation = reservation;

        NewSale sale;
        sale.cashierId = session->cashierId;
        sale.cashierName = session->name;
        sale.pricesIncludeTax = includeTax;
        // Prices are read by position, so this relies on priceBill() giving one line per pick in
        // the order of the picks.
        for (qsizetype i = 0; i < r.picks.size(); ++i) {
            const CatalogEntry& e = r.picks.at(i).entry;
            NewSaleItem item;
            item.variantId = e.id();
            item.sku = e.sku();
            item.name = e.name();
            item.quantity = r.picks.at(i).qty;
            item.unitPriceMinor = e.priceMinor();
            item.taxRateBps = int(e.taxRateBps());
            item.taxMinor = priced.lines.at(i).taxMinor;
            item.lineTotalMinor = priced.lines.at(i).lineTotalMinor;
            sale.items.append(item);
        }
        // The credit spent is entered as a payment too, so the payments add up to the sale's
        // total: 500 from the wallet and 300 from the customer make 800.
        if (used > 0) {
            sale.payments.append(NewPayment{QStringLiteral("wallet"), used, std::nullopt});
        }
        sale.payments.append(r.payments);
        sale.subtotalMinor = priced.subtotalMinor;
        sale.discountMinor = priced.discountMinor;
        sale.taxMinor = priced.taxMinor;
        sale.totalMinor = priced.totalMinor;
        sale.customerName = r.customerName ? r.customerName : r.bill.customerName;
        sale.customerPhone = r.customerPhone ? r.customerPhone : r.bill.customerPhone;
        sale.notes = QStringLiteral("Exchange for ") + r.bill.billNumber;

        exchangePayload = SalePayload::bookedSaleObject(exchangeId, reservation.number, moment, sale);
        // The server reference stays empty here; deliver() fills it in on a copy once the answer
        // is read.
        booking->sale = BookedSale{moment, exchangeId, reservation.number,
            SalePayload::forBookedSale(exchangeId, reservation.number, moment, sale), sale, std::nullopt};
    }

    Json body = Json::object();
    body["event_id"] = toStd(newReturnEventId());
    body["order_id"] = toStd(r.bill.orderId);
    body["cashier_id"] = toStd(session->cashierId);
    body["kind"] = exchange ? "exchange" : "return";
    body["items"] = items;
    body["reason_code"] = toStd(r.reasonCode);
    if (!r.note.trimmed().isEmpty()) {
        body["reason_note"] = toStd(r.note.trimmed());
    }
    body["refund_mode"] = toStd(r.refundMode);
    // Only typed details are sent, and only together with a phone: a name alone adds no customer
    // to the body.
    if (phone) {
        Json customer = Json::object();
        customer["name"] = r.customerName ? Json(toStd(*r.customerName)) : Json();
        customer["phone"] = toStd(*phone);
        body["customer"] = customer;
    }
    if (exchange) {
        body["exchange"] = exchangePayload;
    }
    booking->body = body;

    // Kept before it is first sent: whatever becomes of the screen or the
    // till from here, the booking and its invoice number are not lost.
    std::shared_ptr<AppDb> keep = m_container.read(dbProvider);
    const KeptReturnRow row = booking->keptRow(moment);
    // A flag carries the failure out of the handler, because C++ does not allow co_await inside a
    // catch block and the clean-up below has to wait for the database.
    bool kept = false;
    try {
        QCoro::Task<void> keeping = keep->keepReturn(row);
        co_await std::move(keeping);
        kept = true;
    } catch (...) {
    }
    if (!kept) {
        // Only an exchange has reserved a number, so a plain return has nothing to settle here.
        if (booking->reservation) {
            QCoro::Task<void> givingBack = keep->settleRefusedReturn(row.eventId, booking->reservation->sequence);
            co_await std::move(givingBack);
        }
        throw ReturnException(QStringLiteral("The return could not be saved. Try again."));
    }
    std::shared_ptr<const ReturnBooking> out = booking;
    // The map watches the booking without owning it. While the caller holds on to it, held() is
    // true and settleKept() leaves the row alone; once it is dropped, the entry expires.
    m_inHand.insert(row.eventId, out);
    co_return out;
}

QCoro::Task<TillReturn> ReturnTaker::send(std::shared_ptr<const ReturnBooking> booking)
{
    return deliver(std::move(booking), true);
}

// Ends in one of three ways: a ReturnException with notBooked after a refusal, one with unknown
// that carries the booking for a resend, or a booked return. Even a booked one throws, with the
// outcome booked, if its answer cannot be read or its replacement sale cannot be stored.
QCoro::Task<TillReturn> ReturnTaker::deliver(std::shared_ptr<const ReturnBooking> booking, bool askForSync)
{
    std::shared_ptr<AppDb> keep = m_container.read(dbProvider);
    std::shared_ptr<BackendApi> api = m_container.read(backendProvider);
    // Marked before it goes, so a till stopped mid-send still counts it sent.
    bool sentBefore = true;
    bool marked = false;
    try {
        QCoro::Task<bool> marking = keep->markReturnSent(booking->eventId());
        // Whether the booking had gone out before matters later: isWriteRefused() is given it to
        // judge if a failure really rules out a booking.
        sentBefore = co_await std::move(marking);
        marked = true;
    } catch (...) {
    }
    if (!marked) {
        // Not sent now; still kept, so the same booking goes again later.
        throw ReturnException(unknownReturnMessage(booking->exchange()), ReturnException::Outcome::unknown, booking);
    }
    std::optional<Json> answer;
    std::exception_ptr failure;
    bool unreadable = false;
    try {
        QCoro::Task<Json> posting = api->takeReturn(booking->body);
        answer = co_await std::move(posting);
    } catch (const RecordFormatException&) {
        // A success answer without a readable body: the backend booked it.
        unreadable = true;
    } catch (...) {
        // Stored rather than handled on the spot, since settling the row needs co_await, which a
        // catch block does not allow.
        failure = std::current_exception();
    }

    if (failure) {
        if (isWriteRefused(failure, sentBefore)) {
            const std::optional<qint64> sequence
                = booking->reservation ? std::optional(booking->reservation->sequence) : std::nullopt;
            try {
                QCoro::Task<void> settling = keep->settleRefusedReturn(booking->eventId(), sequence);
                co_await std::move(settling);
            } catch (...) {
                // Still kept: the sync sends it again and hears the refusal again.
            }
            // Carries the default outcome notBooked and no booking to resend, so the cashier may
            // change the choices and start a new one.
            throw ReturnException(returnErrorMessage(failure));
        }
        // It may be booked: the same ids and number go again, and the
        // backend answers a repeated booking with its first answer.
        throw ReturnException(
            unknownReturnMessage(booking->exchange(), wasNothingSent(failure)), ReturnException::Outcome::unknown, booking);
    }

    std::optional<TillReturn> booked;
    if (!unreadable) {
        try {
            booked = TillReturn::fromJson(*answer);
        } catch (const RecordFormatException&) {
            // An answer that parses as JSON but not as a return is treated like an unreadable
            // body: the request succeeded, so the booking still counts as made.
            unreadable = true;
        }
    }
    // The sale is stored once, however often the booking was sent; when
    // storing fails the booking stays kept and the sync stores it.
    bool recorded = true;
    // A copy, because the booking is const and shared with whoever may send it again.
    std::optional<BookedSale> sale = booking->sale;
    if (sale) {
        sale->serverRef = booked ? booked->exchangeOrderNumber : std::nullopt;
    }
    try {
        QCoro::Task<bool> settling = keep->settleBookedReturn(booking->eventId(), sale);
        co_await std::move(settling);
    } catch (...) {
        // A plain return has no sale that could be missing from the till, so a failure to settle
        // is reported to the cashier only for an exchange.
        recorded = !sale;
    }
    // Comes before the throws below, because the return exists at the backend in those cases too
    // and the list has to show it.
    m_container.read(returnsVersionProvider)->bump();
    // settleKept() passes false, so sending the kept rows does not itself ask for another sync.
    if (askForSync) {
        const std::shared_ptr<AfterSale> afterSale = m_container.read(afterSaleProvider);
        (*afterSale)();
    }

    if (!booked) {
        throw ReturnException(
            QStringLiteral("The return is booked, but the server's answer could not be read. Find it on the Returns page."),
            ReturnException::Outcome::booked);
    }
    if (!recorded) {
        throw ReturnException(
            QStringLiteral("%1 is booked, but the replacement bill could not be saved on this till.").arg(booked->returnNumber),
            ReturnException::Outcome::booked, {}, booked);
    }
    TillReturn out = *booked;
    co_return out;
}

QCoro::Task<TillReturn> ReturnTaker::take(ReturnRequest request)
{
    QCoro::Task<std::shared_ptr<const ReturnBooking>> preparing = prepare(std::move(request));
    // Holding the booking here keeps held() true for the whole send, so a sync running meanwhile
    // skips its row. If prepare() throws, nothing is sent.
    const std::shared_ptr<const ReturnBooking> booking = co_await std::move(preparing);
    QCoro::Task<TillReturn> sending = send(booking);
    TillReturn out = co_await std::move(sending);
    co_return out;
}

bool ReturnTaker::held(const QString& eventId)
{
    const auto it = m_inHand.find(eventId);
    if (it == m_inHand.end()) {
        return false;
    }
    // Expired entries are removed when they are asked about, so bookings that were let go do not
    // pile up for the rows still kept.
    if (it->expired()) {
        m_inHand.erase(it);
        return false;
    }
    return true;
}

QCoro::Task<void> ReturnTaker::settleKept()
{
    std::vector<KeptReturnRow> rows;
    try {
        std::shared_ptr<AppDb> keep = m_container.read(dbProvider);
        QCoro::Task<std::vector<KeptReturnRow>> reading = keep->keptReturns();
        rows = co_await std::move(reading);
    } catch (...) {
        // If the rows cannot be read, the round ends quietly; they stay in the database for the
        // next one.
        co_return;
    }
    for (const KeptReturnRow& row : rows) {
        // A booking still in someone's hands is theirs to send; sending it from here as well could
        // put the same one on its way twice at once.
        if (held(row.eventId)) {
            continue;
        }
        // Each row has its own try, so one that is refused, unanswered or unreadable does not stop
        // the rows after it. They go one at a time, in the order read.
        try {
            std::shared_ptr<const ReturnBooking> booking = std::make_shared<ReturnBooking>(ReturnBooking::fromKeptRow(row));
            QCoro::Task<TillReturn> sending = deliver(booking, false);
            co_await std::move(sending);
        } catch (...) {
            // Unknown again, or refused and settled: the next sync goes on.
        }
    }
}

const Provider<ReturnTaker> returnTakerProvider{
    "returnTakerProvider",
    [](ProviderContainer& c) { return std::make_shared<ReturnTaker>(c); },
};

} // namespace pos
