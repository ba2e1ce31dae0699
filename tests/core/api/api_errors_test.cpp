/*
 * Checks what the message, code and network readers answer for failures of many shapes. Each table
 * row builds a failure with or without an answer, and readers() puts it to all three readers
 * twice: as an object and as an exception pointer. otherFailures() covers errors that are no
 * request failure at all. The failures are built in memory, so nothing is sent.
 */
#include "core/api/api_errors.h"
#include "utils/record_format_exception.h"
#include "core/api/request_failure.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

using Kind = RequestFailure::Kind;

// A failed answer with this status and raw body, decoded the way the HTTP
// client decodes it.
RequestFailure answered(int status, const std::string& raw)
{
    ApiResponse answer;
    answer.status = status;
    answer.raw = QByteArray::fromStdString(raw);
    // Empty text leaves the body unset, so the "empty body" row tests an answer without a body,
    // not one holding an empty JSON string.
    if (!raw.empty()) {
        // The false turns parse exceptions off: bad text comes back as a discarded value and is
        // then kept whole as a JSON string.
        const Json json = Json::parse(raw, nullptr, false);
        answer.body = json.is_discarded() ? Json(raw) : json;
    }
    return RequestFailure(Kind::BadResponse, ApiRequest{}, answer, QStringLiteral("failed"));
}

RequestFailure unanswered(Kind kind) { return RequestFailure(kind, ApiRequest{}, std::nullopt, QStringLiteral("no answer")); }

} // namespace

class ApiErrorsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test ties this to readers() by the _data suffix and runs readers() once for each row.
    void readers_data();
    void readers();
    void otherFailures();
};

void ApiErrorsTest::readers_data()
{
    // Fetching a row copies only the pointer, not the failure.
    QTest::addColumn<std::shared_ptr<RequestFailure>>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("network");

    // An expected "" also stands for no value, because readers() replaces a missing message or
    // code with an empty string before comparing.
    const auto row = [](const char* name, RequestFailure f, const char* message, const char* code, bool network) {
        QTest::newRow(name) << std::make_shared<RequestFailure>(std::move(f)) << QString::fromUtf8(message)
                            << QString::fromUtf8(code) << network;
    };
    row("message and code", answered(409, R"({"error":{"message":"Already paired","code":"conflict"}})"), "Already paired",
        "conflict", false);
    // Without a message in the answer the code is still found: the two readers do not depend on
    // each other.
    row("reason wins over code", answered(401, R"({"error":{"reason":"terminal_revoked","code":"unauthorized"}})"), "",
        "terminal_revoked", false);
    row("null reason gives code", answered(403, R"({"error":{"reason":null,"code":"branch_inactive"}})"), "", "branch_inactive",
        false);
    // This row and the next five break the path from body to error to field at different depths.
    // Each must give no value rather than throw, and an answer with a 5xx status is still not a
    // network error.
    row("500 not JSON", answered(500, "<html>Bad gateway</html>"), "", "", false);
    row("error is text", answered(400, R"({"error":"bad"})"), "", "", false);
    row("error is a list", answered(400, R"({"error":[{"message":"x"}]})"), "", "", false);
    row("body is a list", answered(400, R"([{"error":{"message":"x"}}])"), "", "", false);
    row("empty body", answered(502, ""), "", "", false);
    row("message not text", answered(422, R"({"error":{"message":42,"code":7}})"), "", "", false);
    row("connection error", unanswered(Kind::ConnectionError), "", "", true);
    row("connect time-out", unanswered(Kind::ConnectTimeout), "", "", true);
    row("send time-out", unanswered(Kind::SendTimeout), "", "", true);
    row("receive time-out", unanswered(Kind::ReceiveTimeout), "", "", true);
    // No answer came in these three cases either, yet they are not network errors: the kind
    // decides, not the missing answer.
    row("bad certificate", unanswered(Kind::BadCertificate), "", "", false);
    row("cancelled", unanswered(Kind::Cancel), "", "", false);
    row("other kind", unanswered(Kind::Other), "", "", false);
}

void ApiErrorsTest::readers()
{
    QFETCH(std::shared_ptr<RequestFailure>, failure);
    QFETCH(QString, message);
    QFETCH(QString, code);
    QFETCH(bool, network);

    QCOMPARE(apiErrorMessage(*failure).value_or(QString()), message);
    QCOMPARE(apiErrorCode(*failure).value_or(QString()), code);
    QCOMPARE(isNetworkError(*failure), network);
    // The same through an exception pointer, as a catch (...) hands it over.
    const auto thrown = std::make_exception_ptr(*failure);
    QCOMPARE(apiErrorMessage(thrown).value_or(QString()), message);
    QCOMPARE(apiErrorCode(thrown).value_or(QString()), code);
    QCOMPARE(isNetworkError(thrown), network);
}

void ApiErrorsTest::otherFailures()
{
    // A standard exception of another type has no answer to read, so each reader must report
    // nothing.
    const RecordFormatException unreadable("TerminalInfo: \"code\" is missing");
    QVERIFY(!apiErrorMessage(unreadable));
    QVERIFY(!apiErrorCode(unreadable));
    QVERIFY(!isNetworkError(unreadable));

    // An int does not derive from std::exception, so a handler for that type alone would let it
    // through.
    const std::exception_ptr notAnException = std::make_exception_ptr(42);
    QVERIFY(!apiErrorMessage(notAnException));
    QVERIFY(!isNetworkError(notAnException));
    // A null pointer must not be rethrown to look inside, so the reader has to answer before
    // trying.
    QVERIFY(!apiErrorCode(std::exception_ptr()));
}

POS_TEST_GUILESS_MAIN(ApiErrorsTest)
#include "api_errors_test.moc"
