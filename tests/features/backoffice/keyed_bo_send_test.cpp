#include "core/db/state_exception.h"
#include "features/backoffice/kept_bo_writes.h"
#include "features/backoffice/keyed_bo_send.h"
#include "support/pending_task.h"
#include "support/test_main.h"
#include "support/till_fixture.h"
#include "utils/user_facing_exception.h"

#include <QTest>

using namespace pos;
using pos::test::await;
using pos::test::settle;
using pos::test::TillFixture;

namespace {

const std::string kPath = "/terminal/purchases/po_demo_1/receive";
const QString kSendPath = QStringLiteral("/purchases/po_demo_1/receive");

Json receiving(int quantity)
{
    return Json{
        {"lines", Json::array({Json{{"po_item_id", "po_demo_1_l1"}, {"quantity", quantity}}})}, {"additional_costs_minor", 0}};
}

std::vector<KeptOfficeWriteRow> keptOfficeWriteRows(TillFixture& till) { return await(till.container.read(dbProvider)->keptOfficeWrites()); }

// The body as the signed-in Asha sends it.
Json bodyFromAsha(Json body)
{
    body["cashier_id"] = "usr_asha";
    return body;
}

} // namespace

class KeyedBoSendTest : public QObject {
    Q_OBJECT

private slots:
    // Refused before anything went out: the next attempt is a fresh one.
    void nobodySignedInChangesNothing()
    {
        TillFixture till;
        till.fx.signIn();
        KeyedBoSend send("POST", kSendPath);
        const QString key = send.key();
        auto refused = settle(send.send(till.container, receiving(1)));
        QVERIFY(refused.failure<StateException>());
        QCOMPARE(send.key(), key);
        QVERIFY(!send.outcomeUnknown());
        QVERIFY(till.fx.backend.requests().empty());
    }

    // What each failure does to the next attempt's key and body.
    void theNextAttempt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("repeats");
        QTest::newRow("server error") << 503 << QString() << true;
        QTest::newRow("gateway") << 502 << QString() << true;
        QTest::newRow("refused") << 422 << QString() << false;
        QTest::newRow("not found") << 404 << QString() << false;
        // "Not now" rather than "no": the first may still be booked.
        QTest::newRow("time-out answer") << 408 << QString() << true;
        QTest::newRow("same key still being worked on") << 409 << QString() << true;
        // Made from a view the record has moved past: never booked as it is.
        QTest::newRow("stale view") << 409 << QStringLiteral("stale") << false;
        QTest::newRow("too early") << 425 << QString() << true;
        QTest::newRow("too many requests") << 429 << QString() << true;
    }
    void theNextAttempt()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, repeats);
        TillFixture till;
        till.fx.signIn();
        till.signIn(test::shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"), {}));
        Json refusal = Json::parse(R"({"error":{"message":"No."}})");
        if (!code.isEmpty()) {
            refusal["error"]["code"] = code.toStdString();
        }
        till.fx.backend.forceAnswer("POST", kPath, status, refusal);
        KeyedBoSend send("POST", kSendPath);
        const QString first = send.key();
        QVERIFY(settle(send.send(till.container, receiving(1))).failed());
        QCOMPARE(send.outcomeUnknown(), repeats);
        QCOMPARE(send.key() == first, repeats);
        // Kept in the database while it may still be booked, and only then.
        QCOMPARE(keptOfficeWriteRows(till).size(), std::size_t(repeats ? 1 : 0));
        const Json answer = settle(send.send(till.container, receiving(2))).value();
        QVERIFY(answer.contains("purchase"));
        QVERIFY(!send.outcomeUnknown());
        const auto sent = till.fx.backend.requestsTo("POST", kPath);
        QCOMPARE(sent.size(), std::size_t(2));
        QCOMPARE(sent[0].header("idempotency-key").value_or("") == sent[1].header("idempotency-key").value_or(""), repeats);
        QCOMPARE(sent[1].json()["lines"][0]["quantity"].get<int>(), repeats ? 1 : 2);
    }

    // A success is booked even when its body cannot be read: nothing is
    // sent again, and the answer is null.
    void aSuccessWithoutABodyIsBooked()
    {
        TillFixture till;
        till.fx.signIn();
        till.signIn(test::shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"), {}));
        till.fx.backend.answerWithoutBody("POST", kPath);
        KeyedBoSend send("POST", kSendPath);
        const Json answer = settle(send.send(till.container, receiving(1))).value();
        QVERIFY(answer.is_null());
        QVERIFY(!send.outcomeUnknown());
        till.fx.backend.forceAnswer("POST", kPath, 200, std::string("[1,2]"));
        QVERIFY(settle(send.send(till.container, receiving(1))).value().is_array());
        QVERIFY(!send.outcomeUnknown());
    }

    // Once booked, whoever sends next (a dialog that took the send while it
    // was on its way) makes a new write under a new key, never a replay.
    void aBookedWriteIsNotReplayed()
    {
        TillFixture till;
        till.fx.signIn();
        till.signIn(test::shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"), {}));
        KeyedBoSend send("POST", kSendPath);
        const KeyedBoSend taken = send;
        QVERIFY(settle(send.send(till.container, receiving(1))).value().contains("purchase"));
        QVERIFY(settle(taken.send(till.container, receiving(2))).value().contains("purchase"));
        const auto sent = till.fx.backend.requestsTo("POST", kPath);
        QCOMPARE(sent.size(), std::size_t(2));
        QVERIFY(sent[0].header("idempotency-key").value_or("") != sent[1].header("idempotency-key").value_or(""));
        QCOMPARE(sent[1].json()["lines"][0]["quantity"].get<int>(), 2);
    }

    // Booked at the office but its answer lost, then pressed again by the
    // next cashier: what goes again is what went, the first cashier's id
    // included, so the office knows it and nothing is booked twice.
    void anotherCashierResendsWhatWent()
    {
        TillFixture till;
        till.fx.signIn();
        till.signIn(test::shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"), {}));
        till.fx.backend.loseAnswers("POST", kPath);
        KeyedBoSend send("POST", kSendPath);
        QVERIFY(settle(send.send(till.container, receiving(1))).failed());
        QVERIFY(send.outcomeUnknown());
        till.signIn(test::shop::cashier(QStringLiteral("usr_ravi"), QStringLiteral("Ravi Kumar"), {}));
        QVERIFY(settle(send.send(till.container, receiving(2))).value().contains("purchase"));
        QVERIFY(!send.outcomeUnknown());
        const auto sent = till.fx.backend.requestsTo("POST", kPath);
        QCOMPARE(sent.size(), std::size_t(2));
        QCOMPARE(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
        QCOMPARE(sent[1].json(), sent[0].json());
        QCOMPARE(sent[1].json()["cashier_id"].get<std::string>(), std::string("usr_asha"));
    }

    // No connection at all: nothing went, so a first attempt is refused and
    // the next gets a new key; after an unknown outcome it stays unknown,
    // since the first may still be booked.
    void aRefusedConnection()
    {
        TillFixture till;
        till.fx.signIn();
        till.signIn(test::shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"), {}));
        const int port = till.fx.backend.port();
        KeyedBoSend send("POST", kSendPath, QStringLiteral("Receive"));
        const QString first = send.key();
        till.fx.backend.stop();
        QVERIFY(settle(send.send(till.container, receiving(1))).failed());
        QVERIFY(!send.outcomeUnknown());
        QVERIFY(send.key() != first);

        QCOMPARE(till.fx.backend.start(port), port);
        till.fx.backend.forceAnswer("POST", kPath, 502, std::string());
        QVERIFY(settle(send.send(till.container, receiving(2))).failed());
        QVERIFY(send.outcomeUnknown());
        const QString unknownKey = send.key();
        till.fx.backend.stop();
        const auto offline = settle(send.send(till.container, receiving(3)));
        QVERIFY(offline.failed());
        QVERIFY(send.outcomeUnknown());
        QCOMPARE(send.key(), unknownKey);
        QCOMPARE(send.failureSentence(offline.error(), QString()),
            QStringLiteral("There is no connection to the office, and it may already have this. Press Receive again when "
                           "online: it is sent with the same reference and cannot be recorded twice."));
        QCOMPARE(till.fx.backend.start(port), port);
        QVERIFY(settle(send.send(till.container, receiving(4))).value().contains("purchase"));
        const auto sent = till.fx.backend.requestsTo("POST", kPath);
        QCOMPARE(sent.back().json()["lines"][0]["quantity"].get<int>(), 2);
        QCOMPARE(sent.back().header("idempotency-key").value_or(""), unknownKey.toStdString());
    }

    // A change of a record goes without a key and is never held unknown:
    // after any failure the next press sends what the form holds then. A
    // 5xx may have been applied, and is said so.
    void aChangeIsNeverHeldUnknown()
    {
        TillFixture till;
        till.fx.signIn();
        till.signIn(test::shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"), {}));
        const std::string path = "/terminal/suppliers/sup_1";
        till.fx.backend.forceAnswer("PATCH", path, 503, Json::parse(R"({"error":{"message":"Try later."}})"));
        KeyedBoSend send = KeyedBoSend("PATCH", QStringLiteral("/suppliers/sup_1")).asChange();
        const auto failed = settle(send.book(till.container, Json{{"name", "A"}}, QStringLiteral("Could not save.")));
        QCOMPARE(failed.failure<UserFacingException>().value().message(),
            QStringLiteral("No clear answer came from the office, so this may already be saved. Press Save again: it only sets "
                           "the same values again."));
        QVERIFY(!send.outcomeUnknown());
        till.fx.backend.forceAnswer("PATCH", path, 200, Json{{"id", "sup_1"}});
        QVERIFY(settle(send.book(till.container, Json{{"name", "B"}}, QString())).value() == Json({{"id", "sup_1"}}));
        const auto sent = till.fx.backend.requestsTo("PATCH", path);
        QCOMPARE(sent.size(), std::size_t(2));
        QVERIFY(!sent[0].header("idempotency-key"));
        QCOMPARE(sent[1].json()["name"].get<std::string>(), std::string("B"));
        QCOMPARE(sent[1].json()["cashier_id"].get<std::string>(), std::string("usr_asha"));
    }

    // Kept in the database before it goes: a till stopped while the first
    // attempt is on its way, or after its answer was lost, still has its key
    // and body, and the sync sends them again until the office answers.
    void anUnknownWriteOutlivesARestart()
    {
        TillFixture till;
        till.fx.signIn();
        till.signIn(test::shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"), {}));
        till.fx.backend.setDelay("POST", kPath, std::chrono::minutes(5));
        KeyedBoSend send("POST", kSendPath);
        test::PendingTask<Json> first(send.send(till.container, receiving(1)));
        POS_TRY_COMPARE(till.fx.backend.requestsTo("POST", kPath).size(), std::size_t(1));
        const std::vector<KeptOfficeWriteRow> onItsWay = keptOfficeWriteRows(till);
        QCOMPARE(onItsWay.size(), std::size_t(1));
        QCOMPARE(onItsWay[0].write, QStringLiteral("POST ") + kSendPath);
        QCOMPARE(onItsWay[0].changeKey, send.key());
        QVERIFY(onItsWay[0].asCashier);
        QVERIFY(parseJson(onItsWay[0].bodyJson.toStdString(), "row") == till.fx.backend.requestsTo("POST", kPath)[0].json());

        // The answer is lost; the next run reads the write back.
        till.fx.backend.setDelay("POST", kPath, std::chrono::milliseconds(0));
        till.fx.backend.loseAnswers("POST", kPath);
        till.fx.backend.releaseDelayed();
        QVERIFY(first.wait());
        QVERIFY(first.failed());
        KeptBoWrites nextRun(till.container.read(dbProvider));
        await(nextRun.load());
        const std::optional<KeyedBoSend> kept = nextRun.kept(QStringLiteral("POST ") + kSendPath);
        QVERIFY(kept);
        QCOMPARE(kept->key(), send.key());
        QVERIFY(kept->outcomeUnknown());

        await(nextRun.sendKept(till.container));
        const auto sent = till.fx.backend.requestsTo("POST", kPath);
        QCOMPARE(sent.size(), std::size_t(2));
        QCOMPARE(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
        QCOMPARE(sent[1].json(), sent[0].json());
        QVERIFY(!nextRun.kept(QStringLiteral("POST ") + kSendPath));
        QVERIFY(keptOfficeWriteRows(till).empty());
        // Booked: nothing goes again.
        await(nextRun.sendKept(till.container));
        QCOMPARE(till.fx.backend.requestsTo("POST", kPath).size(), std::size_t(2));
    }

    // A form pressed while an earlier run's write of the same name is still
    // unknown sends that one first, as it went, not the form's body under a
    // new key; a day close is kept per day.
    void anEarlierWriteGoesFirst()
    {
        TillFixture till;
        till.fx.signIn();
        till.signIn(test::shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"), {}));
        const std::shared_ptr<AppDb> db = till.container.read(dbProvider);
        KeptOfficeWriteRow earlier;
        earlier.write = QStringLiteral("POST ") + kSendPath;
        earlier.method = QStringLiteral("POST");
        earlier.path = kSendPath;
        earlier.changeKey = QStringLiteral("0b5c4a0e-5d1f-4d4c-9a55-3f7f3c1e2a10");
        earlier.bodyJson = QString::fromStdString(bodyFromAsha(receiving(7)).dump());
        QVERIFY(!await(db->keepOfficeWrite(earlier)));

        KeyedBoSend send("POST", kSendPath);
        QVERIFY(settle(send.send(till.container, receiving(1))).value().contains("purchase"));
        const auto sent = till.fx.backend.requestsTo("POST", kPath);
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(sent[0].header("idempotency-key").value_or(""), earlier.changeKey.toStdString());
        QCOMPARE(sent[0].json()["lines"][0]["quantity"].get<int>(), 7);
        QVERIFY(keptOfficeWriteRows(till).empty());

        // Another scope is another write.
        KeyedBoSend monday = KeyedBoSend("POST", QStringLiteral("/day-close")).withoutCashier().within(QStringLiteral("2026-01-12"));
        KeyedBoSend tuesday = KeyedBoSend("POST", QStringLiteral("/day-close")).withoutCashier().within(QStringLiteral("2026-01-13"));
        till.fx.backend.forceAnswer("POST", "/terminal/day-close", 503, std::string(), 2);
        QVERIFY(settle(monday.send(till.container, Json{{"day", "2026-01-12"}})).failed());
        QVERIFY(settle(tuesday.send(till.container, Json{{"day", "2026-01-13"}})).failed());
        QCOMPARE(keptOfficeWriteRows(till).size(), std::size_t(2));
        QVERIFY(monday.key() != tuesday.key());
    }

    void theBookedValue()
    {
        QVERIFY(bookedValue(Json{{"purchase", {{"id", "po_1"}}}, {"ok", true}}, "purchase") == Json({{"id", "po_1"}}));
        QVERIFY(bookedValue(Json{{"ok", true}}, "purchase") == Json({{"ok", true}}));
        QVERIFY(bookedValue(Json{{"purchase", nullptr}}, "purchase") == Json({{"purchase", nullptr}}));
    }
};

POS_TEST_MAIN(KeyedBoSendTest)
#include "keyed_bo_send_test.moc"
