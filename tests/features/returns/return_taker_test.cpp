/*
 * Drives the booking of returns and exchanges against a test backend and a local database, both
 * reached through a new ReturnTill in each test. take() prepares a booking, reserving an invoice
 * number if there are replacements, posts it and reads the outcome; send() repeats a booking whose
 * answer was lost, and settleKept() does so for kept bookings that no one holds. The tests compare
 * the posted bodies with the invoice counter, the stored sale and the kept returns. Once the
 * office may have seen a booking, its number and body must stay unchanged until the outcome is
 * known.
 */
#include "core/db/app_db.h"
#include "core/db/catalog_store.h"
#include "core/db/connection.h"
#include "features/returns/return_booking.h"
#include "features/returns/return_taker.h"
#include "features/sales/day_totals.h"
#include "support/return_till.h"
#include "support/test_main.h"
#include "utils/json.h"

#include <QUuid>

#include <QTest>

using namespace pos;
using test::await;
using test::ReturnTill;

namespace {

// Asks for one unit of the first line back in cash, worth 333. The second line is listed first
// with a quantity of 0 and must not reach the body, which returnBody() checks. With no picks the
// booking is a plain return.
ReturnRequest baseRequest(ReturnTill& t)
{
    ReturnRequest r;
    r.bill = await(t.taker->openBill(QStringLiteral("ord_7")));
    r.reasonCode = QStringLiteral("damaged");
    r.refundMode = QStringLiteral("cash");
    r.quantities = {{QStringLiteral("ord_7-2"), 0}, {QStringLiteral("ord_7-1"), 1}};
    r.creditMinor = 333;
    return r;
}

// Takes one piece of each item found in the till's catalog; an id the catalog lacks is left out,
// so the ids passed must exist there.
QList<ReplacementPick> picksOf(ReturnTill& t, const QStringList& ids)
{
    QList<ReplacementPick> out;
    for (const QString& id : ids) {
        if (const std::optional<CatalogEntry> e = await(t.db->entryById(id))) {
            out.append(ReplacementPick{*e, 1});
        }
    }
    return out;
}

// Books and returns how it failed. The message is written only when take() throws and keeps its
// former text otherwise; a take that succeeds gives a warning and the outcome booked, so a test
// expecting booked must check the message too. Leaving the handler destroys the exception and with
// it the hold on the booking offered for resending, so settleKept() is free to send a kept one
// afterwards. Tests that need the resend catch the exception themselves.
ReturnException::Outcome failureOf(ReturnTill& t, const ReturnRequest& r, QString* message = nullptr)
{
    try {
        await(t.taker->take(r));
    } catch (const ReturnException& e) {
        if (message) {
            *message = e.message();
        }
        return e.outcome();
    }
    qWarning("the booking did not fail");
    return ReturnException::Outcome::booked;
}

// One column of the local sale's queue row.
QString outboxColumn(ReturnTill& t, const QString& column)
{
    // The query has no condition, so it suits a till with a single queued sale. The column name is
    // put into the SQL text and must be a plain literal; a missing row falls back to an empty
    // value.
    const auto job = [column](Connection& c) {
        return c.scalar(QStringLiteral("SELECT \"%1\" FROM \"sync_outbox\"").arg(column)).value_or(SqlValue()).toText();
    };
    return await(t.db->run(job));
}

ReturnRequest exchangeRequest(ReturnTill& t)
{
    ReturnRequest r = baseRequest(t);
    r.picks = picksOf(t, {QStringLiteral("rice")});
    // The rice costs 12050 and the credit pays 333 of it, so the cash must be exactly 11717; a
    // payment off by one is refused before sending.
    r.payments = {NewPayment{QStringLiteral("cash"), 12050 - 333, std::nullopt}};
    return r;
}

std::size_t keptCount(ReturnTill& t) { return await(t.db->keptReturns()).size(); }

} // namespace

class ReturnTakerTest : public QObject {
    Q_OBJECT

private slots:
    void lookupAndOpen()
    {
        ReturnTill t;
        const QList<BillMatch> hits = await(t.taker->lookup(QStringLiteral("  000007 ")));
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.first().orderId, QStringLiteral("ord_7"));
        QCOMPARE(hits.first().billNumber, QStringLiteral("BLR01-T1-000007"));
        QVERIFY(hits.first().windowOpen);
        QCOMPARE(t.fx.backend.requestsTo("GET", "/terminal/returns/lookup").back().query.at(0).second, "000007");
        const ReturnBill bill = await(t.taker->openBill(hits.first().orderId));
        QCOMPARE(bill.lines.size(), 2);
        QCOMPARE(bill.lines.first().lineTotalMinor, qint64(1000));
        QCOMPARE(bill.refundableMinor, qint64(1500));
        QVERIFY(bill.exchangesEnabled && bill.storeCreditEnabled && !bill.lines.first().serialized);
    }

    // A plain return: the body as sent, nothing reserved or stored, the
    // version raised and a sync asked for once.
    void returnBody()
    {
        ReturnTill t;
        ReturnRequest r = baseRequest(t);
        // The body below shows what each field turns into: the write-off becomes the disposition,
        // the note is trimmed, the blank phone leaves no customer at all, and the line with
        // quantity 0 is gone.
        r.writeOffs = {QStringLiteral("ord_7-1")};
        r.note = QStringLiteral("  torn pack ");
        r.customerPhone = QStringLiteral("  ");
        const qint64 counter = t.invoiceCounter();
        const TillReturn booked = await(t.taker->take(r));
        QCOMPARE(booked.returnNumber, QStringLiteral("RET-00001"));
        QCOMPARE(booked.refundMinor, qint64(333));
        QCOMPARE(t.posts().size(), std::size_t(1));
        const std::string sent = t.posts().front().body;
        const std::string id = Json::parse(sent)["event_id"];
        // Compared as raw text, so the order of the keys and the absence of unset ones count too.
        // The event id is new for each booking and is therefore read out of the body first.
        QCOMPARE(sent,
            R"({"event_id":")" + id
                + R"(","order_id":"ord_7","cashier_id":"u1","kind":"return","items":[{"order_item_id":"ord_7-1","quantity":1,)"
                  R"("disposition":"WRITE_OFF"}],"reason_code":"damaged","reason_note":"torn pack","refund_mode":"cash"})");
        QCOMPARE(QUuid::fromString(QString::fromStdString(id)).version(), QUuid::Random);
        QCOMPARE(t.invoiceCounter(), counter);
        QVERIFY(!await(t.db->latestInvoiceNumber()));
        QCOMPARE(t.version(), qint64(1));
        QCOMPARE(t.afterSales, 1);
    }

    // An exchange whose credit covers part: the body with its sale, the
    // number reserved before the POST, and the sale stored as sent with
    // "wallet" first and the answer's reference.
    void exchangeBodyAndSale()
    {
        ReturnTill t;
        ReturnRequest r = baseRequest(t);
        r.picks = picksOf(t, {QStringLiteral("rice")});
        r.customerName = QStringLiteral("Meena");
        r.customerPhone = QStringLiteral("+919876543210");
        // The credit of 333 is not part of what the customer pays: the body carries the 11717
        // alone, while the sale stored at the till adds the credit as wallet so that its payments
        // come to 12050.
        r.payments = {NewPayment{QStringLiteral("upi"), 12050 - 333, QStringLiteral("UPI-9")}};
        const qint64 counter = t.invoiceCounter();
        const TillReturn booked = await(t.taker->take(r));
        QCOMPARE(t.invoiceCounter(), counter + 1);
        QCOMPARE(booked.exchangeOrderNumber, std::optional<QString>(QStringLiteral("ORD-X00001")));

        const std::string sent = t.posts().front().body;
        const Json body = Json::parse(sent);
        const std::string id = body["event_id"];
        const std::string saleId = body["exchange"]["event_id"];
        const std::string number = body["exchange"]["invoice_number"];
        const std::string at = body["exchange"]["created_at"];
        QVERIFY(id != saleId);
        // The price of 12050 includes 18% tax: 12050 x 1800 / 11800 is 1838 after rounding, which
        // leaves 10212 as the subtotal. The replacement sale has its own event id inside the
        // exchange, separate from that of the return around it.
        QCOMPARE(sent,
            R"({"event_id":")" + id
                + R"(","order_id":"ord_7","cashier_id":"u1","kind":"exchange","items":[{"order_item_id":"ord_7-1","quantity":1,)"
                  R"("disposition":"RESTOCK"}],"reason_code":"damaged","refund_mode":"cash","customer":{"name":"Meena",)"
                  R"("phone":"+919876543210"},"exchange":{"event_id":")"
                + saleId + R"(","invoice_number":")" + number + R"(","created_at":")" + at
                + R"(","prices_include_tax":true,"items":[{"variant_id":"rice","sku":"SKU-RICE","quantity":1,)"
                  R"("unit_price_minor":12050,"discount_minor":0,"tax_rate_bps":1800,"tax_minor":1838,"line_total_minor":12050}],)"
                  R"("totals":{"subtotal_minor":10212,"discount_minor":0,"tax_minor":1838,"total_minor":12050},)"
                  R"("payments":[{"method":"upi","amount_minor":11717,"reference":"UPI-9"}]}})");

        const std::optional<SavedSale> stored = await(t.db->savedSaleByInvoice(QString::fromStdString(number)));
        QVERIFY(stored);
        QCOMPARE(stored->sale.payments.size(), 2);
        QCOMPARE(stored->sale.payments.at(0), (NewPayment{QStringLiteral("wallet"), 333, std::nullopt}));
        QCOMPARE(stored->sale.payments.at(1).method, QStringLiteral("upi"));
        QCOMPARE(stored->sale.notes, std::optional<QString>(QStringLiteral("Exchange for BLR01-T1-000007")));
        QCOMPARE(outboxColumn(t, QStringLiteral("status")), QStringLiteral("sent"));
        QCOMPARE(outboxColumn(t, QStringLiteral("server_ref")), QStringLiteral("ORD-X00001"));
        QVERIFY(outboxColumn(t, QStringLiteral("payload_json")).endsWith(QStringLiteral(",\"cashier_id\":\"u1\"}")));
        // Stored as uploaded: the catalog counts none of it as unsent.
        const auto everything = [](Connection& c) { return CatalogStore::allEntriesIn(c); };
        for (const CatalogEntry& e : await(t.db->run(everything))) {
            QCOMPARE(e.unsent(), qint64(0));
        }
    }

    // Payments a paisa off, or none, and nothing chosen: refused before
    // anything is reserved or sent.
    void paymentsMustMatch()
    {
        ReturnTill t;
        ReturnRequest r = baseRequest(t);
        r.picks = picksOf(t, {QStringLiteral("rice")});
        // With no credit the whole 12050 is due, and 12049 is 1 short. An empty list of payments
        // meets the same refusal.
        r.creditMinor = 0;
        r.payments = {NewPayment{QStringLiteral("cash"), 12049, std::nullopt}};
        const qint64 counter = t.invoiceCounter();
        QString message;
        QCOMPARE(failureOf(t, r, &message), ReturnException::Outcome::notBooked);
        QCOMPARE(message, QStringLiteral("Take 120.5 from the customer for the replacement."));
        r.payments.clear();
        QCOMPARE(failureOf(t, r, &message), ReturnException::Outcome::notBooked);
        QCOMPARE(t.invoiceCounter(), counter);
        QVERIFY(t.posts().empty());

        // Nothing chosen: no request either.
        r.quantities = {{QStringLiteral("ord_7-1"), 0}};
        // The payments are still empty here, so the different sentence shows that the choice of
        // items is checked before the money.
        QCOMPARE(failureOf(t, r, &message), ReturnException::Outcome::notBooked);
        QCOMPARE(message, QStringLiteral("Choose what is coming back."));
        QVERIFY(t.posts().empty());
    }

    // A refusal gives the number back and makes new ids next time; a lost
    // answer keeps the number, and the same booking sent again is booked
    // once.
    void refusedAndUnknown()
    {
        ReturnTill t;
        ReturnRequest r = baseRequest(t);
        r.picks = picksOf(t, {QStringLiteral("rice")});
        r.payments = {NewPayment{QStringLiteral("cash"), 12050 - 333, std::nullopt}};
        const qint64 counter = t.invoiceCounter();

        // A definite refusal: the office's own sentence is passed on and the number goes back,
        // which lets the next attempt take the same one. After both attempts the counter stands
        // just 1 above its start.
        t.fx.backend.forceAnswer("POST", "/terminal/returns", 422, Json{{"error", {{"message", "Bill is locked."}}}});
        QString message;
        QCOMPARE(failureOf(t, r, &message), ReturnException::Outcome::notBooked);
        QCOMPARE(message, QStringLiteral("Bill is locked."));
        QCOMPARE(t.invoiceCounter(), counter);

        // The request arrives and only its answer is lost, so the till cannot know the outcome.
        // The exception carries the booking itself for send(); calling take() again would make new
        // ids, and the office could not tell it from a second booking.
        t.fx.backend.loseAnswers("POST", "/terminal/returns");
        std::shared_ptr<const ReturnBooking> resend;
        try {
            await(t.taker->take(r));
            QFAIL("a lost answer must fail");
        } catch (const ReturnException& e) {
            QCOMPARE(e.outcome(), ReturnException::Outcome::unknown);
            QCOMPARE(e.message(),
                QStringLiteral("The office may already have this exchange. Press Complete exchange again: it is sent with the "
                               "same reference and cannot be recorded twice."));
            resend = e.resend();
        }
        QVERIFY(resend);
        QCOMPARE(t.invoiceCounter(), counter + 1);
        QCOMPARE(t.version(), qint64(0));
        const TillReturn booked = await(t.taker->send(resend));
        const auto posts = t.posts();
        QCOMPARE(posts.size(), std::size_t(3));
        QVERIFY(posts.at(0).body != posts.at(1).body);
        // The resend is the same body byte for byte, event ids included, which is what lets the
        // office recognise it and book it once. The first body differs because a refused booking
        // is not used again.
        QCOMPARE(posts.at(2).body, posts.at(1).body);
        QCOMPARE(t.fx.backend.snapshot().bookedReturns.size(), std::size_t(1));
        QCOMPARE(booked.returnNumber, QStringLiteral("RET-00001"));
        QCOMPARE(t.invoiceCounter(), counter + 1);
        QVERIFY(await(t.db->latestInvoiceNumber()));
        QCOMPARE(t.afterSales, 1);
    }

    // A success whose answer cannot be read is still booked: stored,
    // counted and synced, and never sent again.
    void unreadableAnswerIsBooked()
    {
        ReturnTill t;
        ReturnRequest r = baseRequest(t);
        r.picks = picksOf(t, {QStringLiteral("rice")});
        r.payments = {NewPayment{QStringLiteral("cash"), 12050 - 333, std::nullopt}};
        const qint64 counter = t.invoiceCounter();
        // The status decides, not the body: 200 means booked even when the answer is no JSON.
        // Reporting it as unknown would invite a resend of something that already went through.
        t.fx.backend.forceAnswer("POST", "/terminal/returns", 200, std::string("<html>ok</html>"));
        QString message;
        QCOMPARE(failureOf(t, r, &message), ReturnException::Outcome::booked);
        QVERIFY(message.startsWith(QStringLiteral("The return is booked")));
        QCOMPARE(t.invoiceCounter(), counter + 1);
        QVERIFY(await(t.db->latestInvoiceNumber()));
        QCOMPARE(outboxColumn(t, QStringLiteral("status")), QStringLiteral("sent"));
        QCOMPARE(t.version(), qint64(1));
        QCOMPARE(t.afterSales, 1);
    }

    // An exchange whose answer was lost and that no screen holds any more
    // is sent again, unchanged, by the sync: booked once, its sale stored
    // once under the number reserved for it, and the day close counts it.
    void lostExchangeSettledBySync()
    {
        ReturnTill t;
        const ReturnRequest r = exchangeRequest(t);
        const qint64 counter = t.invoiceCounter();
        t.fx.backend.loseAnswers("POST", "/terminal/returns");
        std::shared_ptr<const ReturnBooking> held;
        try {
            await(t.taker->take(r));
            QFAIL("a lost answer must fail");
        } catch (const ReturnException& e) {
            held = e.resend();
        }
        QCOMPARE(keptCount(t), std::size_t(1));
        // Still in a screen's hands: the sync leaves it to that screen.
        await(t.taker->settleKept());
        QCOMPARE(t.posts().size(), std::size_t(1));
        // Dropping the last pointer is what hands the booking over to the sync; while a screen
        // holds it, both could send it at once. The second settleKept() finds nothing left, hence
        // 2 posts and not 3.
        held.reset();
        await(t.taker->settleKept());
        await(t.taker->settleKept());

        const auto posts = t.posts();
        QCOMPARE(posts.size(), std::size_t(2));
        QCOMPARE(posts.at(1).body, posts.at(0).body);
        QCOMPARE(t.fx.backend.snapshot().bookedReturns.size(), std::size_t(1));
        QCOMPARE(keptCount(t), std::size_t(0));
        const QString number
            = QString::fromStdString(Json::parse(posts.at(0).body)["exchange"]["invoice_number"].get<std::string>());
        QCOMPARE(t.invoiceCounter(), counter + 1);
        QCOMPARE(await(t.db->latestInvoiceNumber()), std::optional<QString>(number));
        const std::optional<SavedSale> stored = await(t.db->savedSaleByInvoice(number));
        QVERIFY(stored);
        QCOMPARE(stored->sale.payments.at(0), (NewPayment{QStringLiteral("wallet"), 333, std::nullopt}));
        QCOMPARE(stored->sale.notes, std::optional<QString>(QStringLiteral("Exchange for BLR01-T1-000007")));
        QCOMPARE(outboxColumn(t, QStringLiteral("server_ref")), QStringLiteral("ORD-X00001"));
        const DayTotals day = await(loadDayTotals(*t.db, t.fx.clock.now()));
        QCOMPARE(day.bills, qint64(1));
        QCOMPARE(day.totalMinor, qint64(12050));
        QCOMPARE(day.cashMinor, qint64(12050 - 333));
        QCOMPARE(t.version(), qint64(1));
        // Settled by the sync itself, the booking asks for no further sync, unlike one that a
        // screen completes.
        QCOMPARE(t.afterSales, 0);
    }

    // Once an exchange has gone out, a refused connection on a later try
    // says nothing of it: it stays unknown and kept with its number, by the
    // screen's resend and by the sync alike, and is booked once when the
    // office is back, its sale stored under the number reserved for it.
    void refusedConnectionAfterSendKeepsItUnknown()
    {
        ReturnTill t;
        const qint64 counter = t.invoiceCounter();
        t.fx.backend.loseAnswers("POST", "/terminal/returns");
        std::shared_ptr<const ReturnBooking> held;
        try {
            await(t.taker->take(exchangeRequest(t)));
            QFAIL("a lost answer must fail");
        } catch (const ReturnException& e) {
            held = e.resend();
        }
        QVERIFY(held);

        const int port = t.fx.backend.port();
        t.fx.backend.stop();
        try {
            await(t.taker->send(held));
            QFAIL("no office, no booking");
        } catch (const ReturnException& e) {
            // The booking has been sent before, so a refused connection proves nothing about that
            // first attempt. It stays unknown, and the exception hands back the same booking
            // object, not a copy.
            QCOMPARE(e.outcome(), ReturnException::Outcome::unknown);
            QCOMPARE(e.resend(), held);
            QCOMPARE(e.message(),
                QStringLiteral("There is no connection to the office, and it may already have this exchange. Press Complete "
                               "exchange again when online: it is sent with the same reference and cannot be recorded twice."));
        }
        held.reset();
        await(t.taker->settleKept());
        QCOMPARE(keptCount(t), std::size_t(1));
        QCOMPARE(t.invoiceCounter(), counter + 1);
        QVERIFY(!await(t.db->latestInvoiceNumber()));
        // The day counts the replacement bill whose cash was taken, and says
        // it waits for the office.
        const DayTotals waiting = await(loadDayTotals(*t.db, t.fx.clock.now()));
        // The waiting exchange is counted although no sale is stored for it yet: 11717 in cash
        // plus 333 under other make 12050. Once it is settled and its sale stored, the bill count
        // must still be 1, not 2.
        QCOMPARE(waiting.bills, qint64(1));
        QCOMPARE(waiting.totalMinor, qint64(12050));
        QCOMPARE(waiting.cashMinor, qint64(12050 - 333));
        QCOMPARE(waiting.otherMinor, qint64(333));
        QCOMPARE(waiting.waitingReturns, qint64(1));
        QCOMPARE(waiting.waitingCashMinor, qint64(12050 - 333));

        QCOMPARE(t.fx.backend.start(port), port);
        await(t.taker->settleKept());
        await(t.taker->settleKept());
        const auto posts = t.posts();
        QCOMPARE(posts.size(), std::size_t(2));
        QCOMPARE(posts.at(1).body, posts.at(0).body);
        QCOMPARE(t.fx.backend.snapshot().bookedReturns.size(), std::size_t(1));
        QCOMPARE(keptCount(t), std::size_t(0));
        const QString number
            = QString::fromStdString(Json::parse(posts.at(0).body)["exchange"]["invoice_number"].get<std::string>());
        QCOMPARE(await(t.db->latestInvoiceNumber()), std::optional<QString>(number));
        QVERIFY(await(t.db->savedSaleByInvoice(number)));
        const DayTotals settled = await(loadDayTotals(*t.db, t.fx.clock.now()));
        QCOMPARE(settled.bills, qint64(1));
        QCOMPARE(settled.totalMinor, qint64(12050));
        QCOMPARE(settled.waitingReturns, qint64(0));
        // The next sale takes the next number, never the exchange's.
        QCOMPARE(await(t.db->reserveInvoiceNumber()).sequence, counter + 2);
    }

    // A till stopped while a booking was on its way: marked sent before it
    // went, so a refused connection at the next sync keeps it and its number.
    void stoppedMidSendStaysKept()
    {
        ReturnTill t;
        const qint64 counter = t.invoiceCounter();
        {
            // The end of the inner block drops the booking, as a stopped till would, so
            // settleKept() may take it. prepare() alone already reserves the number and keeps the
            // booking, though nothing has been posted yet.
            const std::shared_ptr<const ReturnBooking> booking = await(t.taker->prepare(exchangeRequest(t)));
            // The result tells whether the booking had been marked before: false the first time,
            // true from then on. An event id that is not kept also gives true, the cautious side,
            // since true means an earlier attempt may have arrived and the number must stay.
            QCOMPARE(await(t.db->markReturnSent(booking->eventId())), false);
            QCOMPARE(await(t.db->markReturnSent(booking->eventId())), true);
        }
        QCOMPARE(await(t.db->markReturnSent(QStringLiteral("no-such-event"))), true);
        t.fx.backend.stop();
        await(t.taker->settleKept());
        QCOMPARE(keptCount(t), std::size_t(1));
        QCOMPARE(t.invoiceCounter(), counter + 1);
        QVERIFY(await(t.db->keptReturns()).front().sentAt);
    }

    // A kept exchange the office refuses at the sync goes, and its number
    // comes back unless a later number was taken meanwhile.
    void refusedAtSync_data()
    {
        QTest::addColumn<bool>("laterNumber");
        QTest::newRow("alone") << false;
        QTest::newRow("after a later number") << true;
    }
    void refusedAtSync()
    {
        QFETCH(bool, laterNumber);
        ReturnTill t;
        const ReturnRequest r = exchangeRequest(t);
        const qint64 counter = t.invoiceCounter();
        // A 503 leaves the outcome open, and failureOf() lets go of the booking, so the sync below
        // may send it and meets the 422.
        t.fx.backend.forceAnswer("POST", "/terminal/returns", 503, std::string());
        QCOMPARE(failureOf(t, r), ReturnException::Outcome::unknown);
        if (laterNumber) {
            await(t.db->reserveInvoiceNumber());
        }
        t.fx.backend.forceAnswer("POST", "/terminal/returns", 422, Json{{"error", {{"message", "Bill is locked."}}}});
        await(t.taker->settleKept());
        QCOMPARE(t.posts().size(), std::size_t(2));
        QCOMPARE(keptCount(t), std::size_t(0));
        // Say the counter is at 10 and the exchange takes 11. Alone, the refusal sets it back to
        // 10. If 12 was taken meanwhile it stays at 12, because stepping back would hand out a
        // number already in use; the gap at 11 is accepted.
        QCOMPARE(t.invoiceCounter(), laterNumber ? counter + 2 : counter);
        QVERIFY(!await(t.db->latestInvoiceNumber()));
    }

    // Statuses that say nothing of the booking keep it unknown; a definite
    // refusal does not.
    void unsureStatuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("unknown");
        // Four of these are 4xx codes just like 422, so the range alone does not decide whether
        // the office has turned the booking down.
        for (const int status : {408, 409, 425, 429, 502}) {
            QTest::addRow("%d", status) << status << true;
        }
        QTest::newRow("422") << 422 << false;
    }
    void unsureStatuses()
    {
        QFETCH(int, status);
        QFETCH(bool, unknown);
        ReturnTill t;
        t.fx.backend.forceAnswer("POST", "/terminal/returns", status, std::string());
        QCOMPARE(failureOf(t, baseRequest(t)), unknown ? ReturnException::Outcome::unknown : ReturnException::Outcome::notBooked);
        // A plain return is kept too, although it has no invoice number: what must survive is the
        // booking, to be sent again unchanged.
        QCOMPARE(keptCount(t), std::size_t(unknown ? 1 : 0));
    }

    // A refused connection sent nothing: the exchange's number comes back,
    // so closing leaves no gap.
    void refusedConnectionGivesNumberBack()
    {
        ReturnTill t;
        const ReturnRequest r = exchangeRequest(t);
        const qint64 counter = t.invoiceCounter();
        // Stopped before the first attempt, so nothing can have arrived. Where the connection is
        // refused only on a later try, the number is kept instead.
        t.fx.backend.stop();
        QString message;
        QCOMPARE(failureOf(t, r, &message), ReturnException::Outcome::notBooked);
        QCOMPARE(
            message, QStringLiteral("Returns need the server: the till is offline right now. Try again when it is back online."));
        QCOMPARE(t.invoiceCounter(), counter);
        QCOMPARE(keptCount(t), std::size_t(0));
    }

    void errorSentences()
    {
        ReturnTill t;
        ReturnRequest r = baseRequest(t);
        QString message;
        t.fx.backend.forceAnswer("POST", "/terminal/returns", 500, std::string());
        // The wording follows the booking: without picks it speaks of this return and of Complete
        // return, where an exchange is named as one together with its own button.
        QCOMPARE(failureOf(t, r, &message), ReturnException::Outcome::unknown);
        QCOMPARE(message,
            QStringLiteral("The office may already have this return. Press Complete return again: it is sent with the same "
                           "reference and cannot be recorded twice."));
        // A refused connection sent nothing: no booking of unknown outcome.
        t.fx.backend.stop();
        // take() makes a new booking here instead of resending the unknown one, so this counts as
        // a first attempt and is plainly not booked.
        QCOMPARE(failureOf(t, r, &message), ReturnException::Outcome::notBooked);
        QCOMPARE(
            message, QStringLiteral("Returns need the server: the till is offline right now. Try again when it is back online."));
        // No one signed in.
        t.container.read(sessionControllerProvider)->logout();
        // The backend is still stopped, so the sign-in sentence shows that the cashier is checked
        // before a failed connection can speak.
        QCOMPARE(failureOf(t, r, &message), ReturnException::Outcome::notBooked);
        QCOMPARE(message, QStringLiteral("Sign in to take a return."));
    }
};

POS_TEST_GUILESS_MAIN(ReturnTakerTest)
#include "return_taker_test.moc"
