/*
 * Checks how a caught failure turns into the sentence a cashier reads and the technical detail
 * kept beside it. Each row wraps one kind of exception in an exception_ptr, userErrorFrom unpacks
 * it, and both strings are compared. Exceptions that carry a sentence for people keep it, while
 * the others get the fallback message and their own text moves to the detail.
 */
#include "core/api/request_failure.h"
#include "core/db/database_exception.h"
#include "core/db/state_exception.h"
#include "utils/user_facing_exception.h"
#include "widgets/seams/user_error.h"

#include <QTest>

#include "support/std_metatypes.h"
#include "support/test_main.h"

using namespace pos;

namespace {

// Builds a 409 answer with the body both as raw text and parsed, since the sentence has to be
// found inside it. The text must be valid JSON, or parse throws while the rows are being built.
std::exception_ptr refusedByServer(const char* body)
{
    ApiResponse answer;
    answer.status = 409;
    answer.raw = body;
    answer.body = Json::parse(body);
    return std::make_exception_ptr(
        RequestFailure(RequestFailure::Kind::BadResponse, ApiRequest{}, answer, QStringLiteral("HTTP 409 on /sales")));
}

} // namespace

class UserErrorTest : public QObject {
    Q_OBJECT

private slots:
    void failureBecomesWhatTheCashierReads_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        const QString fallback = UserError::fallbackMessage();
        // The wording is pinned here once, so the rows below can refer to the fallback without
        // repeating it.
        QCOMPARE(fallback, QStringLiteral("Something went wrong. Please try again."));

        QTest::newRow("feature sentence with detail") << std::make_exception_ptr(
            UserFacingException(QStringLiteral("The printer is out of paper."), QStringLiteral("status 0x0c")))
                                                      << "The printer is out of paper."
                                                      << "status 0x0c";
        QTest::newRow("feature sentence alone")
            << std::make_exception_ptr(UserFacingException(QStringLiteral("Only 2 left in stock."))) << "Only 2 left in stock."
            << "";
        QTest::newRow("refused state keeps its sentence")
            << std::make_exception_ptr(StateException(QStringLiteral("Pair this till first."))) << "Pair this till first."
            << "";
        // The spaces around the server's message are deliberate: the expected sentence is trimmed.
        QTest::newRow("server's own message")
            << refusedByServer(R"({"error":{"message":" Invoice already exists. ","code":"dup"}})") << "Invoice already exists."
            << "HTTP 409 on /sales";
        QTest::newRow("server answer without a message")
            << refusedByServer(R"({"error":{"code":"dup"}})") << fallback << "HTTP 409 on /sales";
        QTest::newRow("database failure is technical")
            << std::make_exception_ptr(DatabaseException(QStringLiteral("disk I/O error"), 10)) << fallback << "disk I/O error";
        QTest::newRow("plain std exception")
            << std::make_exception_ptr(std::out_of_range("vector index")) << fallback << "vector index";
        // An int can be thrown too but has no what(), so the detail is a fixed phrase.
        QTest::newRow("not a std exception") << std::make_exception_ptr(42) << fallback << "A failure of unknown type";
        // An empty exception_ptr must not be rethrown; it gives the fallback with no detail.
        QTest::newRow("no failure") << std::exception_ptr() << fallback << "";
    }

    void failureBecomesWhatTheCashierReads()
    {
        QFETCH(std::exception_ptr, failure);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        const UserError shown = userErrorFrom(failure);
        QCOMPARE(shown.message, message);
        QCOMPARE(shown.detail, detail);
    }

    void featureExceptionSaysBothInItsWhat()
    {
        const UserFacingException e(QStringLiteral("The scale did not answer."), QStringLiteral("timeout on /dev/ttyUSB0"));
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The scale did not answer. (timeout on /dev/ttyUSB0)"));
    }
};

// No widget is created here, so the test runs without a GUI application.
POS_TEST_GUILESS_MAIN(UserErrorTest)
#include "user_error_test.moc"
