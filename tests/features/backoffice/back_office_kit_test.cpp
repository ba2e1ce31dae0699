/*
 * Drives the back office request helpers through a real HTTP client against a local test backend,
 * then checks both what went over the wire and what the cashier is told. A test forces an answer,
 * a delay, a lost answer or a stopped server, runs the call to its end, and turns the captured
 * exception into a sentence. Sends carry the signed-in cashier's id, so those tests sign a cashier
 * in first, while plain reads work without one. The remaining tests cover permission checks and
 * the form of change keys.
 */
#include "core/api/change_key.h"
#include "core/db/state_exception.h"
#include "features/backoffice/back_office_kit.h"
#include "support/pending_task.h"
#include "support/test_main.h"
#include "support/till_fixture.h"

#include <QRegularExpression>
#include <QTest>

using namespace pos;
using pos::test::PendingTask;
using pos::test::settle;
using pos::test::TillFixture;

namespace {

// The path as the backend sees it. Calls below pass "/customer-accounts" and the helpers put
// "/terminal" in front.
const std::string kAccounts = "/terminal/customer-accounts";

// A till whose backend client gives up on an answer after 300 ms on the
// fixture's clock.
struct KitTill : TillFixture {
    // The backend provider is replaced before a test can use it, so the helpers pick up this
    // client through the container. fx.signIn() does not sign in a cashier: a send still fails
    // with "Nobody is signed in." until signInCashier is called.
    KitTill()
    {
        HttpBackendOptions options;
        options.baseUrl = QString::fromStdString(fx.backend.baseUrl());
        options.receiveTimeout = std::chrono::milliseconds(300);
        // The client counts its time-out on the fixture's clock, so a test reaches the limit by
        // advancing that clock instead of waiting.
        options.clock = &fx.clock;
        container.overrideWith(backendProvider,
            std::shared_ptr<BackendApi>(HttpBackendApi::create(deviceCallbacks(container), fx.reporter, *fx.store, options)));
        fx.signIn();
    }
    // Returns the cashier's id so that a test can compare it with the cashier_id in the recorded
    // body.
    QString signInCashier(const QStringList& permissions = {})
    {
        const ServerCashier cashier = test::shop::cashier(QStringLiteral("usr_asha"), QStringLiteral("Asha Rao"), permissions);
        signIn(cashier);
        return cashier.id;
    }
};

// The task's value dropped: a void task that fails as `task` does.
QCoro::Task<void> kitAwaitOnly(QCoro::Task<Json> task) { co_await std::move(task); }

// The unreachable co_return is what makes this a coroutine. Without it the exception would leave
// the call itself, before boWorded had a task to wrap.
QCoro::Task<int> kitFailsWithBug()
{
    throw std::runtime_error("bug");
    co_return 0;
}

} // namespace

// Tests that need a till build their own, so forced answers and recorded requests do not carry
// over from one test or table row to the next.
class BackOfficeKitTest : public QObject {
    Q_OBJECT

private slots:
    void sendWithNobodySignedInSendsNothing()
    {
        KitTill till;
        auto sent = settle(
            boSend(till.container, "POST", QStringLiteral("/customer-accounts"), Json{{"name", "A"}}, QStringLiteral("k")));
        QVERIFY(sent.failed());
        // The exception is rethrown to check its type as well as its text; one of another type is
        // not caught here and ends the test.
        try {
            std::rethrow_exception(sent.error());
        } catch (const StateException& e) {
            QCOMPARE(e.message(), QStringLiteral("Nobody is signed in."));
        }
        QVERIFY(till.fx.backend.requests().empty());
        // The caller's own sentence, not the state failure's.
        QCOMPARE(
            boError(sent.error(), QStringLiteral("Could not save the account.")), QStringLiteral("Could not save the account."));
        // A missing cashier must not be taken for a lost connection, or the screen would tell the
        // cashier to wait until online.
        QVERIFY(!isNetworkFailure(sent.error()));
    }

    void sendGoesOutAsTheSignedInCashier()
    {
        KitTill till;
        const QString cashierId = till.signInCashier();
        till.fx.backend.forceAnswer("POST", kAccounts, 201, Json{{"id", "ca_1"}}, 2);

        // A body that names another cashier keeps its own map and key order.
        const Json typed{{"cashier_id", "usr_someone_else"}, {"name", "Sri Balaji Stores"}};
        // A copy is sent and compared with the original afterwards: boSend has to put the
        // cashier's id into a body of its own, not into the caller's.
        const Json mine = typed;
        auto sent
            = settle(boSend(till.container, "POST", QStringLiteral("/customer-accounts"), mine, QStringLiteral("key-1")));
        QCOMPARE(sent.value().value("id", ""), std::string("ca_1"));
        QVERIFY(mine == typed);
        // A body without one gets it last.
        QVERIFY(settle(boSend(till.container, "POST", QStringLiteral("/customer-accounts"), Json{{"name", "B"}}))
                    .value()
                    .is_object());

        const auto got = till.fx.backend.requestsTo("POST", kAccounts);
        QCOMPARE(got.size(), std::size_t(2));
        // Compared as dumped text so that key order counts. Here usr_someone_else is replaced
        // where it stood, ahead of the name; in the second body, which had no cashier_id, it
        // follows the name.
        QCOMPARE(got[0].json().dump(), Json({{"cashier_id", cashierId.toStdString()}, {"name", "Sri Balaji Stores"}}).dump());
        QCOMPARE(got[0].header("idempotency-key").value_or(""), std::string("key-1"));
        QCOMPARE(got[1].json().dump(), Json({{"name", "B"}, {"cashier_id", cashierId.toStdString()}}).dump());
        // The second send passed no key, so the header must be absent rather than empty.
        QVERIFY(!got[1].header("idempotency-key"));
    }

    // The server booked it, but the answer is not an object.
    void sendRefusesAnAnswerThatIsNotAnObject_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("list") << QByteArray("[{\"id\":\"ca_1\"}]");
        QTest::newRow("number") << QByteArray("12");
    }
    void sendRefusesAnAnswerThatIsNotAnObject()
    {
        QFETCH(QByteArray, body);
        KitTill till;
        till.signInCashier();
        till.fx.backend.forceAnswer("PATCH", kAccounts + "/ca_1", 200, body.toStdString());
        auto sent = settle(boSend(till.container, "PATCH", QStringLiteral("/customer-accounts/ca_1"), Json{{"name", "A"}}));
        QVERIFY(sent.failed());
        // The unreadable answer fails the call but must not cause a second request, since the
        // change may already be booked.
        QCOMPARE(till.fx.backend.callCount("PATCH", kAccounts + "/ca_1"), 1);
        // With no sentence of the caller's own, boError falls back to this general one.
        QCOMPARE(boError(sent.error()), QStringLiteral("The server did not accept it."));
    }

    void readsGiveTheAnswerAsItCame()
    {
        KitTill till;
        till.fx.backend.forceAnswer("GET", kAccounts, 200, Json{{"accounts", Json::array()}});
        // Only "q" survives as a query parameter: the null status and the blank text are left out
        // rather than sent as empty filters, which is why the query size below is 1.
        const Json object = settle(
            boRead(till.container, QStringLiteral("/customer-accounts"), Json{{"q", "sri"}, {"status", nullptr}, {"blank", " "}}))
                                .value();
        QVERIFY(object == Json({{"accounts", Json::array()}}));
        const auto got = till.fx.backend.requestsTo("GET", kAccounts);
        QCOMPARE(got.size(), std::size_t(1));
        QCOMPARE(got[0].query.size(), std::size_t(1));
        QCOMPARE(got[0].queryValue("q").value_or(""), std::string("sri"));

        // Unlike boSend, a read does not insist on an object: a list comes back as a list and a
        // 204 without a body as null. Callers have to check the shape themselves.
        till.fx.backend.forceAnswer("GET", kAccounts, 200, Json::array({Json{{"id", "a"}}}));
        QVERIFY(settle(boGet(till.container, QStringLiteral("/customer-accounts"))).value().is_array());
        till.fx.backend.forceAnswer("GET", kAccounts, 204, std::string());
        QVERIFY(settle(boGet(till.container, QStringLiteral("/customer-accounts"))).value().is_null());
    }

    void errorsAreWordedForTheCashier_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("offline");
        const QString offline = QStringLiteral("This needs a connection to the server. Try again when online.");
        QTest::newRow("receive time-out") << "delay" << offline << true;
        QTest::newRow("no connection") << "stopped" << offline << true;
        QTest::newRow("server message, word for word")
            << "message" << QStringLiteral("A customer with this phone already exists.") << false;
        // The body "oops" is not JSON, and the next case is JSON with a code but no message. Both
        // must end in the caller's sentence, without showing the raw body or the code.
        QTest::newRow("rejection without a message") << "bare" << QStringLiteral("Could not load.") << false;
        QTest::newRow("error object without a message") << "noMessage" << QStringLiteral("Could not load.") << false;
    }
    void errorsAreWordedForTheCashier()
    {
        QFETCH(QString, how);
        QFETCH(QString, expected);
        QFETCH(bool, offline);
        KitTill till;
        if (how == "delay") {
            till.fx.backend.setDelay("GET", kAccounts, std::chrono::milliseconds(pos::test::kWaitMs));
        } else if (how == "stopped") {
            till.fx.backend.stop();
        } else if (how == "message") {
            till.fx.backend.forceAnswer("GET", kAccounts, 422,
                Json{{"error", {{"code", "duplicate"}, {"message", "A customer with this phone already exists."}}}});
        } else if (how == "bare") {
            till.fx.backend.forceAnswer("GET", kAccounts, 500, std::string("oops"));
        } else {
            till.fx.backend.forceAnswer("GET", kAccounts, 400, Json{{"error", {{"code", "bad"}}}});
        }
        // Kept as a pending task so that the clock can be advanced while the request is in flight.
        PendingTask<Json> read(boGet(till.container, QStringLiteral("/customer-accounts")));
        // The delayed answer's limit starts once the request is out: the
        // clock moves on until the read ends.
        const auto movedOnUntilEnded = [&] {
            if (how == "delay") {
                // One step of 350 ms passes the 300 ms receive limit, so a single step after the
                // limit has started is enough. A longer receiveTimeout in KitTill would need more
                // steps.
                till.fx.clock.advanceMs(350);
            }
            return read.finished();
        };
        POS_TRY_VERIFY(movedOnUntilEnded());
        QVERIFY(read.failed());
        QCOMPARE(boError(read.error(), QStringLiteral("Could not load.")), expected);
        QCOMPARE(isNetworkFailure(read.error()), offline);
    }

    // A step sent without a key: a failure that may have been done is said
    // as such, and only the office's own answer counts as not done.
    void stepsSayWhenTheyMayBeDone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected"); // none: done
        QTest::addColumn<bool>("mayBeDone");
        const QString maybe = QStringLiteral(
            "No clear answer came from the office, so this may already be done. Look at it again before trying again.");
        QTest::newRow("done, no body") << "noBody" << QString() << false;
        // Here the request reached the office and only the answer went missing, so the step may be
        // done. In "no connection" nothing went out, so it may safely be called not done.
        QTest::newRow("answer lost") << "lost" << maybe << true;
        QTest::newRow("receive time-out") << "delay" << maybe << true;
        QTest::newRow("server error") << "503" << maybe << true;
        // A 429 is a 4xx answer but not a final refusal, so it is grouped with the 503 and not
        // with 409 and 422.
        QTest::newRow("not now") << "429" << maybe << true;
        QTest::newRow("state check") << "409" << QStringLiteral("The order moved on.") << false;
        QTest::newRow("refused") << "422" << QStringLiteral("Nothing left to close.") << false;
        QTest::newRow("no connection") << "stopped"
                                       << QStringLiteral("This needs a connection to the server. Try again when online.")
                                       << false;
    }
    void stepsSayWhenTheyMayBeDone()
    {
        QFETCH(QString, how);
        QFETCH(QString, expected);
        QFETCH(bool, mayBeDone);
        KitTill till;
        till.signInCashier();
        const std::string path = "/terminal/purchases/po_1/close-short";
        const auto refusal = [](const char* message) { return Json{{"error", {{"message", message}}}}; };
        if (how == "noBody") {
            // A step has no value to return, so an empty 204 is a success here, although boSend
            // refuses an empty answer.
            till.fx.backend.forceAnswer("POST", path, 204, std::string());
        } else if (how == "lost") {
            till.fx.backend.loseAnswers("POST", path);
        } else if (how == "delay") {
            till.fx.backend.setDelay("POST", path, std::chrono::milliseconds(pos::test::kWaitMs));
        } else if (how == "stopped") {
            till.fx.backend.stop();
        } else if (how == "409") {
            till.fx.backend.forceAnswer("POST", path, 409, refusal("The order moved on."));
        } else if (how == "422") {
            till.fx.backend.forceAnswer("POST", path, 422, refusal("Nothing left to close."));
        } else {
            // The row's name doubles as the status: "503" becomes 503. A new row that is not a
            // number needs its own branch above, since toInt() would give 0.
            till.fx.backend.forceAnswer("POST", path, how.toInt(), std::string("busy"));
        }
        PendingTask<void> step(boStep(till.container, QStringLiteral("/purchases/po_1/close-short")));
        const auto movedOnUntilEnded = [&] {
            if (how == "delay") {
                till.fx.clock.advanceMs(350);
            }
            return step.finished();
        };
        POS_TRY_VERIFY(movedOnUntilEnded());
        if (expected.isEmpty()) {
            QVERIFY(!step.failed());
            return;
        }
        QVERIFY(step.failed());
        // The sentence and the flag come from the same failure, so a screen can show the text and
        // also decide whether to look the record up again.
        const StepFailure failed = boStepFailure(step.error());
        QCOMPARE(failed.sentence, expected);
        QCOMPARE(failed.mayBeDone, mayBeDone);
    }

    // The exceptions' own texts, "bug" and "shape", must not reach the cashier. The null pointer
    // case matters because rethrowing a null exception_ptr is undefined behaviour, so boError has
    // to deal with it first.
    void errorsOfOtherFailures()
    {
        QCOMPARE(boError(std::make_exception_ptr(std::runtime_error("bug"))), QStringLiteral("The server did not accept it."));
        QCOMPARE(boError(std::make_exception_ptr(RecordFormatException("shape")), QStringLiteral("X")), QStringLiteral("X"));
        QCOMPARE(boError(std::exception_ptr()), QStringLiteral("The server did not accept it."));
    }

    // boWorded takes tasks with a value and void tasks alike. A success passes through unchanged,
    // and a failure of whatever kind tried here comes out as a UserFacingException whose message
    // is already the sentence to show.
    void wordedTasksKeepTheirValueAndWordTheirFailure()
    {
        KitTill till;
        till.fx.backend.forceAnswer("GET", kAccounts, 200, Json{{"n", 1}});
        QVERIFY(settle(boWorded(boGet(till.container, QStringLiteral("/customer-accounts")))).value() == Json({{"n", 1}}));
        QVERIFY(!settle(boWorded(kitAwaitOnly(boGet(till.container, QStringLiteral("/customer-accounts"))))).failed());

        till.fx.backend.forceAnswer("GET", kAccounts, 422,
            Json{{"error", {{"code", "duplicate"}, {"message", "A customer with this phone already exists."}}}});
        const auto refused = settle(boWorded(boGet(till.container, QStringLiteral("/customer-accounts"))));
        QCOMPARE(refused.failure<UserFacingException>().value().message(),
            QStringLiteral("A customer with this phone already exists."));
        // An unexpected std::runtime_error is converted too, so a caller that catches only
        // UserFacingException still gets it.
        const auto bug = settle(boWorded(kitFailsWithBug()));
        QCOMPARE(bug.failure<UserFacingException>().value().message(), QStringLiteral("The server did not accept it."));
        // Stopped last, because the reads above need a running backend.
        till.fx.backend.stop();
        const auto offline = settle(boWorded(kitAwaitOnly(boGet(till.container, QStringLiteral("/customer-accounts")))));
        QCOMPARE(offline.failure<UserFacingException>().value().message(),
            QStringLiteral("This needs a connection to the server. Try again when online."));
    }

    void canDoMatchesExactly()
    {
        KitTill till;
        // With nobody signed in the answer is no, not an error.
        QVERIFY(!canDo(till.container, QStringLiteral("customer_accounts:update")));
        till.signInCashier({QStringLiteral("customer_accounts:update")});
        QVERIFY(canDo(till.container, QStringLiteral("customer_accounts:update")));
        // One letter's case is changed at the start and then at the end, so a comparison that
        // ignores case would fail here. The "create" check rules out matching on the part before
        // the colon.
        QVERIFY(!canDo(till.container, QStringLiteral("Customer_accounts:update")));
        QVERIFY(!canDo(till.container, QStringLiteral("customer_accounts:updatE")));
        QVERIFY(!canDo(till.container, QStringLiteral("customer_accounts:create")));
        // A locked screen keeps its session and its answers.
        till.container.read(sessionControllerProvider)->lock();
        QVERIFY(canDo(till.container, QStringLiteral("customer_accounts:update")));
    }

    void changeKeysAreFreshUuids()
    {
        // The form of a version 4 UUID in lower case without braces: the third group starts with
        // the version digit 4 and the fourth with 8, 9, a or b. The anchors refuse extra
        // characters around it.
        static const QRegularExpression v4(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        const QString a = newChangeKey();
        QVERIFY2(v4.match(a).hasMatch(), qPrintable(a));
        // Two calls must differ, since a repeated key would make a new change look like a resend
        // of an earlier one.
        QVERIFY(a != newChangeKey());
    }
};

POS_TEST_GUILESS_MAIN(BackOfficeKitTest)
#include "back_office_kit_test.moc"
