/*
 * Exercises the queue of sales waiting for upload: which entries are handed out, how they turn
 * from pending into sent or rejected, and what the counts, log and report say about them. Each
 * test starts with a new SaleDb, so queue ids run from 1 and are written as plain numbers. Calls
 * on the store are awaited, runNow runs a function directly on the connection, and watched values
 * are polled because they change some time after the write. Times come from the fixture's clock,
 * which a test moves forward when a later write has to be distinguishable.
 */
#include "utils/record_format_exception.h"
#include "core/db/db_provider.h"
#include "core/db/outbox_providers.h"
#include "core/db/sales_store.h"

#include <QTest>

#include "core/db/sales/sale_fixture.h"

#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::runNow;
using pos::test::SaleDb;
using pos::test::walkInSale;

namespace {

constexpr qint64 kDay = 24 * 60 * 60;

// Stored times keep whole seconds.
qint64 secs(const std::optional<QDateTime>& t) { return t ? t->toSecsSinceEpoch() : -1; }

// Keeps the order of the entries, so comparing the result also checks how they were sorted.
QList<qint64> idsOf(const QList<OutboxEntry>& entries)
{
    QList<qint64> ids;
    for (const auto& e : entries) {
        ids << e.id;
    }
    return ids;
}

// Both ends are included; the list is empty when from is greater than to.
QList<qint64> range(qint64 from, qint64 to)
{
    QList<qint64> ids;
    for (qint64 i = from; i <= to; ++i) {
        ids << i;
    }
    return ids;
}

// Queues n bare entries in one transaction; returns nothing, ids run on from the last.
void enqueueMany(SaleDb& db, int n)
{
    // The time is read once, so all entries share one created_at and only their ids can order
    // them. Payload numbers start at 0, so in a new database entry 1 carries e0 and entry 5
    // carries e4.
    const QDateTime at = db.clock.now();
    const auto fill = [n, at](Connection& c) {
        c.transaction([&] {
            for (int i = 0; i < n; ++i) {
                OutboxStore::enqueueIn(c, QStringLiteral(R"({"event_id":"e%1"})").arg(i), at);
            }
        });
    };
    runNow(*db.db, fill);
}

} // namespace

class OutboxStoreTest : public QObject {
    Q_OBJECT

private slots:
    void pendingOutboxGivesTheOldestFifty()
    {
        SaleDb db;
        enqueueMany(db, 120);
        await(db->markRejected({{3, QStringLiteral("Bad bill")}}));

        const auto first = await(db->pendingOutbox());
        // The rejected entry 3 is skipped without shortening the batch: 1, 2 and 4 to 51 make
        // fifty. Once those are sent, the next fifty are 52 to 101.
        QCOMPARE(idsOf(first), range(1, 51).mid(0, 2) + range(4, 51));
        QCOMPARE(first.front().payloadJson, R"({"event_id":"e0"})");
        await(db->markSent(idsOf(first)));
        QCOMPARE(idsOf(await(db->pendingOutbox())), range(52, 101));
    }

    // Only status and sent_at of the entries and uploaded_at of their sales move.
    void markSentSetsUploadedAtAndNothingElse()
    {
        SaleDb db;
        db.pair();
        await(db->saveSale(walkInSale()));
        await(db->saveSale(walkInSale()));
        const qint64 orphan = await(db->enqueue(QStringLiteral("{}"))); // an entry without a sale
        const auto salesBefore = db.rows<Sales>();
        const auto entriesBefore = db.rows<SyncOutbox>();

        // Moving the clock separates the time of sending from the time the rows were created.
        db.clock.advanceSecs(120);
        await(db->markSent({salesBefore[0].outboxId.value(), orphan}));

        auto salesAfter = db.rows<Sales>();
        QCOMPARE(secs(salesAfter[0].uploadedAt), db.clock.now().toSecsSinceEpoch());
        // The expected change is taken back and the whole rows are compared, so a change to
        // another field, or to the second sale, would fail. The entries below are treated the same
        // way.
        salesAfter[0].uploadedAt.reset();
        QCOMPARE(salesAfter, salesBefore);

        auto entriesAfter = db.rows<SyncOutbox>();
        // Positions 0 and 2 are the first sale's entry and the orphan; the entry between them was
        // not marked and must be untouched.
        for (int i : {0, 2}) {
            QCOMPARE(entriesAfter[i].status, "sent");
            QCOMPARE(secs(entriesAfter[i].sentAt), db.clock.now().toSecsSinceEpoch());
            entriesAfter[i].status = QStringLiteral("pending");
            entriesAfter[i].sentAt.reset();
        }
        QCOMPARE(entriesAfter, entriesBefore);
    }

    // The sale is found by its payload's event id, and by its link when the
    // payload does not lead to it.
    void markSentFindsTheSaleWhateverThePayload_data()
    {
        QTest::addColumn<QString>("payload"); // %1: the other sale's id
        QTest::newRow("intact") << QString();
        QTest::newRow("not JSON") << "{\"event_id\":";
        QTest::newRow("no event id") << R"({"invoice_number":"BLR01-T2/00001"})";
        // The hardest case: the payload leads to an existing sale, but not to the one linked to
        // this entry.
        QTest::newRow("another sale's event id") << R"({"event_id":"%1"})";
    }
    void markSentFindsTheSaleWhateverThePayload()
    {
        QFETCH(QString, payload);
        SaleDb db;
        db.pair();
        await(db->saveSale(walkInSale()));
        await(db->saveSale(walkInSale()));
        const auto sales = db.rows<Sales>();
        // The empty payload stands for the one saveSale wrote, which is left alone. In the others,
        // arg fills in the second sale's id where %1 occurs and leaves the text as it is
        // elsewhere.
        if (!payload.isEmpty()) {
            db.exec("UPDATE sync_outbox SET payload_json = ? WHERE id = ?", {payload.arg(sales[1].id), *sales[0].outboxId});
        }
        await(db->markSent({*sales[0].outboxId}));
        const auto after = db.rows<Sales>();
        QVERIFY(after[0].uploadedAt);
        // Marking the second sale would mean that the payload was believed over the link.
        QVERIFY(!after[1].uploadedAt);
    }

    // A rejected entry never changes again; a sent one is not sent twice.
    void statusRulesHold()
    {
        SaleDb db;
        db.pair();
        await(db->saveSale(walkInSale()));
        await(db->saveSale(walkInSale()));
        await(db->markRejected({{1, QStringLiteral("Cashier inactive")}}));
        await(db->markSent({2}));
        const auto sales = db.rows<Sales>();
        const auto entries = db.rows<SyncOutbox>();
        QCOMPARE(entries[0].status, "rejected");
        QCOMPARE(entries[0].lastError, "Cashier inactive");
        // A rejection stamps sent_at as well, but leaves uploaded_at of the sale empty.
        QCOMPARE(secs(entries[0].sentAt), db.clock.now().toSecsSinceEpoch());
        QVERIFY(!sales[0].uploadedAt);

        // Ten minutes later, a repeated mark that wrote anything would leave a different sent_at
        // behind.
        db.clock.advanceSecs(600);
        await(db->markSent({1, 2}));
        await(db->markRejected({{2, QStringLiteral("late")}}));
        // The result is the number of entries changed, and neither a rejected nor a sent one
        // qualifies.
        QCOMPARE(await(db->bumpAttempts({1, 2})), 0);
        QCOMPARE(db.rows<Sales>(), sales);
        QCOMPARE(db.rows<SyncOutbox>(), entries);

        // Answers land on sent entries only.
        await(db->saveAnswers({{1, SaleAnswer{QStringLiteral("ORD-1"), {}}}}));
        QCOMPARE(db.rows<SyncOutbox>(), entries);
    }

    void bumpAttemptsCountsUnansweredUploads()
    {
        SaleDb db;
        enqueueMany(db, 3);
        QCOMPARE(await(db->bumpAttempts({1, 3})), 2);
        QCOMPARE(await(db->bumpAttempts({3})), 1);
        // The inner query fixes the order in which the values are joined. Entry 1 was bumped once,
        // entry 2 never and entry 3 twice. The status stays pending, so the entries remain due for
        // upload.
        QCOMPARE(db.text("SELECT group_concat(attempts, ',') FROM (SELECT attempts FROM sync_outbox ORDER BY id)"), "1,0,2");
        QCOMPARE(db.text("SELECT group_concat(status, ',') FROM sync_outbox"), "pending,pending,pending");
    }

    void answersKeepOrderNumberAndRemarks()
    {
        SaleDb db;
        enqueueMany(db, 2);
        await(db->markSent({1, 2}));
        const QMap<qint64, SaleAnswer> answers{
            {1,
                SaleAnswer{QStringLiteral("ORD-77"),
                    {SaleFlag{QStringLiteral("price_differs"), std::nullopt},
                        SaleFlag{QStringLiteral("clock_ahead"), QStringLiteral("Clock 4 min ahead")}}}},
            {2, SaleAnswer{std::nullopt, {}}},
        };
        await(db->saveAnswers(answers));
        const auto entries = db.rows<SyncOutbox>();
        QCOMPARE(entries[0].serverRef, "ORD-77");
        // A remark without a message is written with an explicit null, and reading it back gives
        // an empty optional again.
        QCOMPARE(entries[0].flagsJson,
            R"([{"code":"price_differs","message":null},{"code":"clock_ahead","message":"Clock 4 min ahead"}])");
        QCOMPARE(entries[0].status, "sent");
        QVERIFY(!entries[1].serverRef && !entries[1].flagsJson);

        const auto flags = flagsFromJson(entries[0].flagsJson);
        QCOMPARE(flags.size(), 2);
        QCOMPARE(flags[1].message, "Clock 4 min ahead");
        QVERIFY(!flags[0].message);
        // No stored text means no remarks. Text that is not an array, or a remark without a code,
        // is refused with an exception.
        QVERIFY(flagsFromJson(QString()).isEmpty());
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, flagsFromJson(QStringLiteral(R"({"code":"x"})")));
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, flagsFromJson(QStringLiteral(R"([{"message":"no code"}])")));
    }

    void oldSentPayloadsAreBlanked()
    {
        SaleDb db;
        enqueueMany(db, 5);
        const QDateTime now = db.clock.now();
        await(db->markRejected({{4, QStringLiteral("refused")}}));
        await(db->markSent({1, 2, 3}));
        // 1: exactly 90 days ago, 2: one second more, 3: recent, 4: rejected long ago, 5: pending.
        db.exec("UPDATE sync_outbox SET sent_at = ? WHERE id = 1", {now.addSecs(-90 * kDay)});
        // Entries 2 and 4 get the same age, so only their status decides which of them is blanked.
        db.exec("UPDATE sync_outbox SET sent_at = ? WHERE id IN (2, 4)", {now.addSecs(-90 * kDay - 1)});
        db.exec("UPDATE sync_outbox SET created_at = ? WHERE id = 5", {now.addSecs(-200 * kDay)});

        // Only entry 2 is past the limit: exactly 90 days is still kept, and rejected or pending
        // payloads stay whatever their age. The second run returns 0 because a payload that is
        // already blank is not counted again.
        QCOMPARE(await(db->scrubOldPayloads()), 1);
        QCOMPARE(db.text("SELECT group_concat(payload_json, ' ') FROM (SELECT payload_json FROM sync_outbox ORDER BY id)"),
            R"({"event_id":"e0"} {} {"event_id":"e2"} {"event_id":"e3"} {"event_id":"e4"})");
        QCOMPARE(await(db->scrubOldPayloads()), 0);
    }

    void countsFollowTheQueue()
    {
        SaleDb db;
        db.pair();
        auto pending = db->watchPendingCount();
        auto rejected = db->watchRejectedCount();
        // The -1 stands for a watch that has no value yet, so the wait ends only when a real 0 has
        // arrived.
        POS_TRY_COMPARE(pending->value().value_or(-1), 0);
        POS_TRY_COMPARE(rejected->value().value_or(-1), 0);

        await(db->saveSale(walkInSale()));
        POS_TRY_COMPARE(pending->value().value_or(-1), 1);

        await(db->markRejected({{1, QStringLiteral("refused")}}));
        POS_TRY_COMPARE(rejected->value().value_or(-1), 1);
        POS_TRY_COMPARE(pending->value().value_or(-1), 0);

        // The providers hold the same counts for the whole run.
        ProviderContainer container;
        // The container takes over ownership of the database here, so the fixture must not be used
        // for queries after this line.
        container.overrideWith(dbProvider, std::shared_ptr<AppDb>(db.db.release()));
        auto pendingWatch = container.watch(pendingCountProvider);
        auto rejectedWatch = container.watch(rejectedCountProvider);
        POS_TRY_COMPARE(pendingWatch->value().value_or(-1), 0);
        POS_TRY_COMPARE(rejectedWatch->value().value_or(-1), 1);
        // Reading and watching give the same object, so the provider does not start a second
        // count.
        QCOMPARE(container.read(pendingCountProvider).get(), pendingWatch.get());
    }

    void syncLogShowsRecentSalesNewestFirst()
    {
        SaleDb db;
        db.pair();
        const QDateTime now = db.clock.now();
        // 205 sales in the window, one 91 days old and one exactly 90 days old.
        const auto fill = [now](Connection& c) {
            c.transaction([&] {
                SalesStore::saveSaleIn(c, walkInSale(1), now.addSecs(-91 * kDay));
                SalesStore::saveSaleIn(c, walkInSale(1), now.addSecs(-90 * kDay));
                for (int i = 0; i < 205; ++i) {
                    // These sales are ten seconds apart and get invoice numbers 3 to 207, after
                    // the two old ones. The last lies 1560 seconds before now, so none is in the
                    // future.
                    SalesStore::saveSaleIn(c, walkInSale(1), now.addSecs(-3600 + i * 10));
                }
            });
        };
        runNow(*db.db, fill);
        // Two sales of the same second come back by queue id, newest first.
        db.exec("UPDATE sales SET created_at = (SELECT created_at FROM sales WHERE invoice_number = 'BLR01-T2/00206') "
                "WHERE invoice_number = 'BLR01-T2/00207'");
        db.exec("UPDATE sync_outbox SET flags_json = ?, status = 'sent', server_ref = 'ORD-9' WHERE id = 207",
            {QStringLiteral(R"([{"code":"price_differs","message":null}])")});

        auto log = db->watchSyncLog();
        POS_TRY_VERIFY(log->hasValue());
        const QList<SyncLogRow> rows = *log->value();
        // The log stops at 200 rows. Of the 206 sales inside the window it shows 207 down to 8.
        QCOMPARE(rows.size(), 200);
        QCOMPARE(rows[0].invoiceNumber, "BLR01-T2/00207");
        QCOMPARE(rows[0].status, "sent");
        QCOMPARE(rows[0].serverRef, "ORD-9");
        QCOMPARE(rows[0].flags.size(), 1);
        QCOMPARE(rows[0].flags[0].code, "price_differs");
        QCOMPARE(rows[1].invoiceNumber, "BLR01-T2/00206");
        QCOMPARE(rows[199].invoiceNumber, "BLR01-T2/00008");
        QCOMPARE(rows[1].totalMinor, walkInSale(1).totalMinor);
        QCOMPARE(rows[1].attempts, 0);
        QVERIFY(!rows[1].sentAt && !rows[1].lastError);

        // A sale whose queue entry is missing drops out and the next one fills the 200.
        db.exec("UPDATE sales SET outbox_id = 999 WHERE invoice_number = 'BLR01-T2/00100'");
        // With number 100 gone, the 200th row moves one sale further back, from 8 to 7.
        POS_TRY_COMPARE(log->value()->at(199).invoiceNumber, "BLR01-T2/00007");
        QCOMPARE(log->value()->size(), 200);

        // Cut the window down to see its edges; a sale without a queue row never shows.
        db.exec("DELETE FROM sales WHERE invoice_number > 'BLR01-T2/00003'");
        db.exec("UPDATE sales SET outbox_id = NULL WHERE invoice_number = 'BLR01-T2/00003'");
        db.exec(
            "INSERT INTO sales (id, invoice_number, created_at, cashier_id, cashier_name, prices_include_tax, subtotal_minor, "
            "discount_minor, tax_minor, total_minor, outbox_id) VALUES ('x', 'X/1', ?, 'c', 'C', 1, 0, 0, 0, 0, 999)",
            {now});
        // Sale 1 is too old, sale 3 has no link and X/1 points to an entry that does not exist,
        // which leaves sale 2.
        POS_TRY_COMPARE(log->value()->size(), 1);
        QCOMPARE(log->value()->at(0).invoiceNumber, "BLR01-T2/00002"); // exactly 90 days old
    }

    void queueReportSummarises()
    {
        SaleDb db;
        QueueReport empty = await(db->queueReport());
        QCOMPARE(empty.unsent, 0);
        QCOMPARE(empty.refused, 0);
        QVERIFY(!empty.oldest);

        enqueueMany(db, 4);
        // Entry 1 is made two hours old and entry 3 one hour, so the oldest entry of all is one
        // that gets refused below.
        db.exec("UPDATE sync_outbox SET created_at = created_at - 7200 WHERE id = 1");
        db.exec("UPDATE sync_outbox SET created_at = created_at - 3600 WHERE id = 3");
        await(db->markRejected({{1, QStringLiteral("refused")}}));
        await(db->markSent({4}));
        const QueueReport report = await(db->queueReport());
        QCOMPARE(report.unsent, 2);
        QCOMPARE(report.refused, 1);
        // Entries 2 and 3 are unsent, and the older of them is entry 3. Entry 1 is older still but
        // no longer waiting. The expected time is rebuilt from whole seconds, as stored times have
        // no fraction.
        QCOMPARE(report.oldest, QDateTime::fromSecsSinceEpoch(db.clock.now().toSecsSinceEpoch() - 3600));
    }
};

POS_TEST_GUILESS_MAIN(OutboxStoreTest)
#include "outbox_store_test.moc"
