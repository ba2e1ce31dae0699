#include "core/api/api_errors.h"
#include "core/api/http_client.h"
#include "core/api/request_failure.h"
#include "fake_backend/fake_backend.h"
#include "support/held_pool.h"
#include "support/pending_task.h"
#include "support/quiet_wait.h"
#include "support/test_main.h"
#include "support/test_waits.h"

#include <QCoreApplication>
#include <QTest>

using namespace pos;

// Answers are decoded on the bulk pool: a large one takes many frames.
class AnswerDecodingTest : public QObject {
    Q_OBJECT

private slots:
    void answersAreDecodedOffTheScreensThread_data();
    void answersAreDecodedOffTheScreensThread();
};

void AnswerDecodingTest::answersAreDecodedOffTheScreensThread_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::newRow("success") << 200 << R"({"items":[{"id":"v1"}],"total":1})";
    QTest::newRow("refusal") << 422 << R"({"error":{"message":"Phone number is invalid.","code":"invalid"}})";
    QTest::newRow("not JSON") << 200 << "<html>gateway</html>";
}

void AnswerDecodingTest::answersAreDecodedOffTheScreensThread()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    fakebackend::FakeBackend backend;
    QVERIFY(backend.start() > 0);
    backend.forceAnswer("GET", "/terminal/catalog", status, body.toStdString());
    NetworkThread network;
    HttpOptions options;
    options.baseUrl = QString::fromStdString(backend.baseUrl());
    HttpClient client(options, network);
    ApiRequest request;
    request.path = QStringLiteral("/terminal/catalog");

    // The exchange runs on the network's thread: it ends while this thread
    // runs no events at all.
    test::HeldPool pool;
    QVERIFY(pool.held());
    test::PendingTask<ApiResponse> sending(client.send(request));
    test::waitWithoutEvents([&] { return network.endedExchanges() > 0; });
    QCOMPARE(network.endedExchanges(), 1);
    // With the bulk pool held, an answer that has come in whole waits for
    // it: nothing of it is decoded on this thread.
    QCoreApplication::processEvents();
    QVERIFY(!sending.finished());

    pool.release();
    QVERIFY(sending.wait());
    if (status == 200) {
        const ApiResponse answer = sending.value();
        QVERIFY(answer.body);
        if (body.startsWith(QLatin1Char('{'))) {
            QCOMPARE(answer.body->at("total").get<int>(), 1);
        } else {
            // Text that is not JSON is kept as a JSON string, as before.
            QCOMPARE(answer.body->get<std::string>(), body.toStdString());
        }
    } else {
        QVERIFY(sending.failed());
        const auto failure = sending.failure<RequestFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->status(), std::optional<int>(422));
        QCOMPARE(apiErrorMessage(sending.error()), std::optional<QString>(QStringLiteral("Phone number is invalid.")));
    }
}

POS_TEST_GUILESS_MAIN(AnswerDecodingTest)
#include "answer_decoding_test.moc"
