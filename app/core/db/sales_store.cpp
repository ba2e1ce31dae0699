/*
 * Writes a sale with its lines, payments and upload entry in one transaction, hands out invoice
 * numbers from the counter in terminal_config, and reads a saved sale back by its number.
 * saveSaleIn and saveBuiltSaleIn share writeSaleRows, which takes the next sequence, queues the
 * payload and then inserts the rows. reserveInvoiceNumberIn takes a number before any sale is
 * written, and releaseInvoiceNumberIn gives it back if it is still the latest. recordBookedSaleIn
 * stores a sale that arrives with its number and the backend's reference, and so leaves the
 * counter alone. The coroutines run these static forms as jobs on m_db.
 */
#include "core/db/sales_store.h"

#include "utils/json.h"
#include "core/db/outbox_status.h"
#include "core/db/held_bill_store.h"
#include "core/db/outbox_store.h"
#include "models/sale_payload.h"
#include "core/db/state_exception.h"
#include "utils/invoice_number.h"

#include <QUuid>

namespace pos {

namespace {

const QString kNotPaired = QStringLiteral("This till is not paired.");

// What numbering and the payload need of the terminal row.
struct TillNumbering {
    // The row's own key, used to write the counter back; terminalId is the separate identifier
    // that goes into the payload.
    qint64 id = 0;
    QString terminalId;
    QString branchId;
    QString code;
    QString branchCode;
    // The last sequence taken, not the next free one.
    qint64 counter = 0;
};

// Empty when terminal_config has no row, which means the till is not paired. Should there be
// several rows, the one with the lowest id is used.
std::optional<TillNumbering> readTill(Connection& c)
{
    std::optional<TillNumbering> till;
    c.query(QStringLiteral("SELECT \"id\", \"terminal_id\", \"branch_id\", \"code\", \"branch_code\", \"invoice_counter\" "
                           "FROM \"terminal_config\" ORDER BY \"id\" LIMIT 1"),
        {}, [&](const ResultRow& r) {
            till = TillNumbering{r.integer(0), r.text(1), r.text(2), r.text(3), r.text(4), r.integer(5)};
        });
    return till;
}

// Raises the counter by one and returns the till with the new value.
TillNumbering takeSequence(Connection& c)
{
    // Reading and raising are two statements, so the caller must hold a transaction; otherwise two
    // sales could be given the same sequence.
    std::optional<TillNumbering> till = readTill(c);
    if (!till) {
        // Thrown before the counter is touched. Both callers take the sequence as their first
        // step, so an unpaired till leaves nothing written by them.
        throw StateException(kNotPaired);
    }
    // With 41 stored, 42 is written back and returned, and 42 is the sequence this invoice
    // carries.
    till->counter += 1;
    c.update(
        TerminalConfigsCompanion().set(&TerminalConfig::invoiceCounter, till->counter), QStringLiteral("\"id\" = ?"), {till->id});
    return *till;
}

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The columns that both ways of storing a sale have in common. outbox_id, uploaded_at and the
// account columns are left unset, and the caller adds those that apply.
SalesCompanion saleValues(const QString& id, const QString& number, const QDateTime& createdAt, const NewSale& sale)
{
    return SalesCompanion()
        .set(&SaleRow::id, id)
        .set(&SaleRow::invoiceNumber, number)
        .set(&SaleRow::createdAt, createdAt)
        .set(&SaleRow::cashierId, sale.cashierId)
        .set(&SaleRow::cashierName, sale.cashierName)
        .set(&SaleRow::customerName, sale.customerName)
        .set(&SaleRow::customerPhone, sale.customerPhone)
        .set(&SaleRow::notes, sale.notes)
        .set(&SaleRow::pricesIncludeTax, sale.pricesIncludeTax)
        .set(&SaleRow::subtotalMinor, sale.subtotalMinor)
        .set(&SaleRow::discountMinor, sale.discountMinor)
        .set(&SaleRow::taxMinor, sale.taxMinor)
        .set(&SaleRow::totalMinor, sale.totalMinor);
}

// Lines and payments are inserted in list order. savedSaleByInvoiceIn sorts by row id when
// reading, so a reprint shows them in the order of the sale.
void insertLinesAndPayments(Connection& c, const QString& saleId, const NewSale& sale)
{
    for (const NewSaleItem& item : sale.items) {
        c.insert(SaleItemsCompanion()
                     .set(&SaleItemRow::saleId, saleId)
                     .set(&SaleItemRow::variantId, item.variantId)
                     .set(&SaleItemRow::sku, item.sku)
                     .set(&SaleItemRow::name, item.name)
                     .set(&SaleItemRow::quantity, qint64(item.quantity))
                     .set(&SaleItemRow::unitPriceMinor, item.unitPriceMinor)
                     .set(&SaleItemRow::discountMinor, item.discountMinor)
                     .set(&SaleItemRow::taxRateBps, qint64(item.taxRateBps))
                     .set(&SaleItemRow::taxMinor, item.taxMinor)
                     .set(&SaleItemRow::lineTotalMinor, item.lineTotalMinor));
    }
    for (const NewPayment& payment : sale.payments) {
        c.insert(SalePaymentsCompanion()
                     .set(&SalePaymentRow::saleId, saleId)
                     .set(&SalePaymentRow::method, payment.method)
                     .set(&SalePaymentRow::amountMinor, payment.amountMinor)
                     .set(&SalePaymentRow::reference, payment.reference));
    }
}

// The purchase-order reference survives only in the queued payload; a
// cleared or damaged payload just loses it.
std::optional<QString> poRefFromPayload(Connection& c, std::optional<qint64> outboxId)
{
    if (!outboxId) {
        return std::nullopt;
    }
    const auto payload = c.scalar(QStringLiteral("SELECT \"payload_json\" FROM \"sync_outbox\" WHERE \"id\" = ?"), {*outboxId});
    // A missing entry or a null payload is treated as an empty object, which then has no reference
    // to find.
    const std::string text = payload && !payload->isNull() ? payload->toText().toStdString() : std::string("{}");
    // Parsing without exceptions gives a discarded value for damaged text, and the test below
    // turns that into no reference.
    const Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) {
        return std::nullopt;
    }
    const auto it = j.find("customer_po_ref");
    // A value that is not a string is ignored; calling get for a string on it would throw.
    if (it == j.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

namespace {

// The writes of a sale; the caller holds the transaction.
SavedSale writeSaleRows(Connection& c, const NewSale& sale, const QDateTime& now, const std::optional<QString>& settlesHeldBill)
{
    // Comes first because both the payload and the sale row carry the number. If a later step
    // throws, the raised counter is undone with the rest of the transaction and the number is not
    // lost.
    const TillNumbering till = takeSequence(c);
    const QString number = invoiceNumber(till.branchCode, till.counter, till.code);
    // The same id goes into the payload and the sale row. markSentIn later uses the id in the
    // payload to find the sale by its key.
    const QString saleId = newUuid();
    const QDateTime createdAt = now;

    // The upload entry first, so the sale is written once, whole: a
    // watcher then sees rows added, not rows changed.
    const QString payload = SalePayload::forSale(saleId, number, till.terminalId, till.branchId, createdAt, sale);
    // The returned id becomes the sale's outbox_id, the link that the sync log and the upload mark
    // follow.
    const qint64 entryId = OutboxStore::enqueueIn(c, payload, now);

    SalesCompanion values = saleValues(saleId, number, createdAt, sale);
    values.set(&SaleRow::outboxId, entryId);
    // Without an account these columns stay null, and a null customer_account_id is how
    // savedSaleByInvoiceIn knows that there was none.
    if (sale.account) {
        values.set(&SaleRow::customerAccountId, sale.account->customerAccountId)
            .set(&SaleRow::customerLegalName, sale.account->legalName)
            .set(&SaleRow::customerGstin, sale.account->gstin);
    }
    c.insert(values);
    insertLinesAndPayments(c, saleId, sale);
    // Done in the sale's own transaction, so the held bill disappears exactly when the sale is
    // stored: it can neither be settled twice nor be lost with a failed sale.
    if (settlesHeldBill) {
        HeldBillStore::deleteHeldBillIn(c, *settlesHeldBill);
    }

    // Returns the sale as it was passed in, so details that have no part in the rows above are
    // still there for the caller.
    SavedSale saved{number, createdAt, sale};
    return saved;
}

} // namespace

// The transaction covers the counter, the upload entry, the sale with its lines and payments, and
// the held bill.
SavedSale SalesStore::saveSaleIn(
    Connection& c, const NewSale& sale, const QDateTime& now, const std::optional<QString>& settlesHeldBill)
{
    return c.transaction([&] { return writeSaleRows(c, sale, now, settlesHeldBill); });
}

SavedSale SalesStore::saveBuiltSaleIn(Connection& c, const std::function<NewSale()>& build, const QDateTime& now,
    const std::optional<QString>& settlesHeldBill)
{
    // One level, not a savepoint inside the caller's transaction: a
    // savepoint copies every page the sale touches aside first.
    return c.transaction([&] {
        // Built inside the transaction but before a number is taken. If build throws, the counter
        // has not moved, and whatever it reads through this connection belongs to the same
        // transaction as the writes.
        const NewSale sale = build();
        return writeSaleRows(c, sale, now, settlesHeldBill);
    });
}

QCoro::Task<SavedSale> SalesStore::saveSale(NewSale sale, std::optional<QString> settlesHeldBill)
{
    const QDateTime now = m_clock.now();
    // Captures by value, since the job runs on the database worker; the time is read before
    // queueing, so waiting there does not shift the sale's time.
    const auto job = [sale, now, settlesHeldBill](Connection& c) { return saveSaleIn(c, sale, now, settlesHeldBill); };
    SavedSale saved = co_await m_db.run(job);
    co_return saved;
}

// Puts a sale together again from its row, its lines, its payments and the queued payload. An
// unknown number gives an empty result, not an error.
std::optional<SavedSale> SalesStore::savedSaleByInvoiceIn(Connection& c, const QString& number)
{
    const auto rows = c.select<Sales>(QStringLiteral("SELECT * FROM \"sales\" WHERE \"invoice_number\" = ?"), {number});
    if (rows.empty()) {
        return std::nullopt;
    }
    // Refers into rows, so rows has to stay alive and unchanged to the end of the function.
    const SaleRow& row = rows.front();

    NewSale sale;
    sale.cashierId = row.cashierId;
    sale.cashierName = row.cashierName;
    sale.pricesIncludeTax = row.pricesIncludeTax;
    sale.subtotalMinor = row.subtotalMinor;
    sale.discountMinor = row.discountMinor;
    sale.taxMinor = row.taxMinor;
    sale.totalMinor = row.totalMinor;
    sale.customerName = row.customerName;
    sale.customerPhone = row.customerPhone;
    sale.notes = row.notes;
    for (const SaleItemRow& line :
        c.select<SaleItems>(QStringLiteral("SELECT * FROM \"sale_items\" WHERE \"sale_id\" = ? ORDER BY \"id\""), {row.id})) {
        sale.items.append(NewSaleItem{line.variantId, line.sku, line.name, int(line.quantity), line.unitPriceMinor,
            line.discountMinor, int(line.taxRateBps), line.taxMinor, line.lineTotalMinor});
    }
    for (const SalePaymentRow& payment : c.select<SalePayments>(
             QStringLiteral("SELECT * FROM \"sale_payments\" WHERE \"sale_id\" = ? ORDER BY \"id\""), {row.id})) {
        sale.payments.append(NewPayment{payment.method, payment.amountMinor, payment.reference});
    }
    // The account id decides whether there is an account at all; a missing legal name becomes an
    // empty string. The last two members are not read back and get an empty value and 0.
    if (row.customerAccountId) {
        sale.account
            = SaleAccount{*row.customerAccountId, row.customerLegalName.value_or(QString()), row.customerGstin, std::nullopt, 0};
    }
    // Present only while the payload is. Once scrubOldPayloadsIn has blanked it, 90 days after
    // sending, the same sale reads back without its reference.
    sale.customerPoRef = poRefFromPayload(c, row.outboxId);

    SavedSale saved{row.invoiceNumber, row.createdAt, sale};
    return saved;
}

QCoro::Task<std::optional<SavedSale>> SalesStore::savedSaleByInvoice(QString invoiceNumber)
{
    const auto job = [invoiceNumber](Connection& c) { return savedSaleByInvoiceIn(c, invoiceNumber); };
    std::optional<SavedSale> saved = co_await m_db.run(job);
    co_return saved;
}

QCoro::Task<std::optional<QString>> SalesStore::latestInvoiceNumber()
{
    const auto job = [](Connection& c) -> std::optional<QString> {
        // Times have whole seconds; of sales saved in one second the last
        // inserted (highest rowid) is the newest. The created_at index
        // holds the rowid too, so it serves this order whole.
        const auto v = c.scalar(
            QStringLiteral("SELECT \"invoice_number\" FROM \"sales\" ORDER BY \"created_at\" DESC, rowid DESC LIMIT 1"));
        // No row means that no sale has been stored yet.
        if (!v) {
            return std::nullopt;
        }
        return v->toText();
    };
    std::optional<QString> number = co_await m_db.run(job);
    co_return number;
}

// The raised counter is kept when this transaction ends, so the next sale gets a later number even
// if this one is never used. Inside a caller's transaction it depends on that one.
InvoiceReservation SalesStore::reserveInvoiceNumberIn(Connection& c)
{
    return c.transaction([&] {
        const TillNumbering till = takeSequence(c);
        // The bare sequence is returned beside the number because releaseInvoiceNumberIn needs it
        // and does not parse the printed form.
        InvoiceReservation reservation{invoiceNumber(till.branchCode, till.counter, till.code), till.counter};
        return reservation;
    });
}

QCoro::Task<InvoiceReservation> SalesStore::reserveInvoiceNumber()
{
    const auto job = [](Connection& c) { return reserveInvoiceNumberIn(c); };
    InvoiceReservation reservation = co_await m_db.run(job);
    co_return reservation;
}

// Releasing 42 sets the counter to 41 if it still stands at 42, and the next sale takes 42 again.
// If a sale has meanwhile taken 43, no row matches and nothing changes, since going back would
// hand out 43 twice.
void SalesStore::releaseInvoiceNumberIn(Connection& c, qint64 sequence)
{
    // One guarded statement: once a later sale or reservation has moved the
    // counter on, the reserved number stays unused.
    c.update(TerminalConfigsCompanion().set(&TerminalConfig::invoiceCounter, sequence - 1),
        QStringLiteral("\"invoice_counter\" = ?"), {sequence});
}

QCoro::Task<void> SalesStore::releaseInvoiceNumber(qint64 sequence)
{
    const auto job = [sequence](Connection& c) { releaseInvoiceNumberIn(c, sequence); };
    // The In form opens no transaction of its own, so one is asked for here.
    co_await m_db.transaction(job);
}

// Takes no sequence: the number, the sale id and the payload all come from booked. The entry is
// inserted before the sale because the sale row needs its id.
void SalesStore::recordBookedSaleIn(Connection& c, const BookedSale& booked, const QDateTime& now)
{
    c.transaction([&] {
        // Stored as sent from the start, so pendingOutboxIn never picks it and the sale is not
        // uploaded a second time. created_at keeps the booking's own time, while sent_at, like
        // uploaded_at below, is the time of recording.
        const qint64 entryId = c.insert(SyncOutboxCompanion()
                                            .set(&OutboxEntry::type, QStringLiteral("sale"))
                                            .set(&OutboxEntry::payloadJson, booked.payloadJson)
                                            .set(&OutboxEntry::createdAt, booked.createdAt)
                                            .set(&OutboxEntry::status, outboxStatusText(OutboxStatus::Sent))
                                            .set(&OutboxEntry::attempts, 1)
                                            .set(&OutboxEntry::sentAt, now)
                                            .set(&OutboxEntry::serverRef, booked.serverRef));
        // The account columns stay null: an exchange bills no account.
        c.insert(saleValues(booked.saleId, booked.invoiceNumber, booked.createdAt, booked.sale)
                     .set(&SaleRow::outboxId, entryId)
                     .set(&SaleRow::uploadedAt, now));
        // Uses the same helper as a normal sale, so savedSaleByInvoiceIn reads both kinds back
        // alike.
        insertLinesAndPayments(c, booked.saleId, booked.sale);
    });
}

QCoro::Task<void> SalesStore::recordBookedSale(BookedSale booked)
{
    const QDateTime now = m_clock.now();
    const auto job = [booked, now](Connection& c) { recordBookedSaleIn(c, booked, now); };
    co_await m_db.run(job);
}

} // namespace pos
