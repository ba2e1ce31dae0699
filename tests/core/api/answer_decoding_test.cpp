#include "core/api/answer_worker.h"
#include "core/api/api_errors.h"
#include "core/api/http_client.h"
#include "core/api/request_failure.h"
#include "fake_backend/fake_backend.h"
#include "support/await.h"
#include "support/held_pool.h"
#include "support/pending_task.h"
#include "support/test_main.h"
#include "support/thread_nice.h"
#include "utils/record_format_exception.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTest>
#include <QThread>
#include <memory>
#include <utility>

using namespace pos;

namespace {

QCoro::Task<Json> answerWorkerReply(Json answer, bool fails)
{
    if (fails) {
        throw RecordFormatException("no answer");
    }
    co_return answer;
}

} // namespace

class AnswerWorkerTest : public QObject {
    Q_OBJECT

private slots:
    void readerRunsOffTheMainThread();
    void readerFailureComesBackAsThrown();
    void resultIsMovedBack();
    void jobIsLetGoOnTheWorkerBeforeTheCallerResumes();
    void jobRunsBelowTheCallersPriority();
    void requestIsAwaitedThenRead_data();
    void requestIsAwaitedThenRead();
    void answersAreDecodedOffTheMainThread_data();
    void answersAreDecodedOffTheMainThread();
};

void AnswerWorkerTest::readerRunsOffTheMainThread()
{
    QThread* readOn = nullptr;
    const auto read = [&readOn](const Json& answer) {
        readOn = QThread::currentThread();
        return answer.at("rows").size();
    };
    const std::size_t rows = test::await(readOnWorker(Json{{"rows", {1, 2, 3}}}, read));
    QCOMPARE(rows, std::size_t(3));
    QVERIFY(readOn != nullptr);
    QVERIFY(readOn != QCoreApplication::instance()->thread());
}

void AnswerWorkerTest::readerFailureComesBackAsThrown()
{
    const auto read = [](const Json&) -> int { throw RecordFormatException("Customer: \"name\" is missing"); };
    try {
        test::await(readOnWorker(Json::object(), read));
        QFAIL("the reader's failure was lost");
    } catch (const RecordFormatException& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Customer: \"name\" is missing"));
    }
}

void AnswerWorkerTest::resultIsMovedBack()
{
    // A result that cannot be copied comes back all the same.
    const auto make = [] { return std::make_unique<int>(42); };
    const std::unique_ptr<int> value = test::await(onWorker(make));
    QVERIFY(value);
    QCOMPARE(*value, 42);
}

void AnswerWorkerTest::jobIsLetGoOnTheWorkerBeforeTheCallerResumes()
{
    // What the job captured (a decoded answer, in the app) is freed where
    // the job ran, and is gone by the time the caller goes on.
    struct FreedOn {
        QThread** where;
        explicit FreedOn(QThread** w) : where(w) { }
        FreedOn(FreedOn&& other) noexcept : where(std::exchange(other.where, nullptr)) { }
        ~FreedOn()
        {
            if (where) {
                *where = QThread::currentThread();
            }
        }
    };
    QThread* freedOn = nullptr;
    auto job = [held = FreedOn(&freedOn), value = std::make_unique<int>(7)] { return *value; };
    const int value = test::await(onWorker(std::move(job)));
    QCOMPARE(value, 7);
    QVERIFY(freedOn != nullptr);
    QVERIFY(freedOn != QCoreApplication::instance()->thread());
}

// Decoding a large answer takes seconds of processor on few cores: the
// screen's thread must win every contest for one.
void AnswerWorkerTest::jobRunsBelowTheCallersPriority()
{
    const std::optional<int> caller = test::niceOfThisThread();
    if (!caller) {
        QSKIP("threads have no nice value of their own here");
    }
    const auto job = [] { return test::niceOfThisThread(); };
    for (int i = 0; i < 2 * QThreadPool::globalInstance()->maxThreadCount(); ++i) {
        const std::optional<int> worker = test::await(onWorker(job));
        QVERIFY2(test::runsBelow(worker, caller), "a worker ran at the screen's priority");
    }
    // The screen's thread itself is left as it was.
    QCOMPARE(test::niceOfThisThread(), caller);
}

void AnswerWorkerTest::requestIsAwaitedThenRead_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("answered") << false;
    QTest::newRow("request failed: nothing read") << true;
}

void AnswerWorkerTest::requestIsAwaitedThenRead()
{
    QFETCH(bool, fails);
    QThread* readOn = nullptr;
    const auto read = [&readOn](const Json& answer) {
        readOn = QThread::currentThread();
        return answer.at("rows").size();
    };
    try {
        const std::size_t rows
            = test::await(readAnswerOnWorker(answerWorkerReply(Json{{"rows", {1, 2}}}, fails), read));
        QVERIFY(!fails);
        QCOMPARE(rows, std::size_t(2));
        QVERIFY(readOn != nullptr && readOn != QCoreApplication::instance()->thread());
    } catch (const RecordFormatException& e) {
        QVERIFY(fails);
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("no answer"));
        QVERIFY(readOn == nullptr);
    }
}

void AnswerWorkerTest::answersAreDecodedOffTheMainThread_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::newRow("success") << 200 << R"({"items":[{"id":"v1"}],"total":1})";
    QTest::newRow("refusal") << 422 << R"({"error":{"message":"Phone number is invalid.","code":"invalid"}})";
    QTest::newRow("not JSON") << 200 << "<html>gateway</html>";
}

void AnswerWorkerTest::answersAreDecodedOffTheMainThread()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    fakebackend::FakeBackend backend;
    QVERIFY(backend.start() > 0);
    backend.forceAnswer("GET", "/terminal/catalog", status, body.toStdString());
    QNetworkAccessManager transport;
    int answered = 0;
    connect(&transport, &QNetworkAccessManager::finished, this, [&answered] { ++answered; });
    HttpOptions options;
    options.baseUrl = QString::fromStdString(backend.baseUrl());
    HttpClient client(options, transport);
    ApiRequest request;
    request.path = QStringLiteral("/terminal/catalog");

    // With every worker held, an answer that has come in whole waits for
    // one: nothing of it is decoded on this thread.
    test::HeldPool pool;
    QVERIFY(pool.held());
    test::PendingTask<ApiResponse> sending(client.send(request));
    QTRY_COMPARE(answered, 1);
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

POS_TEST_GUILESS_MAIN(AnswerWorkerTest)
#include "answer_worker_test.moc"
