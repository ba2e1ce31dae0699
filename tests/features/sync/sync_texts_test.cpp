/*
 * Tests the plain functions and values behind the sync texts: the wording of a sync error, copying
 * a status, the text of a sale flag and the filtering of the sync log. Most tests are table
 * driven, with a data slot that supplies inputs and the exact expected result to the slot of the
 * same name. The helpers at the top build the failures and log rows by hand, so no backend or
 * database is involved.
 */
#include "core/api/request_failure.h"
#include "features/sync/describe_sync_error.h"
#include "features/sync/sync_log.h"
#include "features/sync/sync_status.h"

#include <QtTest>

#include "support/std_metatypes.h"
#include "support/test_main.h"

using namespace pos;

// Lets the filter type travel through a test data column. The macro specialises a Qt template, so
// it has to stand at global scope and ahead of the first use in a column or fetch.
Q_DECLARE_METATYPE(pos::SyncLogFilter)

namespace {

const QString kSyncTextsBase = QStringLiteral("https://api.example.in/api/v1");

std::exception_ptr failure(RequestFailure::Kind kind, const QString& path, std::optional<int> status, std::optional<Json> body)
{
    // Only the path is filled in, as that is the part of the request the expected texts quote.
    // Without a status the response stays empty, which stands for a server that never answered.
    ApiRequest request;
    request.path = path;
    std::optional<ApiResponse> response;
    if (status) {
        response = ApiResponse{*status, {}, body};
    }
    return std::make_exception_ptr(RequestFailure(kind, request, response, QStringLiteral("failed")));
}

// An answer without a body, or none at all.
std::exception_ptr failure(RequestFailure::Kind kind, const QString& path, std::optional<int> status)
{
    ApiRequest request;
    request.path = path;
    std::optional<ApiResponse> response;
    if (status) {
        // The response is created first and given just its status, so its body keeps the default.
        // That is what the row with a 500 and no body relies on.
        response.emplace();
        response->status = *status;
    }
    return std::make_exception_ptr(RequestFailure(kind, request, response, QStringLiteral("failed")));
}

// The attempts default to 0, so a row names them only when the count matters to the case.
SyncLogRow syncTextsRow(const char* invoice, const char* status, qint64 attempts = 0)
{
    SyncLogRow r;
    r.invoiceNumber = QString::fromLatin1(invoice);
    r.status = QString::fromLatin1(status);
    r.attempts = attempts;
    return r;
}

} // namespace

class SyncTextsTest : public QObject {
    Q_OBJECT

private slots:
    void describeSyncError_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("no connection") << failure(RequestFailure::Kind::ConnectionError, "/terminal/me", {})
                                       << "Could not reach the server at " + kSyncTextsBase + " (no answer, or it took too long).";
        QTest::newRow("receive time-out") << failure(RequestFailure::Kind::ReceiveTimeout, "/terminal/stock", {})
                                          << "Could not reach the server at " + kSyncTextsBase + " (no answer, or it took too long).";
        // The body carries both a message and a code, and the expected text uses the message
        // alone. The next row has only a code, which then takes the message's place.
        QTest::newRow("status with message")
            << failure(RequestFailure::Kind::BadResponse, "/terminal/sales", 409,
                   Json{{"error", {{"message", "Sales are closed for today"}, {"code", "day_closed"}}}})
            << QStringLiteral("The server answered 409 for /terminal/sales: Sales are closed for today.");
        QTest::newRow("status with code only")
            << failure(RequestFailure::Kind::BadResponse, "/terminal/me", 403, Json{{"error", {{"code", "branch_inactive"}}}})
            << QStringLiteral("The server answered 403 for /terminal/me: branch_inactive.");
        QTest::newRow("status without body") << failure(RequestFailure::Kind::BadResponse, "/terminal/stock", 500)
                                             << QStringLiteral("The server answered 500 for /terminal/stock.");
        // A failure with neither an answer nor a connection kind falls back to its own message,
        // here the "failed" that the helper sets. The path is left out of the text.
        QTest::newRow("client failure without answer")
            << failure(RequestFailure::Kind::Other, "/terminal/x", {}) << QStringLiteral("Sync failed: failed");
        // An exception that is not a request failure still gets a text, made from what it reports
        // about itself.
        QTest::newRow("anything else") << std::make_exception_ptr(std::runtime_error("disk full"))
                                       << QStringLiteral("Sync failed: disk full");
    }
    void describeSyncError()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, text);
        // The qualification is required: inside this slot the plain name would find the slot
        // itself, not the function under test.
        QCOMPARE(pos::describeSyncError(error, kSyncTextsBase), text);
    }

    void copyWith()
    {
        // Arguments left as nullopt or omitted mean no change, so a caller passes just what
        // differs. The second argument sets offline, the fourth the error text, and the fifth
        // clears the error.
        const SyncStatus failed = SyncStatus{}.copyWith(false, true, std::nullopt, QStringLiteral("down"));
        QCOMPARE(failed.lastError, QStringLiteral("down"));
        // clearError wins over a given error.
        const SyncStatus cleared = failed.copyWith(std::nullopt, false, std::nullopt, QStringLiteral("other"), true);
        QVERIFY(!cleared.lastError);
        QVERIFY(!cleared.offline);
        // Giving only the first argument must keep the earlier error. It also shows that making
        // the cleared copy left the source status as it was.
        QCOMPARE(failed.copyWith(true).lastError, QStringLiteral("down"));
    }

    void flagText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("known code") << "price_differs" << std::optional<QString>() << "A price was different on the server.";
        QTest::newRow("message wins over a known code")
            << "stock_shortfall" << std::optional<QString>(QStringLiteral("Atta was short by 2.")) << "Atta was short by 2.";
        // A code without a known text is shown as it is, so the flag is still visible. The row
        // after it takes the same path, because its capital letters stop it from matching the
        // known code.
        QTest::newRow("unknown code") << "loyalty_points_lost" << std::optional<QString>() << "loyalty_points_lost";
        QTest::newRow("codes compare exactly") << "Price_Differs" << std::optional<QString>() << "Price_Differs";
        QTest::newRow("last of the table") << "wholesale_off" << std::optional<QString>()
                                           << "Wholesale was switched off when this bill arrived.";
    }
    void flagText()
    {
        QFETCH(QString, code);
        QFETCH(std::optional<QString>, message);
        QFETCH(QString, text);
        QCOMPARE(saleFlagText(SaleFlag{code, message}), text);
    }

    // Bills A and D are both pending, with 0 and 7 attempts, and both count as waiting. B is sent
    // and shows up only under the filter for all, while C is rejected and is the one not accepted.
    void filter_data()
    {
        QTest::addColumn<SyncLogFilter>("filter");
        QTest::addColumn<QStringList>("invoices");
        QTest::newRow("all") << SyncLogFilter::all << QStringList{"A", "B", "C", "D"};
        QTest::newRow("waiting, whatever the attempts") << SyncLogFilter::waiting << QStringList{"A", "D"};
        QTest::newRow("not accepted") << SyncLogFilter::notAccepted << QStringList{"C"};
    }
    void filter()
    {
        QFETCH(SyncLogFilter, filter);
        QFETCH(QStringList, invoices);
        const QList<SyncLogRow> rows = {syncTextsRow("A", "pending"), syncTextsRow("B", "sent"), syncTextsRow("C", "rejected"), syncTextsRow("D", "pending", 7)};
        QStringList got;
        for (const SyncLogRow& r : filterSyncLog(rows, filter)) {
            got << r.invoiceNumber;
        }
        // Comparing the lists also checks order: the filter has to keep the rows in the sequence
        // they were given.
        QCOMPARE(got, invoices);
    }
};

// The moc include that follows is needed because the class with Q_OBJECT is defined in this source
// file and not in a header.
POS_TEST_GUILESS_MAIN(SyncTextsTest)
#include "sync_texts_test.moc"
