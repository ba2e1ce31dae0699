/*
 * Drives an API client against a fake backend and checks how it attaches bearer tokens, renews
 * them after a 401 and reports verdicts about the terminal. A test builds its own BackendFixture,
 * usually signs in, then expires tokens or forces an answer before it starts the calls. What
 * happened is read from three places: the task's result, the backend's request log, and the
 * fixture's counters and stored secrets. Tests about shared refreshes start both calls before
 * waiting on either, and delay the refresh so that the two overlap.
 */
#include "core/api/api_errors.h"
#include "core/api/request_failure.h"
#include "support/backend_fixture.h"
#include "support/pending_task.h"
#include "support/test_main.h"

#include <QTest>

using namespace pos;
using pos::test::BackendFixture;
using pos::test::PendingTask;
using pos::test::settle;

namespace {

// Gives the whole header value, scheme included, so callers compare it with "Bearer " plus a
// token. A request without the header gives an empty string.
std::string bearerOf(const fakebackend::LoggedRequest& r) { return r.header("authorization").value_or(""); }

// Puts the code under the given key: error("tenant_inactive", "reason") yields
// {"error":{"message":"no","reason":"tenant_inactive"}}. Nothing is escaped, so both arguments
// must be plain text without quotes.
std::string error(const char* code, const char* key = "code")
{
    return std::string(R"({"error":{"message":"no",")") + key + R"(":")" + code + R"("}})";
}

} // namespace

// QTest runs the private slots as tests, and a slot ending in _data supplies the rows for the slot
// of the same name. A row's columns are fetched by name, so renaming one means changing both
// slots.
class AuthInterceptorTest : public QObject {
    Q_OBJECT

private slots:
    void bearerTokenIsReadForEveryRequest();
    void noStoredTokensMeansNoHeaderAndNoRefresh();
    void concurrentRefusalsShareOneRefresh();
    void refusedRetryFailsWithoutSecondRefresh();
    void verdictsOnTheTerminal_data();
    void verdictsOnTheTerminal();
    void refusedRefresh_data();
    void refusedRefresh();
    void failedRefreshHandsOnItsOwnFailure();
};

void AuthInterceptorTest::bearerTokenIsReadForEveryRequest()
{
    BackendFixture f;
    const auto grant = f.signIn();
    // A stored expiry in the past changes nothing: the server decides.
    f.secrets->entries.insert(SecureStore::kAccessExpiresAt, QStringLiteral("2020-01-01T00:00:00.000"));
    QVERIFY(!settle(f.api->me()).failed());

    // The new token is put straight into the store, behind the client's back. A client that kept
    // the first token in memory would send the old one with the next call.
    const auto second = f.backend.issueTokens(fakebackend::FakeBackend::kTerminalId, "install-1");
    f.secrets->entries.insert(SecureStore::kAccessToken, QString::fromStdString(second.accessToken));
    QVERIFY(!settle(f.api->cashiers()).failed());

    // The first call was settled before the second began, so the log order is fixed: me at 0,
    // cashiers at 1.
    const auto log = f.backend.requests();
    QCOMPARE(bearerOf(log.at(0)), "Bearer " + grant.accessToken);
    QCOMPARE(bearerOf(log.at(1)), "Bearer " + second.accessToken);
}

void AuthInterceptorTest::noStoredTokensMeansNoHeaderAndNoRefresh()
{
    BackendFixture f;
    auto me = settle(f.api->me());
    // The 401 comes back unchanged: with nothing stored there is no refresh token to send, and a
    // session that never existed is not reported as expired.
    QCOMPARE(me.failure<RequestFailure>()->status(), 401);
    QCOMPARE(f.backend.callCount("POST", "/terminal/refresh"), 0);
    QVERIFY(!f.backend.requests().front().header("authorization"));
    QCOMPARE(f.sessionExpired, 0);
    QCOMPARE(f.reporter.calls, 0);
}

void AuthInterceptorTest::concurrentRefusalsShareOneRefresh()
{
    BackendFixture f;
    const auto old = f.signIn();
    f.backend.expireAccessTokens();
    // Keeps the refresh running while the second refusal arrives.
    f.backend.setDelay("POST", "/terminal/refresh", std::chrono::milliseconds(300));

    PendingTask<TerminalInfo> first(f.api->me());
    PendingTask<CashierSync> second(f.api->cashiers());
    QVERIFY(first.wait(pos::test::kWaitMs) && second.wait(pos::test::kWaitMs));
    QCOMPARE(first.value().terminalId, QString::fromLatin1(fakebackend::FakeBackend::kTerminalId));
    // value() throws the task's own failure. Catching it here turns the reason into the test's
    // message.
    try {
        second.value();
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QVERIFY(!f.api->refreshing());

    QCOMPARE(f.backend.callCount("POST", "/terminal/refresh"), 1);
    const QString fresh = f.storedAccessToken();
    QVERIFY(fresh != QString::fromStdString(old.accessToken));
    // The expiry is reckoned from the fixture's clock, which this test does not move, so the
    // difference is exactly 3600 seconds.
    QCOMPARE(
        f.clock.now().secsTo(QDateTime::fromString(f.secrets->entries.value(SecureStore::kAccessExpiresAt), Qt::ISODateWithMs)),
        3600);
    // Both calls are sent twice: refused with the old token, then repeated with the one token that
    // the shared refresh stored.
    for (const char* path : {"/terminal/me", "/terminal/cashiers"}) {
        const auto sent = f.backend.requestsTo("GET", path);
        QCOMPARE(int(sent.size()), 2);
        QCOMPARE(bearerOf(sent.at(0)), "Bearer " + old.accessToken);
        QCOMPARE(QString::fromStdString(bearerOf(sent.at(1))), QStringLiteral("Bearer ") + fresh);
    }

    // The refresh proves itself by the refresh token in its body. The access token has just been
    // refused, so no bearer header goes along.
    const auto refresh = f.backend.requestsTo("POST", "/terminal/refresh").front();
    QVERIFY(!refresh.header("authorization"));
    const Json body = refresh.json();
    QCOMPARE(body.value("app_version", ""), std::string("0.1.0"));
    QCOMPARE(body.value("refresh_token", ""), old.refreshToken);
    QCOMPARE(body.value("install_id", ""), std::string("install-1"));
    QCOMPARE(f.sessionExpired + f.revoked, 0);
}

void AuthInterceptorTest::refusedRetryFailsWithoutSecondRefresh()
{
    BackendFixture f;
    f.signIn();
    // The last argument makes the answer hold for two requests, the first try and its retry. The
    // refresh in between is not forced and succeeds, so the second 401 comes despite a fresh token
    // and must end the call.
    f.backend.forceAnswer("GET", "/terminal/me", 401, error("token_expired"), 2);
    auto me = settle(f.api->me());
    const auto failure = me.failure<RequestFailure>();
    QVERIFY(failure);
    QCOMPARE(failure->status(), 401);
    QVERIFY(failure->request().retried);
    QCOMPARE(f.backend.callCount("GET", "/terminal/me"), 2);
    QCOMPARE(f.backend.callCount("POST", "/terminal/refresh"), 1);
    QCOMPARE(f.sessionExpired + f.revoked, 0);
}

void AuthInterceptorTest::verdictsOnTheTerminal_data()
{
    QTest::addColumn<bool>("pairing");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("revoked");
    QTest::addColumn<QStringList>("blocked");

    // A 401 counts as revoked when either "code" or "reason" says so. A 403 blocks only for the
    // inactive codes, and the pairing rows expect no signal at all for the same bodies.
    QTest::newRow("revoked") << false << 401 << QString::fromStdString(error("terminal_revoked")) << 1 << QStringList();
    QTest::newRow("revoked as reason, other code")
        << false << 401 << R"({"error":{"reason":"terminal_revoked","code":"unauthorized"}})" << 1 << QStringList();
    QTest::newRow("branch inactive") << false << 403 << QString::fromStdString(error("branch_inactive")) << 0
                                     << QStringList{"branch_inactive"};
    QTest::newRow("tenant inactive") << false << 403 << QString::fromStdString(error("tenant_inactive", "reason")) << 0
                                     << QStringList{"tenant_inactive"};
    QTest::newRow("other 403") << false << 403 << QString::fromStdString(error("forbidden")) << 0 << QStringList();
    QTest::newRow("pairing is left alone") << true << 401 << QString::fromStdString(error("terminal_revoked")) << 0
                                           << QStringList();
    QTest::newRow("pairing 403 left alone") << true << 403 << QString::fromStdString(error("branch_inactive")) << 0
                                            << QStringList();
}

void AuthInterceptorTest::verdictsOnTheTerminal()
{
    QFETCH(bool, pairing);
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(int, revoked);
    QFETCH(QStringList, blocked);

    BackendFixture f;
    f.signIn();
    const char* path = pairing ? "/terminal/pair" : "/terminal/me";
    f.backend.forceAnswer(pairing ? "POST" : "GET", path, status, body.toStdString());
    // pair and me have different result types. error() reduces both to an exception_ptr, so one
    // variable can hold either.
    std::exception_ptr failure = pairing
        ? settle(f.api->pair(QStringLiteral("X"), QStringLiteral("i"), QStringLiteral("windows"), Json::object())).error()
        : settle(f.api->me()).error();
    QVERIFY(failure);
    QCOMPARE(f.revoked, revoked);
    QCOMPARE(f.blocked, blocked);
    QCOMPARE(f.sessionExpired, 0);
    // None of these starts a refresh; the failure reaches the caller as it came.
    QCOMPARE(f.backend.callCount("POST", "/terminal/refresh"), 0);
    try {
        // Only a RequestFailure is caught, so a failure of another type cannot pass for the
        // expected status.
        std::rethrow_exception(failure);
    } catch (const RequestFailure& e) {
        QCOMPARE(e.status(), status);
    }
}

void AuthInterceptorTest::refusedRefresh_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("revoked");
    QTest::addColumn<int>("expired");
    QTest::addColumn<QStringList>("blocked");

    // Each row leads to exactly one signal. A 401 naming terminal_revoked means revoked, a 401
    // with another code or an empty body means the session expired, and a 403 naming an inactive
    // tenant means blocked.
    QTest::newRow("revoked") << 401 << QString::fromStdString(error("terminal_revoked")) << 1 << 0 << QStringList();
    QTest::newRow("refresh token refused") << 401 << QString::fromStdString(error("invalid_refresh_token")) << 0 << 1
                                           << QStringList();
    QTest::newRow("no code") << 401 << QString() << 0 << 1 << QStringList();
    QTest::newRow("blocked") << 403 << QString::fromStdString(error("tenant_inactive")) << 0 << 0
                             << QStringList{"tenant_inactive"};
}

void AuthInterceptorTest::refusedRefresh()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(int, revoked);
    QFETCH(int, expired);
    QFETCH(QStringList, blocked);

    BackendFixture f;
    const auto grant = f.signIn();
    f.backend.expireAccessTokens();
    // The delay keeps the refresh open long enough for the second refusal to join it instead of
    // starting another.
    f.backend.setDelay("POST", "/terminal/refresh", std::chrono::milliseconds(200));
    f.backend.forceAnswer("POST", "/terminal/refresh", status, body.toStdString());

    PendingTask<TerminalInfo> first(f.api->me());
    PendingTask<TerminalInfo> second(f.api->me());
    QVERIFY(first.wait(pos::test::kWaitMs) && second.wait(pos::test::kWaitMs));
    // Each waiting request gets its own first refusal; the verdict is told once.
    QCOMPARE(first.failure<RequestFailure>()->status(), 401);
    QCOMPARE(second.failure<RequestFailure>()->status(), 401);
    // The code belongs to the caller's own refusal, not to the refresh: even in the 403 row the
    // callers see 401 and token_expired.
    QCOMPARE(apiErrorCode(*first.failure<RequestFailure>()), QStringLiteral("token_expired"));
    QCOMPARE(f.backend.callCount("POST", "/terminal/refresh"), 1);
    QCOMPARE(f.revoked, revoked);
    QCOMPARE(f.sessionExpired, expired);
    QCOMPARE(f.blocked, blocked);
    // The stored token survives a refused refresh, even in the revoked row. Clearing it is left to
    // whoever receives the signal.
    QCOMPARE(f.storedAccessToken(), QString::fromStdString(grant.accessToken));
}

void AuthInterceptorTest::failedRefreshHandsOnItsOwnFailure()
{
    HttpBackendOptions options;
    options.receiveTimeout = std::chrono::milliseconds(300);
    BackendFixture f(options);
    const auto grant = f.signIn();
    f.backend.expireAccessTokens();
    f.backend.setDelay("POST", "/terminal/refresh", std::chrono::milliseconds(pos::test::kWaitMs));

    PendingTask<TerminalInfo> me(f.api->me());
    // The refresh's limit runs on the client's clock: moved on once the
    // refresh is out, until it ends.
    POS_TRY_COMPARE(f.backend.callCount("POST", "/terminal/refresh"), 1);
    // The check has a side effect: each poll moves the clock 350 ms, past the 300 ms limit. One
    // step might come before the limit starts counting, so it is repeated.
    const auto movedOnUntilEnded = [&] {
        f.clock.advanceMs(350);
        return me.finished();
    };
    POS_TRY_VERIFY(movedOnUntilEnded());
    const auto failure = me.failure<RequestFailure>();
    QVERIFY(failure);
    QCOMPARE(failure->kind(), RequestFailure::Kind::ReceiveTimeout);
    QVERIFY(isNetworkError(*failure));
    // Unlike a refused refresh, a refresh that got no answer passes on its own failure, so the
    // path names the refresh and not /terminal/me.
    QCOMPARE(failure->request().path, QStringLiteral("/terminal/refresh"));
    // A lost connection says nothing about the terminal, so no signal is given and the stored
    // token stays usable for a later try.
    QCOMPARE(f.revoked + f.sessionExpired, 0);
    QCOMPARE(f.storedAccessToken(), QString::fromStdString(grant.accessToken));
    QVERIFY(!f.api->refreshing());
}

// The class is declared in a .cpp file, so its moc output has to be included below, after the
// class. Without it the Q_OBJECT members would have no definitions.
POS_TEST_GUILESS_MAIN(AuthInterceptorTest)
#include "auth_interceptor_test.moc"
