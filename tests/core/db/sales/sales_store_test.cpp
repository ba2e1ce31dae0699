/*
 * Runs the sale store against a real encrypted database and checks what is left in the tables, not
 * just what the calls return. The invoice counter in the terminal row is the state that ties the
 * tests together: a save or a reservation moves it up, a failed save must leave it alone, and a
 * refused request may move it back. Ordinary sales go in with a pending queue entry, while booked
 * ones take a number first and are recorded later as already sent. Failures are provoked with SQL
 * triggers or clashing rows, then judged by comparing counts before and after.
 */
#include "core/api/request_failure.h"
#include "core/db/database_exception.h"
#include "core/db/state_exception.h"
#include "features/sales/invoice_release.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include "core/db/sales/sale_fixture.h"

#include "support/test_main.h"

using namespace pos;
using pos::test::accountSale;
using pos::test::await;
using pos::test::SaleDb;
using pos::test::walkInSale;

namespace {

// Makes the kind of error a failed request would leave behind. Without a status there is no
// response at all, which stands for a request that got no answer.
std::exception_ptr failure(RequestFailure::Kind kind, std::optional<int> status)
{
    std::optional<ApiResponse> response;
    if (status) {
        response = ApiResponse{*status, {}, std::nullopt};
    }
    return std::make_exception_ptr(RequestFailure(kind, ApiRequest{}, response, QStringLiteral("failed")));
}

// A 422 is the plain case of a server that answered and said no, so the number can be given back.
std::exception_ptr refusal() { return failure(RequestFailure::Kind::BadResponse, 422); }

// A missing entry or unreadable JSON gives an empty object, whose keys read as empty strings, so a
// comparison with a real value fails instead of crashing.
QJsonObject payloadOf(SaleDb& db, qint64 entryId)
{
    return QJsonDocument::fromJson(
        db.text(QStringLiteral("SELECT payload_json FROM sync_outbox WHERE id = ?"), {entryId}).toUtf8())
        .object();
}

// The counter and the row counts of the tables a save writes to. Two equal snapshots mean that no
// row was added and no number was used up.
struct Snapshot {
    qint64 counter, sales, lines, payments, entries;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(SaleDb& db)
{
    return {db.counter(), db.count("sales"), db.count("sale_items"), db.count("sale_payments"), db.count("sync_outbox")};
}

} // namespace

class SalesStoreTest : public QObject {
    Q_OBJECT

private slots:
    void invoiceNumberFollowsCounterAndCodes_data()
    {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QString>("number");
        // The counter holds the last number used, so 41 leads to 42, padded to five digits.
        QTest::newRow("terminal code starts with branch") << "BLR01"
                                                          << "BLR01-T2" << qint64(41) << "BLR01-T2/00042";
        // The terminal code does not begin with the branch code, so both go into the prefix, the
        // dash is dropped from T-2, and 42 is written as 10042.
        QTest::newRow("other terminal code") << "BLR"
                                             << "T-2" << qint64(41) << "BLR/T2/10042";
        // Five digits are a minimum width, not a limit: 123455 + 1 is printed in full.
        QTest::newRow("six digits kept") << "BLR01"
                                         << "BLR01-T2" << qint64(123455) << "BLR01-T2/123456";
        // A counter of 0 means that no number has been used yet, so the first sale gets 00001.
        QTest::newRow("empty branch code") << ""
                                           << "T-9" << qint64(0) << "T-9/00001";
    }
    void invoiceNumberFollowsCounterAndCodes()
    {
        QFETCH(QString, branch);
        QFETCH(QString, code);
        QFETCH(qint64, counter);
        QFETCH(QString, number);
        SaleDb db;
        db.pair(branch, code, counter);
        const SavedSale saved = await(db->saveSale(walkInSale()));
        QCOMPARE(saved.invoiceNumber, number);
        // Exactly one number is used per sale, and the stored number below must be the one handed
        // to the caller.
        QCOMPARE(db.counter(), counter + 1);
        QCOMPARE(db.text("SELECT invoice_number FROM sales"), number);
    }

    // Follows one account sale into all four tables and checks the links between them: lines and
    // payments point to the sale, the sale points to its queue entry, and the payload names the
    // sale.
    void savesSaleLinesPaymentsAndOneQueueEntry()
    {
        SaleDb db;
        db.pair();
        const NewSale sale = accountSale();
        const SavedSale saved = await(db->saveSale(sale));
        QCOMPARE(saved.sale, sale);
        QCOMPARE(saved.createdAt, db.clock.now()); // milliseconds kept in memory

        const auto sales = db.rows<Sales>();
        QCOMPARE(sales.size(), size_t(1));
        const SaleRow& row = sales.front();
        // The shape of a random UUID in lower case: the third group starts with version digit 4,
        // the fourth with 8, 9, a or b.
        QVERIFY(
            QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$").match(row.id).hasMatch());
        // The table keeps whole seconds, so the clock's 250 ms are lost there and both sides are
        // compared in seconds.
        QCOMPARE(row.createdAt.toSecsSinceEpoch(), db.clock.now().toSecsSinceEpoch());
        QCOMPARE(row.cashierName, "Asha");
        QCOMPARE(row.customerLegalName, "Kaveri Traders Pvt Ltd");
        QCOMPARE(row.customerGstin, "29ABCDE1234F1Z5");
        QCOMPARE(row.customerAccountId, "acct-3");
        QCOMPARE(row.totalMinor, sale.totalMinor);
        QVERIFY(!row.uploadedAt);

        const auto lines = db.rows<SaleItems>();
        QCOMPARE(lines.size(), size_t(1));
        QCOMPARE(lines[0].saleId, row.id);
        QCOMPARE(lines[0].name, "Item 1");
        QCOMPARE(lines[0].lineTotalMinor, sale.items[0].lineTotalMinor);
        const auto payments = db.rows<SalePayments>();
        QCOMPARE(payments.size(), size_t(1));
        QCOMPARE(payments[0].method, "on_account");
        QVERIFY(!payments[0].reference);

        const auto entries = db.rows<SyncOutbox>();
        QCOMPARE(entries.size(), size_t(1));
        const OutboxEntry& entry = entries.front();
        QCOMPARE(row.outboxId, entry.id);
        QCOMPARE(entry.type, "sale");
        QCOMPARE(entry.status, "pending");
        QCOMPARE(entry.attempts, 0);
        // A new entry has no trace of an upload yet; these fields belong to later attempts.
        QVERIFY(!entry.sentAt && !entry.lastError && !entry.flagsJson && !entry.serverRef);
        const QJsonObject payload = payloadOf(db, entry.id);
        QCOMPARE(payload["event_id"].toString(), row.id);
        QCOMPARE(payload["invoice_number"].toString(), "BLR01-T2/00001");
        QCOMPARE(payload["terminal_id"].toString(), "term-1");
        QCOMPARE(payload["branch_id"].toString(), "branch-1");
        QCOMPARE(payload["customer_po_ref"].toString(), "PO-2231");
        // The payload keeps the milliseconds that the sales table drops, so it cannot be rebuilt
        // exactly from the row.
        QCOMPARE(payload["created_at"].toString(), "2026-01-15T04:30:00.250Z");
    }

    void quickSavesNeverShareANumber()
    {
        SaleDb db;
        db.pair();
        // All started before any finishes, as double taps on "Pay" would.
        std::vector<QCoro::Task<SavedSale>> tasks;
        // The tasks are collected without awaiting any of them. Awaiting inside this loop would
        // run the saves one after another and prove nothing about overlap.
        for (int i = 0; i < 8; ++i) {
            tasks.push_back(db->saveSale(walkInSale()));
        }
        // A set drops repeats, so a size of 8 means eight different numbers; the counter at 8
        // further shows that none was skipped.
        QSet<QString> numbers;
        for (auto& t : tasks) {
            numbers.insert(await(std::move(t)).invoiceNumber);
        }
        QCOMPARE(numbers.size(), 8);
        QCOMPARE(db.counter(), 8);
        QCOMPARE(db.count("sync_outbox"), 8);
    }

    void failedSaveLeavesEverythingAsBefore_data()
    {
        QTest::addColumn<QString>("setup");
        // The next number is already stored: the sale insert fails.
        QTest::newRow("duplicate invoice number")
            << "INSERT INTO sales (id, invoice_number, created_at, cashier_id, cashier_name, prices_include_tax, subtotal_minor, "
               "discount_minor, tax_minor, total_minor) VALUES ('old', 'BLR01-T2/00002', 0, 'c', 'C', 1, 0, 0, 0, 0)";
        // Late failures, after the sale and its lines are written.
        QTest::newRow("payment insert fails")
            << "CREATE TRIGGER t BEFORE INSERT ON sale_payments BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END";
        // The queue entry is refused by the trigger, which must undo the sale too: a sale without
        // an entry would have nothing to send it.
        QTest::newRow("queue insert fails")
            << "CREATE TRIGGER t BEFORE INSERT ON sync_outbox BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END";
    }
    void failedSaveLeavesEverythingAsBefore()
    {
        QFETCH(QString, setup);
        SaleDb db;
        // Starting at 1 makes the next number 00002, the one the first row's stored sale already
        // holds.
        db.pair(QStringLiteral("BLR01"), QStringLiteral("BLR01-T2"), 1);
        db.exec(setup);
        // Taken after the setup, so that the planted sale counts as part of the state to be kept.
        const Snapshot before = snapshot(db);
        QVERIFY_THROWS_EXCEPTION(DatabaseException, await(db->saveSale(walkInSale())));
        QCOMPARE(snapshot(db), before);

        // Nothing moved, so a retry after the cause is gone takes the same number.
        db.exec("DROP TRIGGER IF EXISTS t");
        // Removes the planted sale of the first row and matches nothing in the others, so one
        // clean-up serves every case.
        db.exec("DELETE FROM sales WHERE id = 'old'");
        QCOMPARE(await(db->saveSale(walkInSale())).invoiceNumber, "BLR01-T2/00002");
    }

    // A sale built inside the save's transaction: a build that refuses, or a
    // write failing after it, leaves everything as before; one that passes
    // is saved as saveSale saves it.
    void builtSaleIsSavedWholeOrNotAtAll_data()
    {
        QTest::addColumn<bool>("buildRefuses");
        QTest::addColumn<QString>("setup");
        QTest::newRow("build refuses") << true << "";
        QTest::newRow("payment insert fails after the build")
            << false << "CREATE TRIGGER t BEFORE INSERT ON sale_payments BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END";
        QTest::newRow("saved") << false << "";
    }
    // The build callback runs while the save is in progress, so its checks and the writes see the
    // same data. The three outcomes are a refusal by the build, a failed write after it and a
    // complete save.
    void builtSaleIsSavedWholeOrNotAtAll()
    {
        QFETCH(bool, buildRefuses);
        QFETCH(QString, setup);
        SaleDb db;
        db.pair(QStringLiteral("BLR01"), QStringLiteral("BLR01-T2"), 1);
        if (!setup.isEmpty()) {
            db.exec(setup);
        }
        const Snapshot before = snapshot(db);
        const QDateTime now = db.clock.now();
        // Counted because a build must run once, in failure as well as success; a repeat could
        // read different data or repeat its effects.
        int builds = 0;
        const auto save = [&](Connection& c) {
            const auto build = [&] {
                ++builds;
                // What the build reads is inside the transaction the sale is written in.
                if (!c.inTransaction()) {
                    throw DatabaseException(QStringLiteral("built outside the transaction"));
                }
                if (buildRefuses) {
                    throw StateException(QStringLiteral("Not enough stock."));
                }
                return walkInSale(2);
            };
            return SalesStore::saveBuiltSaleIn(c, build, now);
        };
        if (buildRefuses) {
            // The build's own exception type has to reach the caller unchanged, so that a refusal
            // can be told apart from a database error.
            QVERIFY_THROWS_EXCEPTION(StateException, await(db->run(save)));
        } else if (!setup.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(DatabaseException, await(db->run(save)));
        } else {
            const SavedSale saved = await(db->run(save));
            QCOMPARE(builds, 1);
            QCOMPARE(saved.invoiceNumber, "BLR01-T2/00002");
            QCOMPARE(saved.sale, walkInSale(2));
            // Counter 2, one sale, two lines, two payments, one queue entry. The outer parentheses
            // keep the macro from splitting the braces at their commas.
            QCOMPARE(snapshot(db), (Snapshot{2, 1, 2, 2, 1}));
            return;
        }
        // Both failing cases arrive here. A count of 1 shows that the build did run, so the
        // unchanged snapshot is not due to the save stopping earlier.
        QCOMPARE(builds, 1);
        QCOMPARE(snapshot(db), before);
    }

    // The wipe empties the tables but the database never hands out an id twice.
    void idsKeepRisingAfterAWipe()
    {
        SaleDb db;
        db.pair();
        // Three lines, two payments and one entry give the highest ids 3,2,1. After the wipe, one
        // line, two payments and one entry continue them to 4,4,2 instead of starting again at 1.
        await(db->saveSale(walkInSale(3)));
        const QString highest
            = QStringLiteral("SELECT (SELECT MAX(id) FROM sale_items) || ',' || (SELECT MAX(id) FROM sale_payments) || ',' || "
                             "(SELECT MAX(id) FROM sync_outbox)");
        QCOMPARE(db.text(highest), "3,2,1");
        await(db->wipe());
        // The terminal row went with the rest, so the till has to be paired again before it can
        // save.
        db.pair();
        await(db->saveSale(walkInSale(1)));
        QCOMPARE(db.text(highest), "4,4,2");
    }

    void unpairedTillSavesNothing()
    {
        SaleDb db;
        // Written as try and catch because the message matters as well as the type.
        try {
            await(db->saveSale(walkInSale()));
            QFAIL("saved without a terminal row");
        } catch (const StateException& e) {
            QCOMPARE(e.message(), "This till is not paired.");
        }
        QCOMPARE(db.count("sales") + db.count("sync_outbox"), 0);
        QVERIFY_THROWS_EXCEPTION(StateException, await(db->reserveInvoiceNumber()));
        // The result is true although there was no counter to move back: it follows from the
        // refusal, not from a changed row.
        QVERIFY(await(InvoiceRelease::afterFailure(*db, 1, refusal()))); // no row: quietly nothing
    }

    void reprintRebuildsTheSale()
    {
        SaleDb db;
        db.pair();
        const NewSale sale = accountSale();
        const SavedSale saved = await(db->saveSale(sale));
        const auto rebuilt = await(db->savedSaleByInvoice(saved.invoiceNumber));
        QVERIFY(rebuilt);
        // The rebuilt sale comes from the tables, so what they do not hold is cleared in the
        // expected copy before comparing.
        NewSale expected = sale;
        expected.account->priceListId.reset(); // stored nowhere
        expected.account->creditDays = 0;
        QCOMPARE(rebuilt->sale, expected);
        QCOMPARE(rebuilt->invoiceNumber, saved.invoiceNumber);
        // The first print had milliseconds in memory; a reprint has whole seconds only, here
        // 10:00:00 instead of 10:00:00.250.
        QCOMPARE(rebuilt->createdAt, QDateTime::fromSecsSinceEpoch(saved.createdAt.toSecsSinceEpoch()));

        // Three lines rather than one, so that a wrong order would be noticed.
        const NewSale walkIn = walkInSale(3);
        const auto again = await(db->savedSaleByInvoice(await(db->saveSale(walkIn)).invoiceNumber));
        QCOMPARE(again->sale, walkIn); // lines and payments in bill order

        // An unknown number is an empty result, not an exception.
        QVERIFY(!await(db->savedSaleByInvoice(QStringLiteral("BLR01-T2/09999"))));
    }

    // The purchase-order reference is read back from the queued payload, so damage there can take
    // it away. The rows cover a missing key, text cut short, a value of the wrong type and an
    // array in place of an object.
    void damagedPayloadOnlyLosesThePoReference_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("blanked") << "{}";
        QTest::newRow("not JSON") << "{\"customer_po_ref\":";
        QTest::newRow("number") << R"({"customer_po_ref":5})";
        QTest::newRow("array") << R"(["customer_po_ref"])";
    }
    void damagedPayloadOnlyLosesThePoReference()
    {
        QFETCH(QString, payload);
        SaleDb db;
        db.pair();
        const SavedSale saved = await(db->saveSale(accountSale()));
        db.exec("UPDATE sync_outbox SET payload_json = ?", {payload});
        // A missing legal name must not make the account disappear: it comes back with an empty
        // name and its id intact.
        db.exec("UPDATE sales SET customer_legal_name = NULL");
        const auto rebuilt = await(db->savedSaleByInvoice(saved.invoiceNumber));
        QVERIFY(rebuilt);
        QVERIFY(!rebuilt->sale.customerPoRef);
        QCOMPARE(rebuilt->sale.account->legalName, QString());
        QCOMPARE(rebuilt->sale.account->customerAccountId, "acct-3");
        // Lines come from their own table, so a ruined payload leaves them untouched.
        QCOMPARE(rebuilt->sale.items, saved.sale.items);
    }

    void latestInvoiceNumberIsTheNewestSale_data()
    {
        QTest::addColumn<qint64>("gapMs");
        QTest::addColumn<bool>("withoutIndex");
        QTest::newRow("a minute apart") << qint64(60000) << false;
        // From 10:00:00.250 the three sales fall at .250, .550 and .850 of one second. Stored in
        // whole seconds their times are equal, so the later row has to win.
        QTest::newRow("within one second") << qint64(300) << false;
        QTest::newRow("at one instant") << qint64(0) << false;
        // The order must not come from whichever plan the engine picks.
        QTest::newRow("one second, no index") << qint64(300) << true;
    }
    void latestInvoiceNumberIsTheNewestSale()
    {
        QFETCH(qint64, gapMs);
        QFETCH(bool, withoutIndex);
        SaleDb db;
        db.pair();
        QVERIFY(!await(db->latestInvoiceNumber()));
        if (withoutIndex) {
            // Without the index the engine must take another path through the table, and sales
            // with equal times could come out in a different order if the query did not settle
            // ties itself.
            db.exec("DROP INDEX sales_created_at");
        }
        for (int i = 0; i < 3; ++i) {
            await(db->saveSale(walkInSale()));
            db.clock.advanceMs(gapMs);
        }
        QCOMPARE(await(db->latestInvoiceNumber()), "BLR01-T2/00003");
        // An older sale stored later (a booked one) is not the newest.
        const InvoiceReservation r = await(db->reserveInvoiceNumber());
        // This sale takes number 00004 and the highest rowid but is an hour older, so neither the
        // largest number nor the last row stored may decide which is newest.
        await(db->recordBookedSale(BookedSale{db.clock.now().addSecs(-3600), QStringLiteral("sale-old"), r.number,
            QStringLiteral("{}"), walkInSale(), std::nullopt}));
        QCOMPARE(await(db->latestInvoiceNumber()), "BLR01-T2/00003");
    }

    // The reprint lookups and the numbering after a terminal switch read
    // an index, not 200,000 sales.
    void invoiceLookupsUseAnIndex_data()
    {
        // The queries are written out here and not taken from a call, so this test checks these
        // exact texts; a query changed elsewhere has to be copied here.
        QTest::addColumn<QString>("sql");
        QTest::newRow("newest sale") << R"(SELECT "invoice_number" FROM "sales" ORDER BY "created_at" DESC, rowid DESC LIMIT 1)";
        QTest::newRow("sale by number") << R"(SELECT * FROM "sales" WHERE "invoice_number" = 'BLR01-T2/00001')";
        // In ASCII the character after '/' is '0', so the range from 'BLR01-T2/' up to 'BLR01-T20'
        // holds exactly the numbers with that prefix, and a range on the bare column can use the
        // index. At most 15 digits fit a 64-bit integer, and GLOB drops endings that are not all
        // digits.
        QTest::newRow("numbers of a prefix")
            << R"(SELECT MAX(CAST("digits" AS INTEGER)) FROM (SELECT substr("invoice_number", length('BLR01-T2/') + 1) AS "digits" )"
               R"(FROM "sales" WHERE "invoice_number" >= 'BLR01-T2/' AND "invoice_number" < 'BLR01-T20') )"
               R"(WHERE length("digits") BETWEEN 1 AND 15 AND "digits" NOT GLOB '*[^0-9]*')";
    }
    void invoiceLookupsUseAnIndex()
    {
        QFETCH(QString, sql);
        SaleDb db;
        db.pair();
        const auto plan = [sql](Connection& c) {
            QStringList steps;
            // Column 3 of SQLite's query plan is the readable description of a step.
            c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {}, [&](const ResultRow& r) { steps << r.text(3); });
            return steps.join(QStringLiteral("; "));
        };
        const QString steps = pos::test::runNow(*db, plan);
        QVERIFY2(steps.contains(QStringLiteral("USING INDEX")) || steps.contains(QStringLiteral("USING COVERING INDEX")),
            qPrintable(steps));
        // A temporary B-tree would mean sorting the rows first, which costs time on a large table
        // even if an index is used as well.
        QVERIFY2(!steps.contains(QStringLiteral("TEMP B-TREE")), qPrintable(steps));
    }

    void releaseStepsBackOnlyWhileNothingFollowed()
    {
        SaleDb db;
        // Starts at 7, so the numbers to follow are 8, 9 and 10.
        db.pair(QStringLiteral("BLR01"), QStringLiteral("BLR01-T2"), 7);

        const InvoiceReservation first = await(db->reserveInvoiceNumber());
        QCOMPARE(first.sequence, 8);
        QCOMPARE(first.number, "BLR01-T2/00008");
        // Number 8 is still the latest, so the counter drops to 7 and the next sale takes 8 again,
        // leaving no gap.
        await(InvoiceRelease::afterFailure(*db, first.sequence, refusal()));
        QCOMPARE(db.counter(), 7);
        QCOMPARE(await(db->saveSale(walkInSale())).invoiceNumber, "BLR01-T2/00008");

        const InvoiceReservation second = await(db->reserveInvoiceNumber()); // 9
        await(db->saveSale(walkInSale())); // 10
        // The sale has already taken 10. Stepping back now would hand out a number that is in use,
        // so the counter stays put.
        await(InvoiceRelease::afterFailure(*db, second.sequence, refusal()));
        QCOMPARE(db.counter(), 10); // 9 stays a gap
    }

    void onlyADefiniteRefusalGivesTheNumberBack_data()
    {
        // The kind travels as an int, so the enum needs no registration as a column type, and is
        // cast back in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<bool>("released");
        using K = RequestFailure::Kind;
        QTest::newRow("validation refusal") << int(K::BadResponse) << 422 << true;
        // A 409 or 429 is an answer, but not a final one: the request may still go through, and
        // giving its number to another sale could use it twice.
        QTest::newRow("same key still at work") << int(K::BadResponse) << 409 << false;
        QTest::newRow("too many requests") << int(K::BadResponse) << 429 << false;
        QTest::newRow("unauthorised") << int(K::BadResponse) << 401 << true;
        // After a server error or a lost connection nobody knows whether the sale was booked, so
        // the number stays taken and a gap is accepted.
        QTest::newRow("server error") << int(K::BadResponse) << 500 << false;
        QTest::newRow("gateway time-out") << int(K::BadResponse) << 504 << false;
        QTest::newRow("receive time-out") << int(K::ReceiveTimeout) << 0 << false;
        QTest::newRow("connection lost") << int(K::ConnectionError) << 0 << false;
        QTest::newRow("cancelled") << int(K::Cancel) << 0 << false;
    }
    void onlyADefiniteRefusalGivesTheNumberBack()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(bool, released);
        SaleDb db;
        db.pair(QStringLiteral("BLR01"), QStringLiteral("BLR01-T2"), 7);
        const InvoiceReservation r = await(db->reserveInvoiceNumber());
        // Status 0 is turned into no response at all, as 0 is not an HTTP status.
        const auto f = failure(RequestFailure::Kind(kind), status ? std::optional(status) : std::nullopt);
        QCOMPARE(await(InvoiceRelease::afterFailure(*db, r.sequence, f)), released);
        // The reservation moved 7 to 8; only a definite refusal brings it back to 7.
        QCOMPARE(db.counter(), released ? 7 : 8);
    }

    void otherFailuresAreNoRefusal()
    {
        // An empty exception pointer means nothing failed, so there is no refusal either.
        QVERIFY(!isDefiniteRefusal({}));
        // An answer that arrived but could not be read was a success.
        QVERIFY(!isDefiniteRefusal(std::make_exception_ptr(RecordFormatException("order: \"id\" is missing"))));
    }

    // A booked sale was accepted by the server before it is stored here, so it is recorded with a
    // queue entry that is already sent and with the exact payload given.
    void bookedSaleIsStoredAsSent()
    {
        SaleDb db;
        db.pair(QStringLiteral("BLR01"), QStringLiteral("BLR01-T2"), 7);
        const InvoiceReservation r = await(db->reserveInvoiceNumber());

        NewSale sale = walkInSale(1);
        sale.notes = QStringLiteral("Exchange for BLR01-T2/00003");
        // Makes three payments: wallet, cash and UPI. The store has to keep all of them, in this
        // order.
        sale.payments.prepend(NewPayment{QStringLiteral("wallet"), 15000, std::nullopt});
        sale.account = SaleAccount{QStringLiteral("acct-3"), QStringLiteral("X"), std::nullopt, std::nullopt, 0};
        // Started 30 seconds ago and recorded 5 seconds from now, so the creation and sending
        // times differ by 35 seconds and cannot be mixed up unnoticed.
        const QDateTime started = db.clock.now().addSecs(-30);
        db.clock.advanceSecs(5);
        BookedSale booked{started, QStringLiteral("b0b0b0b0-0000-4000-8000-000000000001"), r.number,
            QStringLiteral(R"({"event_id":"b0b0"})"), sale, QStringLiteral("EX-1001")};
        await(db->recordBookedSale(booked));

        // The reservation already moved 7 to 8; recording the sale must not move the counter
        // again.
        QCOMPARE(db.counter(), 8);
        const OutboxEntry entry = db.rows<SyncOutbox>().front();
        QCOMPARE(entry.status, "sent");
        // The request made before recording counts as the one attempt.
        QCOMPARE(entry.attempts, 1);
        QCOMPARE(entry.createdAt.toSecsSinceEpoch(), started.toSecsSinceEpoch());
        QCOMPARE(entry.sentAt->toSecsSinceEpoch(), db.clock.now().toSecsSinceEpoch());
        QCOMPARE(entry.serverRef, "EX-1001");
        QCOMPARE(entry.payloadJson, booked.payloadJson);
        const SaleRow row = db.rows<Sales>().front();
        QCOMPARE(row.outboxId, entry.id);
        QCOMPARE(row.uploadedAt->toSecsSinceEpoch(), db.clock.now().toSecsSinceEpoch());
        // The sale passed in had an account, yet none of its details are stored for a booked sale.
        QVERIFY(!row.customerAccountId && !row.customerLegalName && !row.customerGstin);
        // Nothing may be left waiting, or the sale would be sent a second time.
        QVERIFY(await(db->pendingOutbox()).isEmpty());

        const auto rebuilt = await(db->savedSaleByInvoice(r.number));
        QCOMPARE(rebuilt->sale.payments, sale.payments); // the wallet credit is kept on the till
        QCOMPARE(rebuilt->sale.notes, sale.notes);
        QVERIFY(!rebuilt->sale.account);

        // The same number again rolls back all three steps.
        const qint64 entries = db.count("sync_outbox");
        // A new id leaves the invoice number as the clash, so the failure comes from the number
        // and not from a repeated sale id.
        booked.saleId = QStringLiteral("b0b0b0b0-0000-4000-8000-000000000002");
        QVERIFY_THROWS_EXCEPTION(DatabaseException, await(db->recordBookedSale(booked)));
        QCOMPARE(db.count("sync_outbox"), entries);
        QCOMPARE(db.count("sale_items"), 1);
        // Still the three payments of the first recording; the failed one added none.
        QCOMPARE(db.count("sale_payments"), 3);
    }
};

POS_TEST_GUILESS_MAIN(SalesStoreTest)
#include "sales_store_test.moc"
