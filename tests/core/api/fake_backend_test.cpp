/*
 * Runs the fake backend over local HTTP and checks that it answers a till by the rules the till
 * depends on: pairing, token rotation, paging, booking of sales, handover and blocking. Most tests
 * go through the real API client, so they cover its parsing and its session signals too; two talk
 * plain HTTP where the client would get in the way. State is set directly on the backend, the call
 * is made and settled, and the outcome is read from the answer or from a snapshot. Each test
 * builds its own backend, so they can run in any order.
 */
#include "core/api/api_errors.h"
#include "core/api/request_failure.h"
#include "support/backend_fixture.h"
#include "support/pending_task.h"
#include "support/test_main.h"

#include <QElapsedTimer>
#include <QPasswordDigestor>
#include <QTest>
#include <httplib.h>

#include <set>
#include <thread>

using namespace pos;
using fakebackend::FakeBackend;
using pos::test::BackendFixture;
using pos::test::PendingTask;
using pos::test::settle;

namespace {

// Builds a bill that adds up: line total, subtotal, total and the single payment are all qty times
// unitPrice, with no tax or discount. For 2 at 25000 that is 50000 in each place. Tests that need
// a faulty bill remove a field afterwards.
Json bill(const std::string& eventId, const std::string& invoice, const char* variant, long long qty, long long unitPrice,
    const char* method = "cash")
{
    Json item = {{"variant_id", variant}, {"sku", "SKU"}, {"quantity", qty}, {"unit_price_minor", unitPrice},
        {"discount_minor", 0}, {"tax_rate_bps", 0}, {"tax_minor", 0}, {"line_total_minor", qty * unitPrice}};
    Json payment = {{"method", method}, {"amount_minor", qty * unitPrice}, {"reference", nullptr}};
    Json sale = Json::object();
    sale["event_id"] = eventId;
    sale["invoice_number"] = invoice;
    sale["created_at"] = "2026-01-15T04:30:00.000Z";
    sale["cashier_id"] = "usr_1";
    sale["customer"] = nullptr;
    sale["items"] = Json::array({item});
    sale["totals"]
        = {{"subtotal_minor", qty * unitPrice}, {"discount_minor", 0}, {"tax_minor", 0}, {"total_minor", qty * unitPrice}};
    sale["payments"] = Json::array({payment});
    return sale;
}

long long available(const FakeBackend& backend, const std::string& variant)
{
    // An unknown variant throws from at(), while a stock entry without the field gives -1, which
    // can't be mistaken for an empty shelf.
    return backend.snapshot().stock.at(variant).value("available", -1LL);
}

std::vector<Json> catalogOf(int count)
{
    std::vector<Json> items;
    for (int i = 0; i < count; ++i) {
        // Ids run from v0 to v(count - 1), in order, so a test can tell from an id where a page
        // begins.
        items.push_back({{"id", std::string("v").append(std::to_string(i))}, {"product_id", "p"}, {"name", "Item"}, {"price_minor", 100}});
    }
    return items;
}

} // namespace

class FakeBackendTest : public QObject {
    Q_OBJECT

private slots:
    void pairingWithTheDemoCode();
    void pairingRefusals();
    void refreshRotatesTheTokens();
    void catalogPagesAndVersions();
    void stockPagesAndChanges();
    void salesAreAnsweredPerEvent();
    void revokedTerminalHandsOver();
    void blockedBranch();
    void lookupsOfTheTill();
    void newSalesOrdersAreKeyed();
    void controls();
    void concurrentUploadsBookEachSaleOnce();
};

void FakeBackendTest::pairingWithTheDemoCode()
{
    BackendFixture f;
    f.backend.seedDemo();
    // The code is typed in lower case on purpose: pairing must not depend on the case the user
    // enters.
    auto paired = settle(
        f.api->pair(QStringLiteral("demo-1234"), QStringLiteral("inst-9"), QStringLiteral("windows"), f.reporter.report));
    const PairResult& result = paired.value();
    QCOMPARE(result.terminal.terminalId, QString::fromLatin1(FakeBackend::kTerminalId));
    QCOMPARE(result.terminal.branchCode, QStringLiteral("BLR01"));
    QCOMPARE(result.terminal.branch.city, QStringLiteral("Bengaluru"));
    QVERIFY(result.terminal.wholesale);
    // Expiry is measured against the fixture's clock, so an exact 3600 seconds can be expected.
    QCOMPARE(f.clock.now().secsTo(result.tokens.expiresAt), 3600);
    QCOMPARE(f.backend.snapshot().terminal(FakeBackend::kTerminalId)->deviceReport.value("locale", ""), std::string("en-IN"));

    // The client takes its tokens from the secret store, so they have to be there before the
    // cashier list is asked for.
    f.secrets->entries.insert(SecureStore::kAccessToken, result.tokens.accessToken);
    f.secrets->entries.insert(SecureStore::kRefreshToken, result.tokens.refreshToken);
    auto cashiers = settle(f.api->cashiers());
    const QList<ServerCashier>& list = cashiers.value().cashiers;
    QCOMPARE(list.size(), 3);
    const ServerCashier& asha = list.first();
    QCOMPARE(asha.name, QStringLiteral("Asha Rao"));
    QVERIFY(asha.permissions.contains(QStringLiteral("orders:discount")));
    // The verifier is what the till checks a PIN against.
    QCOMPARE(asha.pin.scheme, QStringLiteral("pbkdf2_sha256"));
    // The salt is sent as hex and must be decoded to bytes first, while the PIN goes in as plain
    // digits. The 32 derived bytes become 64 lower-case hex digits, which the stored hash has to
    // match exactly.
    const QByteArray derived = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, "123456", QByteArray::fromHex(asha.pin.salt.toLatin1()), int(asha.pin.iterations), 32);
    QCOMPARE(derived.toHex(), asha.pin.hash.toLatin1());
}

void FakeBackendTest::pairingRefusals()
{
    BackendFixture f;
    f.backend.addPairingCode("ONCE-1", FakeBackend::kTerminalId);
    const auto pairWith = [&f](const char* code) {
        return settle(f.api->pair(QString::fromLatin1(code), QStringLiteral("inst"), QStringLiteral("windows"), Json::object()));
    };
    QVERIFY(!pairWith("ONCE-1").failed());
    // A code works once; wrong codes count towards a lock-out.
    QCOMPARE(pairWith("ONCE-1").failure<RequestFailure>()->status(), 401);
    // The reused code above was the first failure, so these four make five answers of 401. The
    // sixth bad attempt is the one that gets 429.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(pairWith("WRONG").failure<RequestFailure>()->status(), 401);
    }
    const auto locked = pairWith("WRONG").failure<RequestFailure>();
    QCOMPARE(locked->status(), 429);
    // A refused pairing is not a lost session, so neither signal may fire.
    QCOMPARE(f.revoked + f.sessionExpired, 0);

    BackendFixture g;
    g.backend.addPairingCode("R-1", FakeBackend::kTerminalId);
    // The code itself is valid here; the revoked terminal behind it is the reason for the refusal.
    // That gives 409, which the till can tell from the 401 of a wrong code.
    g.backend.update([](fakebackend::BackendState& s) { s.terminal(FakeBackend::kTerminalId)->revoked = true; });
    auto refused = settle(g.api->pair(QStringLiteral("R-1"), QStringLiteral("inst"), QStringLiteral("windows"), Json::object()));
    QCOMPARE(refused.failure<RequestFailure>()->status(), 409);
    QVERIFY(apiErrorMessage(*refused.failure<RequestFailure>()));
}

void FakeBackendTest::refreshRotatesTheTokens()
{
    // Uses a bare backend and a plain HTTP client, so the status and body of each refresh can be
    // seen directly, with no client reacting to a 401.
    FakeBackend backend;
    QVERIFY(backend.start() > 0);
    const auto grant = backend.issueTokens(FakeBackend::kTerminalId, "inst");
    httplib::Client http("127.0.0.1", backend.port());
    const auto refresh = [&http](const std::string& token, const char* install) {
        return http.Post(
            "/api/v1/terminal/refresh", Json{{"refresh_token", token}, {"install_id", install}}.dump(), "application/json");
    };
    // The wrong install id comes first to show that a refused attempt does not use up the token:
    // the next call succeeds with the same one.
    auto wrongInstall = refresh(grant.refreshToken, "other");
    QCOMPARE(wrongInstall->status, 401);
    auto rotated = refresh(grant.refreshToken, "inst");
    QCOMPARE(rotated->status, 200);
    const Json fresh = Json::parse(rotated->body);
    QVERIFY(fresh["refresh_token"] != grant.refreshToken);
    QVERIFY(backend.isAccessTokenValid(fresh["access_token"]));
    // Rotation retires the old refresh token, so presenting it a second time is refused even with
    // the right install id.
    QCOMPARE(refresh(grant.refreshToken, "inst")->status, 401);

    backend.update([](fakebackend::BackendState& s) { s.terminal(FakeBackend::kTerminalId)->revoked = true; });
    // Sends the newest token, so revocation is the only reason left for the 401. The error code is
    // what sets it apart from a stale token.
    auto revoked = refresh(fresh["refresh_token"], "inst");
    QCOMPARE(revoked->status, 401);
    QVERIFY(Json::parse(revoked->body)["error"]["code"] == "terminal_revoked");
}

void FakeBackendTest::catalogPagesAndVersions()
{
    BackendFixture f;
    f.signIn();
    f.backend.setCatalog(catalogOf(1200));
    const CatalogPage first = settle(f.api->catalog(std::nullopt, 0)).value();
    // A page holds 500 items at most, so 1200 items leave 200 for the page at offset 1000. The
    // total counts the whole catalog, not the page.
    QCOMPARE(first.items.size(), 500);
    QCOMPARE(first.total, 1200);
    QCOMPARE(first.items.first().id, QStringLiteral("v0"));
    const CatalogPage last = settle(f.api->catalog(std::nullopt, 1000)).value();
    QCOMPARE(last.items.size(), 200);
    QCOMPARE(last.offset, 1000);
    QCOMPARE(last.version, first.version);

    // Naming the version already held gives an unchanged answer without items. Replacing the
    // catalog raises the version by one, and the same request then brings a full answer.
    const CatalogPage same = settle(f.api->catalog(first.version, 0)).value();
    QVERIFY(same.unchanged);
    QVERIFY(same.items.isEmpty());
    f.backend.setCatalog(catalogOf(2));
    const CatalogPage changed = settle(f.api->catalog(first.version, 0)).value();
    QVERIFY(!changed.unchanged);
    QCOMPARE(changed.version, first.version + 1);
}

void FakeBackendTest::stockPagesAndChanges()
{
    BackendFixture f;
    f.signIn();
    f.backend.setCatalog(catalogOf(1));
    for (int i = 0; i < 1200; ++i) {
        f.backend.setStock(std::string("v").append(std::to_string(i)), 10);
    }
    std::optional<QString> cursor;
    int pages = 0;
    qsizetype levels = 0;
    QDateTime since;
    do {
        const StockPage page = settle(f.api->stock(cursor, std::nullopt)).value();
        // Keeps the first page's value and checks that later pages repeat it. If it moved on
        // during the pull, a level changed between two pages could be missed by the next change
        // pull.
        since = pages == 0 ? page.nextSince : since;
        QCOMPARE(page.nextSince, since);
        cursor = page.nextCursor;
        levels += page.items.size();
        ++pages;
    } while (cursor && pages < 10);
    QCOMPARE(pages, 3);
    QCOMPARE(levels, 1200);

    // A sale changes one level; the change pull lists just that one.
    const std::vector<Json> sales{bill("e-stock", "BLR01-T1/00001", "v0", 4, 100)};
    QVERIFY(settle(f.api->uploadSales(sales)).value().first().accepted);
    const StockPage changes = settle(f.api->stock(std::nullopt, since)).value();
    QCOMPARE(changes.items.size(), 1);
    QCOMPARE(changes.items.first().variantId, QStringLiteral("v0"));
    // The level was set to 10 and the bill takes 4, which leaves 6.
    QCOMPARE(changes.items.first().available, 6);
}

void FakeBackendTest::salesAreAnsweredPerEvent()
{
    BackendFixture f;
    f.backend.seedDemo();
    f.signIn();
    const long long before = available(f.backend, "var_atta_5kg");
    Json incomplete = bill("e-2", "BLR01-T1/00008", "var_atta_5kg", 1, 26500);
    // Without items the bill is refused, but it keeps its event id, so the refusal can be matched
    // to it. The next bill loses the id itself, and its result has none to give back.
    incomplete.erase("items");
    Json noId = bill("", "BLR01-T1/00009", "var_atta_5kg", 1, 26500);
    noId.erase("event_id");
    // Makes the backend leave e-3 out of its answer, so four bills go up and three results come
    // back.
    f.backend.setSaleVerdict("e-3", {fakebackend::SaleVerdict::Kind::Omit, {}, Json::array()});

    const std::vector<Json> sales{bill("e-1", "BLR01-T1/00007", "var_atta_5kg", 2, 25000), incomplete, noId,
        bill("e-3", "BLR01-T1/00010", "var_atta_5kg", 1, 26500)};
    const QList<SaleUploadResult> results = settle(f.api->uploadSales(sales)).value();
    QCOMPARE(results.size(), 3);
    QCOMPARE(results[0].eventId, QStringLiteral("e-1"));
    QVERIFY(results[0].accepted);
    const QString orderNumber = *results[0].orderNumber;
    QCOMPARE(results[0].flags.size(), 1);
    // This bill charges 25000 where the others charge 26500. A differing price only flags the
    // sale; it is still accepted, since the goods have left the shop.
    QCOMPARE(results[0].flags.first().code, QStringLiteral("price_differs"));
    QVERIFY(!results[1].accepted);
    QVERIFY(results[1].message);
    QVERIFY(!results[2].eventId);

    // Sent again (say, after a failed pull): the same answer, booked once.
    const std::vector<Json> again{sales.front()};
    const SaleUploadResult repeat = settle(f.api->uploadSales(again)).value().first();
    QVERIFY(repeat.accepted);
    QCOMPARE(repeat.orderNumber, orderNumber);
    // Only the 2 units of e-1 are gone: the repeat booked nothing, and the refused and omitted
    // bills left the stock alone.
    QCOMPARE(available(f.backend, "var_atta_5kg"), before - 2);
    // The sequence is the 7 of BLR01-T1/00007. The higher numbers belong to bills that were not
    // booked, so they don't move it.
    QCOMPARE(settle(f.api->me()).value().lastInvoiceSeq, 7);
}

void FakeBackendTest::revokedTerminalHandsOver()
{
    BackendFixture f;
    f.backend.seedDemo();
    // The grant is kept because its refresh token and the install id are what identify the till at
    // handover, once its access token is refused.
    const auto grant = f.signIn(QStringLiteral("inst-h"));
    f.backend.update([](fakebackend::BackendState& s) { s.terminal(FakeBackend::kTerminalId)->revoked = true; });
    QCOMPARE(settle(f.api->me()).failure<RequestFailure>()->status(), 401);
    QCOMPARE(f.revoked, 1);

    const QString refresh = QString::fromStdString(grant.refreshToken);
    std::vector<Json> sales{bill("h-1", "BLR01-T1/00011", "var_salt_1kg", 1, 2800), Json{{"event_id", "h-2"}}};
    const QSet<QString> received = settle(f.api->handOver(QStringLiteral("inst-h"), refresh, sales)).value();
    // The result lists only what the backend took. The second bill has an id and nothing else, so
    // it is missing from the set while the call as a whole succeeds.
    QCOMPARE(received, QSet<QString>{QStringLiteral("h-1")});
    QCOMPARE(settle(f.api->handOver(QStringLiteral("other"), refresh, sales)).failure<RequestFailure>()->status(), 401);

    // Closing the handover gives 403 with its own code, unlike the 401 for a wrong install id just
    // above.
    f.backend.update([](fakebackend::BackendState& s) { s.terminal(FakeBackend::kTerminalId)->handoverClosed = true; });
    const auto closed = settle(f.api->handOver(QStringLiteral("inst-h"), refresh, sales)).failure<RequestFailure>();
    QCOMPARE(closed->status(), 403);
    QCOMPARE(apiErrorCode(*closed), QStringLiteral("handover_closed"));
    QCOMPARE(f.revoked, 1); // the handover goes without the bearer token
}

void FakeBackendTest::blockedBranch()
{
    BackendFixture f;
    f.signIn();
    f.backend.update([](fakebackend::BackendState& s) { s.branchActive = false; });
    QCOMPARE(settle(f.api->me()).failure<RequestFailure>()->status(), 403);
    QCOMPARE(f.blocked, QStringList{QStringLiteral("branch_inactive")});
    // The branch is switched back on in the same step, so the inactive tenant is the only possible
    // cause of the next refusal.
    f.backend.update([](fakebackend::BackendState& s) {
        s.branchActive = true;
        s.tenantActive = false;
    });
    QVERIFY(settle(f.api->cashiers()).failed());
    QCOMPARE(f.blocked.last(), QStringLiteral("tenant_inactive"));
}

void FakeBackendTest::lookupsOfTheTill()
{
    BackendFixture f;
    f.backend.seedDemo();
    f.signIn();
    const auto priya = settle(f.api->customerByPhone(QStringLiteral("+919845012345"))).value();
    QVERIFY(priya);
    QCOMPARE(priya->name, QStringLiteral("Priya Sharma"));
    QCOMPARE(priya->storeCreditMinor, 15000);
    // An unknown number is a successful call with an empty result, not a failure.
    QVERIFY(!settle(f.api->customerByPhone(QStringLiteral("+919000000001"))).value());

    Json onAccount = bill("acc-1", "BLR01-T1/00020", "var_oil_1l", 10, 14500, "on_account");
    onAccount["customer_account_id"] = "acc_lakshmi";
    // Ten at 14500 put 145000 on the account. The same amount shows up as outstanding and comes
    // off the 5000000 limit.
    QVERIFY(settle(f.api->uploadSales({onAccount})).value().first().accepted);
    const AccountCredit credit = settle(f.api->accountCredit(QStringLiteral("acc_lakshmi"))).value();
    QCOMPARE(credit.outstandingMinor, 145000);
    QCOMPARE(credit.availableMinor, 5000000 - 145000);
    QVERIFY(!credit.blockedReason);

    const Json list = settle(f.api->customers(QStringLiteral("sharma"), std::nullopt)).value();
    QCOMPARE(list["customers"].size(), 1u);
    QVERIFY(list["counts"]["all"] == 1);
    QVERIFY(!settle(f.api->heartbeat(Json{{"unsent_bills", 3}})).failed());
    QVERIFY(f.backend.snapshot().heartbeats.back()["unsent_bills"] == 3);
}

// A repeated key replays the first answer; the same key on another order
// is refused, as a real server would.
void FakeBackendTest::newSalesOrdersAreKeyed()
{
    BackendFixture f;
    f.backend.seedDemo();
    f.signIn();
    // Takes the body by value, so the same order can be sent twice, and uses one fixed key so that
    // only the body differs between calls.
    const auto send = [&f](Json body) {
        BackOfficeRequest request;
        request.body = std::move(body);
        request.idempotencyKey = QStringLiteral("key-1");
        return settle(f.api->backOffice("POST", QStringLiteral("/sales-orders"), std::move(request)));
    };
    const Json order = Json::parse(R"({"kind":"quotation","customer_account_id":"acc_lakshmi",
        "lines":[{"variant_id":"var_atta_5kg","quantity":10}],"cashier_id":"usr_1"})");
    auto first = send(order);
    const Json created = *first.value();
    QCOMPARE(created["status"].get<std::string>(), std::string("QUOTATION"));
    QCOMPARE(created["items"][0]["unit_price_minor"].get<long long>(), 24500LL); // the account's price for 10
    auto again = send(order);
    QVERIFY(*again.value() == created);
    Json other = order;
    other["kind"] = "order";
    auto switched = send(other);
    QVERIFY(switched.failed());
    QCOMPARE(switched.failure<RequestFailure>()->status(), std::optional<int>(422));
    // Of the three requests only the first added an order. The replay and the refused one must
    // leave the count as it is.
    QCOMPARE(f.backend.snapshot().salesOrders.size(), std::size_t(4));

    const std::string id = created["id"];
    auto confirmed = settle(f.api->backOffice("POST", QString::fromStdString("/sales-orders/" + id + "/confirm"),
        BackOfficeRequest{.query = std::nullopt, .body = Json{{"cashier_id", "usr_1"}}, .idempotencyKey = std::nullopt}));
    QVERIFY(*confirmed.value() == Json::object());
    // The created order was appended last, so back() is the one just confirmed.
    QCOMPARE(f.backend.snapshot().salesOrders.back()["status"].get<std::string>(), std::string("CONFIRMED"));
    // The call that was fine for confirming is refused here because of the order's state, and the
    // client passes the 422 on.
    auto refused = settle(f.api->backOffice("POST", QString::fromStdString("/sales-orders/" + id + "/close-short"),
        BackOfficeRequest{.query = std::nullopt, .body = Json{{"cashier_id", "usr_1"}}, .idempotencyKey = std::nullopt}));
    QCOMPARE(refused.failure<RequestFailure>()->status(), std::optional<int>(422));
}

void FakeBackendTest::controls()
{
    BackendFixture f;
    f.signIn();
    // The forced answer is good for two calls, after which the real handler takes over. The path
    // is given without the /api/v1 prefix.
    f.backend.forceAnswer("GET", "/terminal/me", 500, Json{{"error", {{"message", "Down for upkeep"}}}}, 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(apiErrorMessage(settle(f.api->me()).error()), QStringLiteral("Down for upkeep"));
    }
    QVERIFY(!settle(f.api->me()).failed());
    // Forced answers are logged like real ones: two forced and one real call make three.
    QCOMPARE(f.backend.callCount("GET", "/terminal/me"), 3);
    QCOMPARE(int(f.backend.requestsTo("GET", "/terminal/me").size()), 3);

    f.backend.setDelay("GET", "", std::chrono::milliseconds(150));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!settle(f.api->me()).failed());
    // Only the lower bound is checked, because a busy machine may take longer than the delay.
    QVERIFY(clock.elapsed() >= 150);

    f.backend.clearLog();
    QCOMPARE(f.backend.callCount("GET", "/terminal/me"), 0);
    QVERIFY(f.backend.requests().empty());
}

void FakeBackendTest::concurrentUploadsBookEachSaleOnce()
{
    FakeBackend backend;
    backend.seedDemo();
    QVERIFY(backend.start() > 0);
    const auto grant = backend.issueTokens(FakeBackend::kTerminalId, "inst");
    const long long before = available(backend, "var_chips_52");

    // Eight tills' worth of threads, each sending the same ten bills twice.
    std::vector<std::thread> threads;
    // Guards orderNumbers, which the threads fill together. They make no test assertions
    // themselves; a failed request is skipped and shows up as a wrong count at the end.
    std::mutex guard;
    std::set<std::string> orderNumbers;
    for (int t = 0; t < 8; ++t) {
        // The thread number is captured by value, because the loop changes it while the threads
        // are running.
        threads.emplace_back([&, t] {
            httplib::Client http("127.0.0.1", backend.port());
            http.set_bearer_token_auth(grant.accessToken.c_str());
            for (int round = 0; round < 2; ++round) {
                Json sales = Json::array();
                for (int i = 0; i < 10; ++i) {
                    const std::string id = std::string("t").append(std::to_string(t)).append("-").append(std::to_string(i));
                    // t * 10 + i gives each bill its own invoice number from 0 to 79; thread 3,
                    // bill 4 gets 34. Both rounds build the same ids and numbers, so the second is
                    // a true resend.
                    sales.push_back(bill(id, std::string("BLR01-T1/").append(std::to_string(t * 10 + i)), "var_chips_52", 1, 2000));
                }
                auto res = http.Post("/api/v1/terminal/sales", Json{{"sales", sales}}.dump(), "application/json");
                if (!res || res->status != 200) {
                    continue;
                }
                std::lock_guard lock(guard);
                const Json answer = Json::parse(res->body);
                for (const Json& r : answer["results"]) {
                    orderNumbers.insert(r.value("order_number", ""));
                }
            }
        });
    }
    // Joining first means the set and the backend are no longer changing when they are checked.
    for (auto& t : threads) {
        t.join();
    }
    // 160 bills are sent, but 8 threads times 10 ids make 80 different ones. A resend must return
    // its first order number, or the set would grow past 80.
    QCOMPARE(int(orderNumbers.size()), 80);
    QCOMPARE(int(backend.snapshot().acceptedSales.size()), 80);
    QCOMPARE(available(backend, "var_chips_52"), before - 80);
    // Eight threads with two uploads each make 16 calls, which shows that the resends did reach
    // the backend.
    QCOMPARE(backend.callCount("POST", "/terminal/sales"), 16);
}

POS_TEST_GUILESS_MAIN(FakeBackendTest)
#include "fake_backend_test.moc"
