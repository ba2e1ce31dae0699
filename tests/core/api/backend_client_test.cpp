/*
 * Checks what the backend client puts on the wire and what it makes of the answers, using a fake
 * backend that logs requests and can be told what to answer. Operations are stored as Call values,
 * so one test body can run many of them from a table. Typically a test signs in, forces an answer
 * or a delay, settles a call and then looks at its value or failure and at the request log.
 * Failures fall into two families: RequestFailure for transport and status, and
 * RecordFormatException for answers that cannot be read. The last tests cover which base addresses
 * are accepted, including one taken from a process-wide environment variable.
 */
#include "core/api/api_errors.h"
#include "core/api/base_address.h"
#include "core/api/http_backend_api.h"
#include "core/api/request_failure.h"
#include "support/backend_fixture.h"
#include "support/pending_task.h"
#include "support/test_main.h"

#include <QTest>
#include <QTimeZone>
#include <functional>

using namespace pos;
using pos::test::BackendFixture;
using pos::test::PendingTask;
using pos::test::settle;

namespace {

using Call = std::function<QCoro::Task<void>(BackendApi&)>;

// The segments come without the API prefix and already decoded, so an expected value is written as
// plain text.
QStringList segmentsOf(const fakebackend::LoggedRequest& r)
{
    QStringList out;
    for (const auto& s : r.segments) {
        out.append(QString::fromStdString(s));
    }
    return out;
}

// Pairs stay in the order in which they were logged. The comparisons therefore fix the order of
// the parameters too, and reordering them in the client breaks rows here.
QStringList queryOf(const fakebackend::LoggedRequest& r)
{
    QStringList out;
    for (const auto& [k, v] : r.query) {
        out.append(QString::fromStdString(k + "=" + v));
    }
    return out;
}

// Brace depth decides the JSON type: a list made up only of key and value pairs becomes an object,
// so "totals" is an object, while the extra pair of braces around the item makes "items" an array
// of one. Empty braces would give null, hence the explicit array for "payments".
Json sale(const char* eventId)
{
    return {{"event_id", eventId}, {"invoice_number", "BLR01-T1/00001"},
        {"items", {{{"variant_id", "v1"}, {"quantity", 1}, {"line_total_minor", 100}}}}, {"totals", {{"total_minor", 100}}},
        {"payments", Json::array()}};
}

} // namespace

// Lets a Call be stored in a QVariant, which is how QTest keeps the values of a column between
// addColumn and QFETCH.
Q_DECLARE_METATYPE(Call)

class BackendClientTest : public QObject {
    Q_OBJECT

private slots:
    void operationsSendTheirRequests_data();
    void operationsSendTheirRequests();
    void identifiersAndQueryValuesAreEscaped();
    void answerShapes();
    void handOverKeepsOnlyReceivedTextIds();
    void errorAnswersReachTheCaller();
    void receiveTimeoutIsANetworkError_data();
    void receiveTimeoutIsANetworkError();
    void refusedConnectionIsANetworkError();
    void redirectToAnotherOriginIsNotFollowed();
    void oversizedAnswersAreRefused();
    void largeAnswersArriveWholeAndInOrder();
    void baseAddressRules_data();
    void baseAddressRules();
    void deeplyNestedAnswers_data();
    void deeplyNestedAnswers();
    void dotSegmentsNeverLeaveTheirEndpoint_data();
    void dotSegmentsNeverLeaveTheirEndpoint();
    void emptyBodiesHaveALength_data();
    void emptyBodiesHaveALength();
    void environmentMayOnlyChooseLoopback_data();
    void environmentMayOnlyChooseLoopback();
};

void BackendClientTest::operationsSendTheirRequests_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<QStringList>("query");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("bearer");

    // Expected paths are split at "|" and not at "/", so a row can show whether a slash in an
    // identifier separates segments. By default a row expects an empty body and a bearer token.
    const auto row = [](const char* name, Call call, const char* method, const QString& path, QStringList query,
                         const char* body = "", bool bearer = true) {
        QTest::newRow(name) << call << QString::fromLatin1(method) << path.split(QLatin1Char('|')) << query
                            << QString::fromUtf8(body) << bearer;
    };
    const QDate from(2026, 1, 1);
    const QDate to(2026, 1, 31);

    // A missing known version leaves its parameter out altogether, while an offset of 0 is still
    // sent.
    row("catalog first page", [](BackendApi& a) -> QCoro::Task<void> { co_await a.catalog(std::nullopt, 0); }, "GET",
        "terminal|catalog", {"limit=500", "offset=0"});
    row("catalog known version", [](BackendApi& a) -> QCoro::Task<void> { co_await a.catalog(7, 500); }, "GET",
        "terminal|catalog", {"limit=500", "offset=500", "known_version=7"});
    row("stock full", [](BackendApi& a) -> QCoro::Task<void> { co_await a.stock(std::nullopt, std::nullopt); }, "GET",
        "terminal|stock", {"limit=500"});
    row("stock changes",
        [](BackendApi& a) -> QCoro::Task<void> {
            // The time is given at an offset of 5 * 3600 + 1800 = 19800 seconds, or +05:30.
            // 13:30:00.250 there is 08:00:00.250 UTC, so the row shows both the conversion and
            // that the milliseconds are kept.
            co_await a.stock(
                QStringLiteral("500@17"), QDateTime(QDate(2026, 1, 10), QTime(13, 30, 0, 250), QTimeZone(5 * 3600 + 1800)));
        },
        "GET", "terminal|stock", {"limit=500", "since=2026-01-10T08:00:00.250Z", "cursor=500@17"});
    row("wholesale", [](BackendApi& a) -> QCoro::Task<void> { co_await a.wholesaleFeed(QStringLiteral("w1")); }, "GET",
        "terminal|wholesale", {"known_version=w1"});
    // The search text is trimmed before it is sent: "  rao " becomes "rao". In the next row only
    // blanks are left, so q is dropped instead of being sent empty.
    row("customers",
        [](BackendApi& a) -> QCoro::Task<void> { co_await a.customers(QStringLiteral("  rao "), QStringLiteral("vip")); }, "GET",
        "terminal|customers", {"q=rao", "segment=vip", "counts=true", "limit=50", "offset=0"});
    row("customers blank", [](BackendApi& a) -> QCoro::Task<void> { co_await a.customers(QStringLiteral("   "), std::nullopt); },
        "GET", "terminal|customers", {"counts=true", "limit=50", "offset=0"});
    // When both dates are given they take the place of the period, so "today" is not sent.
    row("report range", [from, to](BackendApi& a) -> QCoro::Task<void> { co_await a.report(from, QStringLiteral("today"), to); },
        "GET", "terminal|reports", {"date_from=2026-01-01", "date_to=2026-01-31"});
    row("report period",
        [](BackendApi& a) -> QCoro::Task<void> { co_await a.report(std::nullopt, QStringLiteral("7d"), std::nullopt); }, "GET",
        "terminal|reports", {"period=7d"});
    // Half a range is not sent and does not fall back to the period either: the request goes out
    // with no query at all.
    row("report from without to",
        [from](BackendApi& a) -> QCoro::Task<void> { co_await a.report(from, QStringLiteral("7d"), std::nullopt); }, "GET",
        "terminal|reports", {});
    row("movements", [](BackendApi& a) -> QCoro::Task<void> { co_await a.stockMovements(std::nullopt); }, "GET",
        "terminal|stock|movements", {"limit=50"});
    row("suppliers plain", [](BackendApi& a) -> QCoro::Task<void> { co_await a.suppliers(SupplierQuery()); }, "GET",
        "terminal|suppliers", {"limit=100"});
    // The flag adds counts=true. In the plain row above it is left at its default, and the
    // parameter is missing rather than sent as false.
    row("suppliers all",
        [](BackendApi& a) -> QCoro::Task<void> {
            const SupplierQuery query{QStringLiteral(" metro "), QStringLiteral("active"), true};
            co_await a.suppliers(query);
        },
        "GET", "terminal|suppliers", {"q=metro", "status=active", "counts=true", "limit=100"});
    // The empty text in the middle adds no parameter, just as a missing optional would not.
    row("purchases",
        [](BackendApi& a) -> QCoro::Task<void> {
            const PurchaseQuery query{QStringLiteral("30d"), QString(), QStringLiteral("pending")};
            co_await a.purchases(query);
        },
        "GET", "terminal|purchases", {"stock=pending", "period=30d", "stats=true", "limit=100"});
    row("purchase returns",
        [](BackendApi& a) -> QCoro::Task<void> { co_await a.purchaseReturns(QStringLiteral("all"), QStringLiteral(" x ")); },
        "GET", "terminal|purchase-returns", {"period=all", "q=x", "limit=100"});
    // A true flag adds mine=true. The filtered row below passes false, and nothing is sent for it.
    row("returns mine",
        [](BackendApi& a) -> QCoro::Task<void> {
            const ReturnQuery query{QStringLiteral("today"), std::nullopt, std::nullopt, true};
            co_await a.returns(query);
        },
        "GET", "terminal|returns", {"period=today", "mine=true", "limit=100"});
    row("returns filtered",
        [](BackendApi& a) -> QCoro::Task<void> {
            const ReturnQuery query{QStringLiteral("7d"), QStringLiteral("exchange"), QStringLiteral("INV"), false};
            co_await a.returns(query);
        },
        "GET", "terminal|returns", {"kind=exchange", "period=7d", "q=INV", "limit=100"});
    // Here a blank text is still sent, as an empty q, unlike the customer search, which leaves it
    // out.
    row("return lookup blank", [](BackendApi& a) -> QCoro::Task<void> { co_await a.returnLookup(QStringLiteral("  ")); }, "GET",
        "terminal|returns|lookup", {"q="});
    row("orders",
        [](BackendApi& a) -> QCoro::Task<void> {
            const OrderQuery query{QStringLiteral("all"), QStringLiteral(" 42 "), QStringLiteral("open")};
            co_await a.orders(query);
        },
        "GET", "terminal|orders", {"q=42", "status=open", "period=all", "stats=true", "limit=100", "offset=0"});
    row("sales orders", [](BackendApi& a) -> QCoro::Task<void> { co_await a.salesOrders(QString(), QStringLiteral("draft")); },
        "GET", "terminal|sales-orders", {"status=draft"});
    // The slash in the identifier is passed on as a separator, so "acc/1" arrives as two segments.
    row("account credit", [](BackendApi& a) -> QCoro::Task<void> { co_await a.accountCredit(QStringLiteral("acc/1")); }, "GET",
        "terminal|customer-accounts|acc|1|credit", {});
    // The space and the "?" stay inside one segment and the query stays empty, so the "?" did not
    // start a query.
    row("detail ids", [](BackendApi& a) -> QCoro::Task<void> { co_await a.orderDetail(QStringLiteral("ord 1?x")); }, "GET",
        "terminal|orders|ord 1?x", {});
    // Bodies are compared as text, so the order of keys and the lack of spaces count as well as
    // the content.
    row(
        "dispatch",
        [](BackendApi& a) -> QCoro::Task<void> {
            Json body = Json::object();
            body["lines"] = Json::array();
            co_await a.dispatchSalesOrder(QStringLiteral("so/7"), body);
        },
        "POST", "terminal|sales-orders|so|7|dispatch", {}, R"({"lines":[]})");
    row(
        "heartbeat", [](BackendApi& a) -> QCoro::Task<void> { co_await a.heartbeat(Json::parse(R"({"unsent_bills":2})")); },
        "POST", "terminal|heartbeat", {}, R"({"unsent_bills":2})");
    // The caller passes a bare list of bills, and the client wraps it in an object under "sales".
    row(
        "upload",
        [](BackendApi& a) -> QCoro::Task<void> {
            std::vector<Json> sales{Json::parse(R"({"event_id":"e1"})")};
            co_await a.uploadSales(sales);
        },
        "POST", "terminal|sales", {}, R"({"sales":[{"event_id":"e1"}]})");
    row(
        "day close",
        [](BackendApi& a) -> QCoro::Task<void> { co_await a.closeDay(Json::parse(R"({"business_date":"2026-01-15"})")); }, "POST",
        "terminal|day-close", {}, R"({"business_date":"2026-01-15"})");
    row(
        "take return", [](BackendApi& a) -> QCoro::Task<void> { co_await a.takeReturn(Json::parse(R"({"order_id":"o1"})")); },
        "POST", "terminal|returns", {}, R"({"order_id":"o1"})");
    // The client's arguments overrule equal keys in the caller's details: "stale" becomes
    // "ABC-123" and "linux" becomes "windows". Replaced keys keep their place and install_id is
    // added at the end. No bearer token is expected, even though the test has signed in.
    row(
        "pair: own keys win",
        [](BackendApi& a) -> QCoro::Task<void> {
            co_await a.pair(QStringLiteral("ABC-123"), QStringLiteral("inst"), QStringLiteral("windows"),
                Json::parse(R"({"app_version":"1.0","code":"stale","platform":"linux"})"));
        },
        "POST", "terminal|pair", {}, R"({"app_version":"1.0","code":"ABC-123","platform":"windows","install_id":"inst"})", false);
    // The refresh token in the body identifies the sender, so no bearer header may go along,
    // although one is stored.
    row(
        "hand over",
        [](BackendApi& a) -> QCoro::Task<void> {
            std::vector<Json> sales{Json::parse(R"({"event_id":"e1"})")};
            co_await a.handOver(QStringLiteral("inst"), QStringLiteral("rt"), sales);
        },
        "POST", "terminal|handover", {}, R"({"refresh_token":"rt","install_id":"inst","sales":[{"event_id":"e1"}]})", false);
    // Covers how loose query values become text. The blank and the null are dropped, 2 and true
    // are written out, and " x " keeps its spaces, unlike the trimmed searches above. The method
    // is given in lower case and must arrive as PATCH.
    row(
        "back office",
        [](BackendApi& a) -> QCoro::Task<void> {
            BackOfficeRequest r;
            r.query = Json::parse(R"({"blank":"  ","n":2,"none":null,"pad":" x ","on":true})");
            r.body = Json::parse(R"({"name":"Metro"})");
            r.idempotencyKey = QStringLiteral("k-1");
            co_await a.backOffice("patch", QStringLiteral("/suppliers/s1"), r);
        },
        "PATCH", "terminal|suppliers|s1", {"n=2", "pad= x ", "on=true"}, R"({"name":"Metro"})");
}

void BackendClientTest::operationsSendTheirRequests()
{
    QFETCH(Call, call);
    QFETCH(QString, method);
    QFETCH(QStringList, segments);
    QFETCH(QStringList, query);
    QFETCH(QString, body);
    QFETCH(bool, bearer);

    BackendFixture f;
    // Signing in comes first for every row. Only with a token in the store does a missing header
    // show that the client left it out on purpose.
    const auto grant = f.signIn();
    // The local variable call must outlive the task: a coroutine made from a lambda reads its
    // captures, such as the report dates, through the lambda object, which lives inside that
    // variable. settle ends the task before the variable goes.
    settle(call(*f.api)); // the answer does not matter here

    const auto log = f.backend.requests();
    // Exactly one request also rules out a silent retry or a refresh behind the call.
    QCOMPARE(int(log.size()), 1);
    const auto& sent = log.front();
    QCOMPARE(QString::fromStdString(sent.method), method);
    QCOMPARE(segmentsOf(sent), segments);
    QCOMPARE(queryOf(sent), query);
    if (body.isEmpty()) {
        QVERIFY(sent.body.empty());
    } else {
        QCOMPARE(QString::fromStdString(sent.body), body);
    }
    QCOMPARE(sent.header("authorization").value_or(""), bearer ? "Bearer " + grant.accessToken : std::string());
    // The back-office row is the only PATCH, so the method stands in for "a key was given".
    // Another PATCH row would have to use the same key or get a column of its own.
    if (method == QLatin1String("PATCH")) {
        QCOMPARE(sent.header("idempotency-key").value_or(""), std::string("k-1"));
    } else {
        QVERIFY(!sent.header("idempotency-key"));
    }
}

// The four calls are settled one after another, so their places in the log are known. target is
// the path as sent, while path and segments are decoded, and comparing the two forms shows what
// was escaped.
void BackendClientTest::identifiersAndQueryValuesAreEscaped()
{
    BackendFixture f;
    f.signIn();
    settle(f.api->returnBill(QStringLiteral("BLR01/T1/10042")));
    settle(f.api->customerByPhone(QStringLiteral("+91 98450&12345")));
    BackOfficeRequest r;
    r.query = Json{{"q", "a+b=c#d"}};
    settle(f.api->backOffice("GET", QStringLiteral("/label-requests?draft"), r));
    settle(f.api->customerDetail(QStringLiteral("a b?c#d%e")));

    const auto log = f.backend.requests();
    QCOMPARE(int(log.size()), 4);
    // A bill number goes into the path as passed: its "/" is not escaped,
    // which many servers refuse.
    QVERIFY2(log[0].target == "/api/v1/terminal/returns/bills/BLR01/T1/10042", log[0].target.c_str());
    // terminal, returns, bills, BLR01, T1 and 10042 make six: the number's own slashes separate
    // segments and the API prefix is not counted.
    QCOMPARE(int(log[0].segments.size()), 6);
    // A "+" must not arrive as a space, nor "&" split the value.
    QCOMPARE(log[1].queryValue("phone").value_or(""), std::string("+91 98450&12345"));
    // A raw "&" would have split the value and left a second parameter, so the count is checked
    // next to the value.
    QCOMPARE(int(log[1].query.size()), 1);
    // "?" in a back-office path stays in the path.
    QCOMPARE(log[2].path, std::string("/terminal/label-requests?draft"));
    QCOMPARE(log[2].queryValue("q").value_or(""), std::string("a+b=c#d"));
    // What a path cannot hold is escaped, so the identifier stays whole.
    QVERIFY2(log[3].target == "/api/v1/terminal/customers/a%20b%3Fc%23d%25e", log[3].target.c_str());
    // Decoding gives back the very identifier that was passed, with its own "%" intact. Had "%"
    // gone out as it stands, "%e" would have been a broken escape.
    QCOMPARE(log[3].path, std::string("/terminal/customers/a b?c#d%e"));
}

void BackendClientTest::answerShapes()
{
    BackendFixture f;
    f.signIn();
    // The answer is used by the next matching request, so each forced answer is paired with one
    // call. Passing a std::string sends the text as it is, which makes broken JSON possible.
    const auto force = [&f](const char* method, const char* path, int status, const char* body) {
        f.backend.forceAnswer(method, path, status, std::string(body));
    };

    // An empty list means that nobody has this number: a normal answer without a value. In the
    // next case the list itself is missing, and that is a format error, so callers can tell "not
    // found" from "not understood".
    force("GET", "/terminal/customers", 200, R"({"customers":[]})");
    auto none = settle(f.api->customerByPhone(QStringLiteral("+919000000000")));
    QVERIFY(!none.value());

    force("GET", "/terminal/customers", 200, R"({"matches":[]})");
    QVERIFY(settle(f.api->customerByPhone(QStringLiteral("+919000000000"))).failure<RecordFormatException>());

    // The server answered, with something that is not an object: a format
    // error, never a lost connection.
    for (const char* body : {"[1,2]", "\"words\"", "7", "<html><body>Sign in to the Wi-Fi</body></html>"}) {
        force("GET", "/terminal/me", 200, body);
        auto notObject = settle(f.api->me());
        QVERIFY2(notObject.failure<RecordFormatException>(), body);
        QVERIFY(!isNetworkError(notObject.error()));
    }
    // dashboard hands back plain JSON rather than a record, yet it still insists on an object.
    force("GET", "/terminal/dashboard", 200, "[1]");
    QVERIFY(settle(f.api->dashboard()).failure<RecordFormatException>());

    // An empty body with status 200 is no record either. Operations that need no content, such as
    // closeDay below, do accept an empty answer.
    force("GET", "/terminal/me", 200, "");
    QVERIFY(settle(f.api->me()).failure<RecordFormatException>());

    force("GET", "/terminal/dashboard", 200, R"({"date":"2026-01-15"})");
    QCOMPARE(settle(f.api->dashboard()).value().value("date", ""), std::string("2026-01-15"));

    force("POST", "/terminal/day-close", 204, "");
    QVERIFY(!settle(f.api->closeDay(Json::object())).failed());
    // Unknown keys in a heartbeat answer do no harm, but the array that follows is refused: the
    // content is free, the outer object is not.
    force("POST", "/terminal/heartbeat", 200, R"({"whatever":[1]})");
    QVERIFY(!settle(f.api->heartbeat(Json::object())).failed());
    force("POST", "/terminal/heartbeat", 200, "[]");
    QVERIFY(settle(f.api->heartbeat(Json::object())).failure<RecordFormatException>());

    // backOffice is the lenient one. No content gives an empty value, any JSON is passed through,
    // and text that is not JSON comes back as a JSON string instead of a format error.
    force("GET", "/terminal/a", 204, "");
    QVERIFY(!settle(f.api->backOffice("GET", QStringLiteral("/a"))).value());
    force("GET", "/terminal/a", 200, "[1,2]");
    QVERIFY(*settle(f.api->backOffice("GET", QStringLiteral("/a"))).value() == Json::array({1, 2}));
    force("GET", "/terminal/a", 200, "plain words");
    QVERIFY(*settle(f.api->backOffice("GET", QStringLiteral("/a"))).value() == Json("plain words"));
}

void BackendClientTest::handOverKeepsOnlyReceivedTextIds()
{
    BackendFixture f;
    // Of the three results only "a" is kept: 7 is not text and "c" was rejected. Such entries are
    // skipped without failing the call. There is no sign-in here, so the call works without stored
    // tokens.
    f.backend.forceAnswer("POST", "/terminal/handover", 200,
        std::string(R"({"results":[{"event_id":"a","status":"received"},)"
                    R"({"event_id":7,"status":"received"},{"event_id":"c","status":"rejected"}]})"));
    auto received = settle(f.api->handOver(QStringLiteral("i"), QStringLiteral("r"), {}));
    QCOMPARE(received.value(), QSet<QString>{QStringLiteral("a")});

    // An entry that is not an object at all spoils the whole answer, unlike an entry with an
    // unusable id.
    f.backend.forceAnswer("POST", "/terminal/handover", 200, std::string(R"({"results":[1]})"));
    QVERIFY(settle(f.api->handOver(QStringLiteral("i"), QStringLiteral("r"), {})).failure<RecordFormatException>());
}

void BackendClientTest::errorAnswersReachTheCaller()
{
    BackendFixture f;
    f.signIn();
    f.backend.forceAnswer("POST", "/terminal/sales", 409, std::string(R"({"error":{"message":"Duplicate bill","code":"dup"}})"));
    auto upload = settle(f.api->uploadSales({sale("e1")}));
    const auto failure = upload.failure<RequestFailure>();
    QVERIFY(failure);
    QCOMPARE(failure->status(), 409);
    // The path in a failure is relative to the base address, so the /api/v1 prefix does not
    // appear.
    QCOMPARE(failure->request().path, QStringLiteral("/terminal/sales"));
    QCOMPARE(apiErrorMessage(*failure), QStringLiteral("Duplicate bill"));
    QCOMPARE(apiErrorCode(*failure), QStringLiteral("dup"));
    // A refusal with a status is not a network error. The two need telling apart, since here the
    // server has seen the bills.
    QVERIFY(!isNetworkError(*failure));

    // A 404 is no different from any other failing status.
    auto missing = settle(f.api->supplierDetail(QStringLiteral("nope")));
    // Nothing is forced here: the 404 is the fake backend's own answer to an unknown supplier.
    QCOMPARE(missing.failure<RequestFailure>()->status(), 404);
}

// The limit counts the client's clock, not the wall's.
void BackendClientTest::receiveTimeoutIsANetworkError_data()
{
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("delayMs");
    // The delay of 500 ms is longer than the 200 ms limit in real time. The answer still counts as
    // in time because the client's clock stands still.
    QTest::newRow("clock not moved: a slow answer arrives") << false << 500;
    // The answer would come only after the test's own wait, and succeed.
    QTest::newRow("clock moved past the limit: cut off") << true << pos::test::kWaitMs;
}

void BackendClientTest::receiveTimeoutIsANetworkError()
{
    QFETCH(bool, moved);
    QFETCH(int, delayMs);
    HttpBackendOptions options;
    options.receiveTimeout = std::chrono::milliseconds(200);
    BackendFixture f(options);
    f.signIn();
    f.backend.setDelay("GET", "/terminal/me", std::chrono::milliseconds(delayMs));

    PendingTask<TerminalInfo> me(f.api->me());
    // The limit starts on the network's thread once the request is out:
    // the clock moves on until the exchange ends.
    const auto movedOnUntilEnded = [&] {
        // Each poll moves the clock 250 ms, so a single step is enough to pass the 200 ms limit
        // once it has begun to count. In the other row the polls only wait.
        if (moved) {
            f.clock.advanceMs(250);
        }
        return me.finished();
    };
    POS_TRY_VERIFY(movedOnUntilEnded());
    if (!moved) {
        QVERIFY(!me.failed());
        return;
    }
    const auto failure = me.failure<RequestFailure>();
    QVERIFY(failure);
    QCOMPARE(failure->kind(), RequestFailure::Kind::ReceiveTimeout);
    QVERIFY(isNetworkError(*failure));
    // No answer arrived, so there is no server message to show, and the caller has to find its own
    // words.
    QVERIFY(!apiErrorMessage(*failure));
}

void BackendClientTest::refusedConnectionIsANetworkError()
{
    // A server is started only to be given a port, and is destroyed at the end of the inner block.
    // The port is then known and nothing listens on it, so connecting is refused at once instead
    // of timing out.
    int port = 0;
    {
        fakebackend::FakeBackend closed;
        port = closed.start();
    }
    HttpBackendOptions options;
    options.baseUrl = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port);
    BackendFixture f(options);
    auto me = settle(f.api->me());
    const auto failure = me.failure<RequestFailure>();
    QVERIFY(failure);
    QCOMPARE(failure->kind(), RequestFailure::Kind::ConnectionError);
    QVERIFY(isNetworkError(*failure));
}

void BackendClientTest::redirectToAnotherOriginIsNotFollowed()
{
    // The second backend listens on another port, and a different port already makes it a
    // different origin, even on the same machine.
    fakebackend::FakeBackend elsewhere;
    QVERIFY(elsewhere.start() > 0);
    BackendFixture f;
    f.signIn();
    f.backend.forceAnswer("GET", "/terminal/me", 302, std::string(), 1, {{"Location", elsewhere.baseUrl() + "/terminal/me"}});
    auto me = settle(f.api->me());
    const auto failure = me.failure<RequestFailure>();
    QVERIFY(failure);
    QCOMPARE(failure->status(), 302);
    // An empty log there shows that the redirect was not followed and that the bearer token did
    // not reach the other server. The caller gets the 302 as a failure.
    QVERIFY(elsewhere.requests().empty());
}

// An answer past the limit is cut off as it arrives, with or without a
// length, and refused with a clear error; a failing one keeps its status.
void BackendClientTest::oversizedAnswersAreRefused()
{
    // Builds valid JSON of exactly the size asked for. The opening text takes 31 bytes and the
    // closing quote and brace take 2, so a size of 65536 gets 65503 filler characters. The size
    // must be at least 33, because the subtraction is unsigned and would wrap around below that.
    // Version 3 marks these answers apart from the backend's own version 1.
    const auto padded = [](std::size_t size) {
        std::string text = R"({"items":[],"version":3,"pad":")";
        text.append(size - text.size() - 2, 'x');
        return text + "\"}";
    };
    {
        // The real limit: far above a page of 500 items, far below 25 MB.
        BackendFixture f;
        f.signIn();
        f.backend.forceAnswer("GET", "/terminal/catalog", 200, padded(17 * 1024 * 1024));
        auto huge = settle(f.api->catalog(std::nullopt, 0));
        const auto refused = huge.failure<RecordFormatException>();
        QVERIFY(refused);
        QVERIFY2(QString::fromUtf8(refused->what()).contains(QLatin1String("/terminal/catalog is larger than")), refused->what());
        QVERIFY(!isNetworkError(huge.error()));
        // The forced answer is used up, so this is the backend's own catalogue. It shows that a
        // cut-off answer leaves the client fit for the next call.
        QCOMPARE(settle(f.api->catalog(std::nullopt, 0)).value().version, qint64(1));
    }

    HttpBackendOptions options;
    options.maxAnswerBytes = 64 * 1024;
    BackendFixture f(options);
    f.signIn();
    // An answer of exactly 65536 bytes is still read, and with one byte more it is refused: the
    // limit itself is allowed.
    f.backend.forceAnswer("GET", "/terminal/catalog", 200, padded(64 * 1024));
    QCOMPARE(settle(f.api->catalog(std::nullopt, 0)).value().version, qint64(3));
    f.backend.forceAnswer("GET", "/terminal/catalog", 200, padded(64 * 1024 + 1));
    QVERIFY(settle(f.api->catalog(std::nullopt, 0)).failure<RecordFormatException>());

    // A failing answer past the limit: its status stays, its body goes.
    f.backend.forceAnswer("GET", "/terminal/me", 500, padded(100 * 1024));
    auto failed = settle(f.api->me());
    const auto failure = failed.failure<RequestFailure>();
    QVERIFY(failure);
    QCOMPARE(failure->status(), 500);
    // The body is dropped as a whole, not handed on in part, so a caller must be ready for a
    // failure with a status and no body.
    QVERIFY(!failure->response()->body);

    // The wholesale feed has no pages: it may take four times the limit.
    Json prices = Json::array();
    // Builds at least 128 KiB, twice the limit set above and well below the 256 KiB that four
    // times the limit allows. The same size would be refused for the catalogue. The list is
    // written out anew on each pass to measure it, which is tolerable only at this size.
    for (int i = 0; prices.dump().size() < 128 * 1024; ++i) {
        prices.push_back(
            {{"price_list_id", "pl1"}, {"variant_id", std::string("v").append(std::to_string(i))}, {"min_qty", 1}, {"price_minor", 100}});
    }
    f.backend.forceAnswer("GET", "/terminal/wholesale", 200, Json{{"enabled", true}, {"prices", prices}});
    QCOMPARE(settle(f.api->wholesaleFeed(std::nullopt)).value().prices.size(), qsizetype(prices.size()));

    // Sent without a length, in chunks: cut off all the same.
    f.backend.setStaticFile("/terminal/catalog", padded(200 * 1024), "application/json", true);
    HttpBackendOptions root = options;
    // Static files are served from the root and not below the API prefix, so a second client is
    // made whose base address is the root. Its path /terminal/catalog then meets the file.
    root.baseUrl = QString::fromStdString(f.backend.urlFor(""));
    // The client keeps to the fixture's clock, which must outlive it. f is declared before direct
    // and so is destroyed after it.
    root.clock = &f.clock;
    root.receiveTimeout = std::chrono::milliseconds(pos::test::kWaitMs);
    auto direct = HttpBackendApi::create({}, f.reporter, *f.store, root);
    QVERIFY(settle(direct->catalog(std::nullopt, 0)).failure<RecordFormatException>());
    // 60 KiB in chunks gets through the same client, so it was the size that was refused above and
    // not the missing length.
    f.backend.setStaticFile("/terminal/catalog", padded(60 * 1024), "application/json", true);
    QCOMPARE(settle(direct->catalog(std::nullopt, 0)).value().version, qint64(3));
}

// An answer of megabytes is taken a piece at a time as the loop turns:
// every byte arrives once and in order, with a length and without one.
void BackendClientTest::largeAnswersArriveWholeAndInOrder()
{
    Json prices = Json::array();
    // Past a megabyte: many pieces of the reply, several times its read-ahead.
    for (int i = 0; prices.size() < 15000; ++i) {
        // The variant and the price both carry the index, so entry 997 must read v997 and 1097. A
        // lost, repeated or swapped piece would break the JSON or show up in these values.
        prices.push_back(
            {{"price_list_id", "pl1"}, {"variant_id", std::string("v").append(std::to_string(i))}, {"min_qty", 1}, {"price_minor", 100 + i}});
    }
    const Json feed{{"enabled", true}, {"prices", prices}};
    // Makes sure that the feed really is past a megabyte. Were the entries made shorter, the test
    // would fail here instead of quietly testing less.
    QVERIFY(feed.dump().size() > 1024 * 1024);
    // Looks at 16 entries, from 0 to 14955 in steps of 997, and at the last one. A failing
    // QCOMPARE returns only from this lambda: the test is marked as failed but goes on to the next
    // check.
    const auto check = [&prices](const WholesaleFeed& got) {
        QCOMPARE(got.prices.size(), qsizetype(prices.size()));
        for (qsizetype i = 0; i < got.prices.size(); i += 997) {
            QCOMPARE(got.prices[i].variantId, QStringLiteral("v%1").arg(i));
            QCOMPARE(got.prices[i].priceMinor, qint64(100 + i));
        }
        QCOMPARE(got.prices.last().variantId, QStringLiteral("v%1").arg(prices.size() - 1));
    };

    BackendFixture f;
    f.signIn();
    f.backend.forceAnswer("GET", "/terminal/wholesale", 200, feed);
    // First round: the feed is sent as a forced answer. The second round serves the same bytes in
    // chunks, through a client whose base address is the server's root.
    check(settle(f.api->wholesaleFeed(std::nullopt)).value());

    f.backend.setStaticFile("/terminal/wholesale", feed.dump(), "application/json", true);
    HttpBackendOptions root;
    root.baseUrl = QString::fromStdString(f.backend.urlFor(""));
    root.clock = &f.clock;
    root.receiveTimeout = std::chrono::milliseconds(pos::test::kWaitMs);
    auto direct = HttpBackendApi::create({}, f.reporter, *f.store, root);
    check(settle(direct->wholesaleFeed(std::nullopt)).value());
}

void BackendClientTest::baseAddressRules_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("accepted");
    // The closing slash is removed, so a path beginning with "/" can be appended without doubling
    // it.
    QTest::newRow("https") << "https://api.example.in/api/v1/"
                           << "https://api.example.in/api/v1";
    QTest::newRow("loopback v4") << "http://127.0.0.1:8080/api/v1"
                                 << "http://127.0.0.1:8080/api/v1";
    QTest::newRow("localhost") << "http://localhost:8080/api/v1"
                               << "http://localhost:8080/api/v1";
    QTest::newRow("loopback v6") << "http://[::1]:8080/api/v1"
                                 << "http://[::1]:8080/api/v1";
    // Plain http is accepted for the loopback rows only. An empty second column means that the
    // address is refused.
    QTest::newRow("plain http elsewhere") << "http://api.example.in/api/v1"
                                          << "";
    QTest::newRow("lookalike host") << "http://127.0.0.1.example.in/api/v1"
                                    << "";
    QTest::newRow("other scheme") << "ftp://api.example.in/api/v1"
                                  << "";
    QTest::newRow("not an address") << "api/v1"
                                    << "";
}

void BackendClientTest::baseAddressRules()
{
    QFETCH(QString, address);
    QFETCH(QString, accepted);
    // Stays empty when the address is refused, which matches the empty value in the table. Only
    // invalid_argument is caught, so a refusal of another type would not count.
    QString result;
    try {
        result = checkedBaseAddress(address);
    } catch (const std::invalid_argument&) {
    }
    QCOMPARE(result, accepted);
}

void BackendClientTest::deeplyNestedAnswers_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome");

    // The object itself is the first level: nested(3) gives {"x":[[]]}, an object around two
    // lists. The depth must be at least 1.
    const auto nested = [](int depth) {
        // An object whose "x" holds depth - 1 nested lists.
        return "{\"x\":" + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']') + '}';
    };
    const Call dashboard = [](BackendApi& a) -> QCoro::Task<void> { co_await a.dashboard(); };
    const Call me = [](BackendApi& a) -> QCoro::Task<void> { co_await a.me(); };
    const Call backOffice = [](BackendApi& a) -> QCoro::Task<void> { co_await a.backOffice("GET", QStringLiteral("/a")); };

    QTest::newRow("at the limit") << dashboard << "/terminal/dashboard" << 200 << nested(kMaxJsonDepth) << "read";
    QTest::newRow("one past the limit") << dashboard << "/terminal/dashboard" << 200 << nested(kMaxJsonDepth + 1) << "refused";
    // A thousand brackets inside a string are only text. The escaped quote after them must not end
    // the string, or the "{" that follows would be taken for structure.
    QTest::newRow("brackets in text do not count")
        << dashboard << "/terminal/dashboard" << 200 << QByteArray("{\"x\":\"" + QByteArray(1000, '[') + "\\\"{\"}") << "read";
    QTest::newRow("record, 100000 levels") << me << "/terminal/me" << 200 << nested(100000) << "refused";
    // These brackets are never closed, so this is not even valid JSON. backOffice would normally
    // return such text as a string, but the depth is refused before that can happen.
    QTest::newRow("back office, 100000 levels") << backOffice << "/terminal/a" << 200 << QByteArray(100000, '[') << "refused";
    // A failing answer keeps its status; its body is not read.
    QTest::newRow("error answer, 100000 levels") << me << "/terminal/me" << 500 << nested(100000) << "status";
}

void BackendClientTest::deeplyNestedAnswers()
{
    QFETCH(Call, call);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);

    BackendFixture f;
    f.signIn();
    f.backend.forceAnswer("GET", path.toStdString(), status, body.toStdString());
    auto result = settle(call(*f.api));
    if (outcome == QLatin1String("read")) {
        QVERIFY(!result.failed());
    } else if (outcome == QLatin1String("refused")) {
        QVERIFY(result.failure<RecordFormatException>());
    } else {
        // A failing status is reported as such however bad its body is. The body is left out, so
        // there is no message to read from it.
        const auto failure = result.failure<RequestFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->status(), status);
        QVERIFY(!failure->response()->body);
        QVERIFY(!apiErrorMessage(*failure));
    }
}

void BackendClientTest::dotSegmentsNeverLeaveTheirEndpoint_data()
{
    QTest::addColumn<Call>("call");
    // The path the backend sees; empty when nothing may be sent.
    QTest::addColumn<QString>("reached");

    // The lambda keeps only the pointer, and the call runs later in the other slot. That works for
    // string literals, which live as long as the program; a temporary buffer would be gone by
    // then.
    const auto byId = [](const char* id) -> Call {
        return [id](BackendApi& a) -> QCoro::Task<void> { co_await a.customerDetail(QString::fromUtf8(id)); };
    };
    const auto office = [](const char* path) -> Call {
        return [path](BackendApi& a) -> QCoro::Task<void> { co_await a.backOffice("GET", QString::fromUtf8(path)); };
    };
    QTest::newRow("id ..") << byId("..") << "";
    QTest::newRow("id .") << byId(".") << "";
    QTest::newRow("bill reference ..") << Call([](BackendApi& a) -> QCoro::Task<void> {
        co_await a.returnBill(QStringLiteral(".."));
    }) << "";
    // Dots matter only when a whole segment is "." or "..". Names that merely contain them, and
    // even "...", are sent unchanged.
    QTest::newRow("id with dots") << byId("a..b") << "/terminal/customers/a..b";
    QTest::newRow("id of three dots") << byId("...") << "/terminal/customers/...";
    QTest::newRow("id with a slash") << byId("INV/7") << "/terminal/customers/INV/7";
    // Since slashes in an identifier separate segments, every part has to be looked at and not
    // just the identifier as a whole.
    QTest::newRow("id climbing behind a slash") << byId("../admin") << "";
    QTest::newRow("bill reference climbing inside")
        << Call([](BackendApi& a) -> QCoro::Task<void> { co_await a.returnBill(QStringLiteral("BLR01/../../admin")); }) << "";
    QTest::newRow("id ending in a dot segment") << byId("INV/.") << "";
    // The "%" itself is escaped: the server reads text, not a climb.
    QTest::newRow("id holding escapes") << byId("%2E%2E") << "/terminal/customers/%2E%2E";
    // A backslash is treated as a separator here as well, so this counts as climbing just like
    // "../admin".
    QTest::newRow("id climbing behind a backslash") << byId("..\\admin") << "";

    QTest::newRow("back office climbing out") << office("/../../admin") << "";
    QTest::newRow("back office climbing to the root") << office("/customers/..") << "";
    // A back-office path is judged by what its escapes stand for, so "%2e%2E" counts as "..". In
    // an identifier the "%" is escaped first, and the same text goes through above.
    QTest::newRow("back office escaped dots") << office("/%2e%2E/admin") << "";
    QTest::newRow("back office escaped slash") << office("/a%2F..%2F..%2Fadmin") << "";
    QTest::newRow("back office single dot") << office("/./customers") << "";
    QTest::newRow("back office backslash") << office("/a\\..\\..\\admin") << "";
    QTest::newRow("back office escaped backslash") << office("/a%5Cb") << "";
    // Put straight after /terminal this would read /terminal-admin/x, a different endpoint, so the
    // leading slash is required.
    QTest::newRow("back office without leading slash") << office("-admin/x") << "";
    QTest::newRow("back office empty") << office("") << "";
    // "..x" is an ordinary name that happens to begin with two dots, and "v1.2" is one too.
    // Refusing every ".." in the text would break such paths.
    QTest::newRow("back office dotted name") << office("/files/v1.2/..x") << "/terminal/files/v1.2/..x";
}

void BackendClientTest::dotSegmentsNeverLeaveTheirEndpoint()
{
    QFETCH(Call, call);
    QFETCH(QString, reached);

    BackendFixture f;
    f.signIn();
    auto result = settle(call(*f.api));
    const auto log = f.backend.requests();
    if (reached.isEmpty()) {
        // Refused before anything, the bearer token least of all, went out.
        const auto failure = result.failure<RequestFailure>();
        QVERIFY(failure);
        // A refusal by the client itself has the kind Other and no status, so it can be told apart
        // from a lost connection and from a server's refusal.
        QCOMPARE(failure->kind(), RequestFailure::Kind::Other);
        QVERIFY(!failure->status());
        QVERIFY(log.empty());
    } else {
        QCOMPARE(int(log.size()), 1);
        QCOMPARE(QString::fromStdString(log.front().path), reached);
    }
}

void BackendClientTest::emptyBodiesHaveALength_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("withBody");
    QTest::addColumn<QString>("length");
    // POST, PATCH and PUT normally carry a body, so an empty one is announced with a length of 0.
    // For GET and DELETE the expected value is empty, meaning that the header is missing.
    QTest::newRow("POST, no body") << QByteArray("POST") << false << "0";
    QTest::newRow("PATCH, no body") << QByteArray("PATCH") << false << "0";
    QTest::newRow("PUT, no body") << QByteArray("PUT") << false << "0";
    QTest::newRow("POST with body") << QByteArray("POST") << true << "11";
    QTest::newRow("GET") << QByteArray("GET") << false << "";
    QTest::newRow("DELETE") << QByteArray("DELETE") << false << "";
}

void BackendClientTest::emptyBodiesHaveALength()
{
    QFETCH(QByteArray, method);
    QFETCH(bool, withBody);
    QFETCH(QString, length);

    BackendFixture f;
    f.signIn();
    BackOfficeRequest r;
    if (withBody) {
        // Written without spaces this is {"a":"bcd"}, 11 bytes, which is the length that the table
        // expects.
        r.body = Json{{"a", "bcd"}};
    }
    settle(f.api->backOffice(method, QStringLiteral("/labels"), r));
    const auto log = f.backend.requests();
    QCOMPARE(int(log.size()), 1);
    QCOMPARE(QString::fromStdString(log.front().method), QString::fromLatin1(method));
    QCOMPARE(QString::fromStdString(log.front().header("content-length").value_or("")), length);
}

void BackendClientTest::environmentMayOnlyChooseLoopback_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("used");
    QTest::newRow("127.0.0.1") << "http://127.0.0.1:8080/api/v1" << true;
    // The whole 127/8 range is loopback, not only 127.0.0.1.
    QTest::newRow("elsewhere in 127/8") << "http://127.20.30.40:8080/api/v1" << true;
    // Upper and lower case in the host do not matter for the check, and the address is then used
    // as written, capitals included.
    QTest::newRow("localhost") << "http://LocalHost:8080/api/v1" << true;
    QTest::newRow("[::1]") << "http://[::1]:8080/api/v1" << true;
    // Stricter than the rules for base addresses in general, which accept https on any host. The
    // environment may not send the client to another machine, however well encrypted.
    QTest::newRow("https elsewhere") << "https://api.example.in/api/v1" << false;
    QTest::newRow("private network") << "http://10.0.0.5/api/v1" << false;
    QTest::newRow("lookalike host") << "https://127.0.0.1.example.in/api/v1" << false;
    // What stands before the "@" is a user name. The host is example.in, so looking for
    // "localhost" in the text would be fooled.
    QTest::newRow("localhost as user name") << "https://localhost@example.in/api/v1" << false;
    QTest::newRow("not an address") << "127.0.0.1:8080/api/v1" << false;
}

void BackendClientTest::environmentMayOnlyChooseLoopback()
{
    QFETCH(QString, value);
    QFETCH(bool, used);
    const QByteArray before = qgetenv("VANTREL_API_BASE");
    // qgetenv gives an empty value both for an unset variable and for one set to nothing. This
    // flag keeps the two apart, so the old state can be put back exactly.
    const bool had = qEnvironmentVariableIsSet("VANTREL_API_BASE");
    // With the variable gone, the next call gives the built-in address, which is what a refused
    // value must fall back to.
    qunsetenv("VANTREL_API_BASE");
    const QString built = backendBaseAddress();
    qputenv("VANTREL_API_BASE", value.toUtf8());
    const QString chosen = backendBaseAddress();
    // The environment belongs to the whole process. It is restored before the comparison because a
    // failing QCOMPARE leaves the function at once and would let the test value leak into later
    // rows.
    if (had) {
        qputenv("VANTREL_API_BASE", before);
    } else {
        qunsetenv("VANTREL_API_BASE");
    }
    QCOMPARE(chosen, used ? value : built);
}

// The moc output has to follow the class, since it defines the Q_OBJECT members and the table of
// slots that QTest searches for tests.
POS_TEST_GUILESS_MAIN(BackendClientTest)
#include "backend_client_test.moc"
