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
#include "features/returns/returns_providers.h"
#include "features/sales/invoice_release.h"
#include "models/sale_payload.h"
#include "utils/json.h"
#include "utils/json_reader.h"
#include "utils/record_format_exception.h"

#include <QUuid>

namespace pos {

class ReturnBooking {
public:
    Json body;
    std::optional<InvoiceReservation> reservation;
    // The exchange's replacement sale; its server reference comes from the answer.
    std::optional<BookedSale> sale;
};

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

QCoro::Task<CatalogList> ReturnTaker::catalogSnapshot()
{
    std::shared_ptr<AppDb> keep = m_container.read(dbProvider);
    const auto job = [](Connection& c) { return CatalogStore::allEntriesIn(c); };
    QCoro::Task<CatalogList> reading = keep->run(job);
    CatalogList list = co_await std::move(reading);
    co_return list;
}

QCoro::Task<PricedBill> ReturnTaker::priceReplacement(QList<ReplacementPick> picks)
{
    std::shared_ptr<AppDb> keep = m_container.read(dbProvider);
    QCoro::Task<bool> basis = tillPricesIncludeTax(*keep);
    const bool includeTax = co_await std::move(basis);
    PricedBill priced = priceBill(replacementLines(picks), includeTax);
    co_return priced;
}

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
    const QString exchangeId = newReturnEventId();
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
    co_return std::shared_ptr<const ReturnBooking>(booking);
}

QCoro::Task<TillReturn> ReturnTaker::send(std::shared_ptr<const ReturnBooking> booking)
{
    std::shared_ptr<AppDb> keep = m_container.read(dbProvider);
    std::shared_ptr<BackendApi> api = m_container.read(backendProvider);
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
        failure = std::current_exception();
    }

    if (failure) {
        const QString message = returnErrorMessage(failure);
        if (isDefiniteRefusal(failure)) {
            if (booking->reservation) {
                QCoro::Task<bool> releasing = InvoiceRelease::afterFailure(*keep, booking->reservation->sequence, failure);
                co_await std::move(releasing);
            }
            throw ReturnException(message);
        }
        // It may be booked: the same ids and number go again, and the
        // backend answers a repeated booking with its first answer.
        throw ReturnException(message, ReturnException::Outcome::unknown, booking);
    }

    std::optional<TillReturn> booked;
    if (!unreadable) {
        try {
            booked = TillReturn::fromJson(*answer);
        } catch (const RecordFormatException&) {
            unreadable = true;
        }
    }
    bool recorded = true;
    if (booking->sale) {
        BookedSale sale = *booking->sale;
        sale.serverRef = booked ? booked->exchangeOrderNumber : std::nullopt;
        try {
            QCoro::Task<void> recording = keep->recordBookedSale(sale);
            co_await std::move(recording);
        } catch (...) {
            recorded = false;
        }
    }
    m_container.read(returnsVersionProvider)->bump();
    const std::shared_ptr<AfterSale> afterSale = m_container.read(afterSaleProvider);
    (*afterSale)();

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
    const std::shared_ptr<const ReturnBooking> booking = co_await std::move(preparing);
    QCoro::Task<TillReturn> sending = send(booking);
    TillReturn out = co_await std::move(sending);
    co_return out;
}

const Provider<ReturnTaker> returnTakerProvider{
    "returnTakerProvider",
    [](ProviderContainer& c) { return std::make_shared<ReturnTaker>(c); },
};

} // namespace pos
