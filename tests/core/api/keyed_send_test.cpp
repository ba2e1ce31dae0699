/*
 * Checks which key and which body a KeyedSend puts on the wire when one form is sent twice. Each
 * row makes the first attempt fail in one way at the fake backend, reads the sender's state, then
 * sends a corrected form and looks at what the backend logged last. If the first attempt may have
 * been booked, the old key and old body must go again; if it surely was not, a new key goes with
 * the new body. The sender must live across both sends, because it carries the key and the first
 * body between them.
 */
#include "core/api/keyed_send.h"
#include "core/api/request_failure.h"
#include "support/backend_fixture.h"
#include "support/pending_task.h"
#include "support/test_main.h"

#include <QTest>

using namespace pos;
using pos::test::BackendFixture;
using pos::test::settle;

namespace {

// The path as the backend sees it. The sender is given only "/customer-accounts", so forced
// answers, delays and log look-ups need this longer form to match.
const std::string kPath = "/terminal/customer-accounts";

enum class First { serverError, lostAnswer, timeOut, noConnection, refused, conflict };

} // namespace

// Needed for First to be a test data column, and placed outside the unnamed namespace because the
// macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(First)

class KeyedSendTest : public QObject {
    Q_OBJECT

private slots:
    // The cashier saves, something happens, the cashier corrects the form
    // and saves again: what the second attempt sends.
    void secondAttempt_data()
    {
        QTest::addColumn<First>("first");
        QTest::addColumn<bool>("repeats"); // same key and the first body
        QTest::newRow("5xx: may be booked") << First::serverError << true;
        QTest::newRow("answer lost on the way") << First::lostAnswer << true;
        QTest::newRow("receive time-out") << First::timeOut << true;
        // Refused before anything was sent: nothing can be booked.
        QTest::newRow("no connection") << First::noConnection << false;
        QTest::newRow("422 refusal: new key, corrected body") << First::refused << false;
        // The same key still being worked on: not a refusal.
        QTest::newRow("409 conflict") << First::conflict << true;
    }
    void secondAttempt()
    {
        QFETCH(First, first);
        QFETCH(bool, repeats);
        HttpBackendOptions options;
        // Well under the 1500 ms delay of the time-out row, so that the client gives up first.
        options.receiveTimeout = std::chrono::milliseconds(300);
        BackendFixture f(options);
        f.signIn();

        switch (first) {
        case First::serverError:
            f.backend.forceAnswer("POST", kPath, 503, Json{{"error", {{"message", "Try later"}}}});
            break;
        case First::lostAnswer:
            // A gateway error with an empty body: nothing in it tells whether the write was
            // booked.
            f.backend.forceAnswer("POST", kPath, 502, std::string());
            break;
        case First::timeOut:
            f.backend.setDelay("POST", kPath, std::chrono::milliseconds(1500));
            break;
        case First::noConnection:
            f.backend.stop();
            break;
        case First::refused:
            f.backend.forceAnswer("POST", kPath, 422, Json{{"error", {{"message", "GSTIN is not valid."}}}});
            break;
        case First::conflict:
            f.backend.forceAnswer("POST", kPath, 409, Json{{"error", {{"message", "Phone already in use."}}}});
            break;
        }

        KeyedSend save(*f.api, "POST", QStringLiteral("/customer-accounts"));
        const QString firstKey = save.key();
        QCOMPARE(firstKey.size(), 36);
        // The number is one character short here (14); the corrected form adds the last one, so
        // the two bodies can be told apart in the log.
        const Json typed{{"name", "Sri Balaji Stores"}, {"gstin", "29ABCDE1234F1Z"}};
        const auto attempt = settle(save.send(typed));
        QVERIFY(attempt.failed());
        QCOMPARE(isDefiniteRefusal(attempt.error()), !repeats);
        QCOMPARE(save.outcomeUnknown(), repeats);
        // The key is settled as soon as the first attempt fails, before the second send: kept
        // while the outcome is unknown, replaced after a definite refusal.
        QCOMPARE(save.key() == firstKey, repeats);

        if (first == First::noConnection) {
            const int port = f.backend.port();
            // The same port again, so that the second attempt finds the backend where the client
            // already looks for it.
            QCOMPARE(f.backend.start(port), port);
        }
        fakebackend::FakeBackend* server = &f.backend;
        // Without this the time-out row would run into the 300 ms limit a second time.
        server->setDelay("POST", kPath, std::chrono::milliseconds(0));
        server->forceAnswer("POST", kPath, 201, Json{{"id", "ca_1"}});
        const Json corrected{{"name", "Sri Balaji Stores"}, {"gstin", "29ABCDE1234F1Z5"}};
        // The corrected form is handed over in every row; whether it goes out or the first body is
        // repeated is the sender's decision.
        auto second = settle(save.send(corrected));
        QCOMPARE(second.value()->value("id", ""), std::string("ca_1"));
        QVERIFY(!save.outcomeUnknown());

        // What the backend got last: the first attempt again, or the
        // corrected form under a new key.
        const auto got = server->requestsTo("POST", kPath);
        QVERIFY(!got.empty());
        const fakebackend::LoggedRequest& last = got.back();
        QCOMPARE(QString::fromStdString(last.header("idempotency-key").value_or("")) == firstKey, repeats);
        // Read after the success, so this also shows that a booked answer does not change the key.
        QCOMPARE(last.header("idempotency-key").value_or(""), save.key().toStdString());
        QVERIFY(last.json() == (repeats ? typed : corrected));
        // Every attempt that reached the backend carried a key.
        for (const auto& r : got) {
            QVERIFY(r.header("idempotency-key").has_value());
        }
    }

    // A booked write keeps its key: a second press is answered from the
    // booking, and the body given then goes out.
    void bookedKeepsItsKey()
    {
        BackendFixture f;
        f.signIn();
        f.backend.forceAnswer("POST", kPath, 201, Json{{"id", "ca_1"}}, 2);
        KeyedSend save(*f.api, "POST", QStringLiteral("/customer-accounts"));
        const QString key = save.key();
        QVERIFY(settle(save.send(Json{{"name", "A"}})).value());
        QVERIFY(settle(save.send(Json{{"name", "B"}})).value());
        const auto got = f.backend.requestsTo("POST", kPath);
        // Both presses reach the backend: the sender does not answer the second one by itself.
        QCOMPARE(got.size(), std::size_t(2));
        QCOMPARE(got[1].header("idempotency-key").value_or(""), key.toStdString());
        // Unlike after an unknown outcome, the first body is not held back for a repeat once the
        // write is booked.
        QVERIFY(got[1].json() == Json({{"name", "B"}}));
    }

    void keysAreNewPerSender()
    {
        BackendFixture f;
        KeyedSend a(*f.api, "POST", QStringLiteral("/x"));
        KeyedSend b(*f.api, "POST", QStringLiteral("/x"));
        QVERIFY(a.key() != b.key());
        // A UUID's text has 8 digits, a hyphen, 4 digits and a hyphen before the version digit,
        // which puts it at index 14.
        QCOMPARE(a.key().at(14), QLatin1Char('4')); // version 4
    }
};

POS_TEST_GUILESS_MAIN(KeyedSendTest)
#include "keyed_send_test.moc"
