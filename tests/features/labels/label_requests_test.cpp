/*
 * Runs the label request list and the queue of printed-label reports against a fake HTTP backend,
 * the till's database and a clock moved by hand. A report is written to a stored preference,
 * posted under its idempotency key and taken out of the queue once it is counted or refused for
 * good. The request list flushes that queue before it reads, so the counts it shows include labels
 * already printed. The tests stop the backend, force a status or delay an answer to hold one stage
 * still, then compare the notifier's state, the stored preference and what the backend received.
 */
#include "core/api/http_backend_api.h"
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "features/auth/session_controller_provider.h"
#include "features/gate/backend_provider.h"
#include "features/labels/label_cart_notifier.h"
#include "features/labels/label_reports_notifier.h"
#include "features/labels/label_requests.h"
#include "support/await.h"
#include "support/db_support.h"
#include "support/fake_clock.h"
#include "support/pending_task.h"
#include "support/test_main.h"
#include "support/till_fixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace pos;
using fakebackend::BackendState;

namespace {

constexpr auto kPrinted = "/terminal/label-requests/lr_1/printed";
constexpr auto kList = "/terminal/label-requests";
const QString kPref = QStringLiteral("label_reports");

// What remains to print is quantity less printed: (10, 0) leaves 10, (4, 4) leaves nothing.
Json requestJson(const std::string& id, long long quantity, long long printed)
{
    return Json{{"id", id}, {"source_type", "goods_receipt"}, {"source_ref", "GRN-7"}, {"created_at", "2026-12-01T04:30:00Z"},
        {"lines",
            Json::array({Json{{"variant_id", "v_dal"}, {"name", "Toor Dal 1kg"}, {"sku", "DAL-1"}, {"quantity", quantity},
                {"printed_quantity", printed}}})}};
}

} // namespace

class LabelRequestsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TillFixture> m_till;
    // Lent to the container through shared pointers that delete nothing, so this object stays the
    // owner, and cleanup() destroys the till while the clock still exists. It is not reset between
    // tests: the time reached in one test is where the next one starts, so tests should count on
    // steps, not on absolute times.
    test::FakeClock m_clock;

    fakebackend::FakeBackend& backend() { return m_till->fx.backend; }
    std::shared_ptr<AppDb> db() { return m_till->container.read(dbProvider); }
    std::shared_ptr<LabelReportsNotifier> reports() { return m_till->container.read(labelReportsProvider); }

    // A backend client that gives up waiting after `timeout` on the test's
    // clock, as the app's runs on the container's.
    void answerWithin(std::chrono::milliseconds timeout)
    {
        HttpBackendOptions options;
        options.baseUrl = QString::fromStdString(backend().baseUrl());
        options.receiveTimeout = timeout;
        options.clock = &m_clock;
        // Both tests that use this call it before signing in and before they first read the
        // reports notifier.
        m_till->container.overrideWith(backendProvider,
            std::shared_ptr<BackendApi>(
                HttpBackendApi::create(deviceCallbacks(m_till->container), m_till->fx.reporter, *m_till->fx.store, options)));
    }
    void signIn(const QStringList& rights = {QStringLiteral("barcodes:print")}, const QString& id = QStringLiteral("c_asha"))
    {
        QVERIFY(std::holds_alternative<LoginOk>(m_till->signIn(test::shop::cashier(id, QStringLiteral("Asha"), rights))));
    }
    // Two calls give reports with different keys, even for the same request. Sending one report
    // twice therefore counts once, while two reports add up.
    LabelReport reportOf(const std::string& requestId, int quantity)
    {
        return LabelReport::make(
            QString::fromStdString(requestId), QStringLiteral("c_asha"), {{QStringLiteral("v_dal"), quantity}});
    }
    // Looks in the backend's own records, not in the till's list, so it shows what was really
    // counted. An unknown request gives -1, which cannot be taken for "nothing printed yet".
    long long printedOf(const std::string& requestId)
    {
        for (const Json& r : backend().snapshot().labelRequests) {
            if (r["id"] == requestId) {
                return r["lines"][0]["printed_quantity"].get<long long>();
            }
        }
        return -1;
    }
    std::optional<QString> storedQueue() { return test::await(db()->getPref(kPref)); }
    Json storedJson()
    {
        const auto text = storedQueue();
        // With no preference stored this is a JSON null, whose size is 0, so a check on the number
        // of entries fails plainly instead of the parse throwing.
        return text ? Json::parse(text->toStdString()) : Json();
    }
    // The requests notifier's next settled state.
    AsyncState<QList<LabelRequest>> settled(LabelRequestsNotifier& n)
    {
        // A list that is being read again can still hold its old value, so both flags have to be
        // down before the state counts as settled.
        if (n.state().isLoading() || n.state().refreshing) {
            QSignalSpy spy(&n, &Notifier::changed);
            // Qt Test's checks leave by a bare return, which a function with a result cannot
            // contain, so the wait sits in a void lambda. If the wait runs out, the state is still
            // returned as it stands.
            [&] { POS_TRY_VERIFY(!n.state().isLoading() && !n.state().refreshing); }();
        }
        return n.state();
    }

private slots:
    void init()
    {
        m_till = std::make_unique<test::TillFixture>();
        // The deleter does nothing because the clock is a member of this class; an ordinary shared
        // pointer would try to free it.
        m_till->container.overrideWith(clockProvider, std::shared_ptr<Clock>(&m_clock, [](Clock*) {}));
        m_till->fx.signIn();
        // Every test starts with lr_1 wholly unprinted and lr_2 wholly printed; the sums further
        // down build on these numbers.
        backend().update([](BackendState& s) { s.labelRequests = {requestJson("lr_1", 10, 0), requestJson("lr_2", 4, 4)}; });
    }
    void cleanup() { m_till.reset(); }

    // The answer read whole: defaults, derived counts, the maker flag.
    void readsTheRequests_data()
    {
        QTest::addColumn<Json>("maker");
        QTest::addColumn<bool>("always");
        QTest::newRow("always") << Json("always") << true;
        QTest::newRow("other text") << Json("never") << false;
        QTest::newRow("absent") << Json() << false;
    }
    void readsTheRequests()
    {
        QFETCH(Json, maker);
        QFETCH(bool, always);
        // The optional fields are null or left out here, so this request shows the defaults: type
        // "manual", reference "Labels", not part printed and an empty product name.
        Json bare = Json{{"id", "lr_3"}, {"source_type", nullptr}, {"part_printed", nullptr},
            {"created_at", "2026-12-01T10:00:00+05:30"},
            {"lines",
                Json::array({Json{{"variant_id", "v_a"}, {"quantity", 3}, {"printed_quantity", 1}},
                    Json{{"variant_id", "v_b"}, {"quantity", 2}, {"printed_quantity", 5}}})}};
        backend().update([&](BackendState& s) {
            s.makerBarcode = maker;
            s.labelRequests.push_back(bare);
        });
        signIn();
        LabelRequestsNotifier& n = *m_till->container.read(labelRequestsProvider);
        const auto s = settled(n);
        QVERIFY2(s.value, qPrintable(s.error.value_or(QString())));
        const QList<LabelRequest>& list = *s.value;
        QCOMPARE(list.size(), 3); // the fully printed lr_2 still shows
        QCOMPARE(list[0].id, QStringLiteral("lr_1"));
        QCOMPARE(list[0].remaining(), 10);
        QCOMPARE(list[1].remaining(), 0);
        QVERIFY(list[1].waiting().isEmpty());
        const LabelRequest& third = list[2];
        QCOMPARE(third.sourceType, QStringLiteral("manual"));
        QCOMPARE(third.sourceRef, QStringLiteral("Labels"));
        QCOMPARE(third.partPrinted, false);
        QCOMPARE(third.lines[0].name, QString());
        // v_a leaves 3 - 1 = 2. v_b was printed 5 times for 2 asked and counts as 0, not -3, so
        // the total is 2 and only v_a is still waiting.
        QCOMPARE(third.remaining(), 2);
        QCOMPARE(third.waiting().size(), 1);
        // 10:00 at +05:30 is 04:30 UTC. The offset in the text has to be applied, and the result
        // is then held in local time.
        QCOMPARE(third.createdAt, QDateTime(QDate(2026, 12, 1), QTime(4, 30), Qt::UTC).toLocalTime());
        QCOMPARE(third.createdAt.timeSpec(), Qt::LocalTime);
        // The flag comes once for the whole answer, yet each request read from it carries it.
        for (const LabelRequest& r : list) {
            QCOMPARE(r.makerBarcodeAlways, always);
        }
    }

    void malformedAnswersFailTheLoad_data()
    {
        QTest::addColumn<Json>("answer");
        // One bad field fails the whole load; the faulty request is not skipped, and a quantity
        // sent as the text "3" is not converted to a number.
        QTest::newRow("not an object") << Json::array();
        QTest::newRow("no requests") << Json{{"maker_barcode", "always"}};
        QTest::newRow("no created_at") << Json{{"requests", Json::array({Json{{"id", "x"}, {"lines", Json::array()}}})}};
        QTest::newRow("bad created_at") << Json{
            {"requests", Json::array({Json{{"id", "x"}, {"created_at", "yesterday"}, {"lines", Json::array()}}})}};
        QTest::newRow("quantity as text") << Json{{"requests",
            Json::array({Json{{"id", "x"}, {"created_at", "2026-12-01T04:30:00Z"},
                {"lines", Json::array({Json{{"variant_id", "v"}, {"quantity", "3"}, {"printed_quantity", 0}}})}}})}};
    }
    void malformedAnswersFailTheLoad()
    {
        QFETCH(Json, answer);
        backend().forceAnswer("GET", kList, 200, answer, -1);
        signIn();
        LabelRequestsNotifier& n = *m_till->container.read(labelRequestsProvider);
        const auto s = settled(n);
        QVERIFY(s.hasError());
        // A failed first load leaves no value at all, so an error cannot be mistaken for an empty
        // list.
        QVERIFY(!s.value);
    }

    // Without the right nothing is asked and nothing is sent, also the
    // queue; and no timer reads it later.
    void withoutTheRightNothingIsAsked()
    {
        // A report is stored before signing in, so there is something that could be sent; it must
        // still be there at the end.
        test::await(db()->setPref(kPref, QString::fromStdString(Json::array({reportOf("lr_1", 2).toJson()}).dump())));
        signIn({QStringLiteral("wholesale:view")});
        LabelRequestsNotifier& n = *m_till->container.read(labelRequestsProvider);
        const auto s = settled(n);
        // A missing right settles as an empty list, not as an error.
        QCOMPARE(s.value, QList<LabelRequest>{});
        // One second beyond the 300 s period, so a timer that had been set would be due by now.
        m_clock.advanceMs(301 * 1000);
        QCoreApplication::processEvents();
        QVERIFY(backend().requests().empty() || backend().requestsTo("GET", kList).empty());
        QCOMPARE(backend().callCount("GET", kList), 0);
        QCOMPARE(backend().callCount("POST", kPrinted), 0);
        QVERIFY(storedQueue().has_value());
    }

    // Read again 300 s after each read, on a session change, and never
    // retried on its own after a failure.
    void readsAgainOnTimeAndSession()
    {
        signIn();
        LabelRequestsNotifier& n = *m_till->container.read(labelRequestsProvider);
        QVERIFY(settled(n).value);
        QCOMPARE(backend().callCount("GET", kList), 1);
        // At 299 s there is still one read. The next second completes the 300 s and starts the
        // second read, whose arrival has to be waited for.
        m_clock.advanceMs(299 * 1000);
        QCOMPARE(backend().callCount("GET", kList), 1);
        m_clock.advanceMs(1 * 1000);
        POS_TRY_COMPARE(backend().callCount("GET", kList), 2);
        QVERIFY(settled(n).value);

        // Forced before the lock, because the lock itself starts the read that is meant to fail.
        backend().forceAnswer("GET", kList, 500, Json{{"error", {{"message", "Down"}}}});
        m_till->container.read(sessionControllerProvider)->lock();
        POS_TRY_COMPARE(backend().callCount("GET", kList), 3);
        QVERIFY(settled(n).hasError());
        m_clock.advanceMs(60 * 1000);
        // The fake clock does not move real network traffic along. These 50 ms let a request
        // started by the clock step reach the backend before the calls are counted.
        QTest::qWait(50);
        QCOMPARE(backend().callCount("GET", kList), 3);

        // Signing out empties the list without asking.
        m_till->container.read(sessionControllerProvider)->logout();
        POS_TRY_COMPARE(n.state().value, QList<LabelRequest>{});
        // Two full periods of 300 s: after signing out no timer may be left that reads again.
        m_clock.advanceMs(600 * 1000);
        QTest::qWait(50);
        QCOMPARE(backend().callCount("GET", kList), 3);
    }

    // Offline: queued in the preference; the next read posts it first and
    // deletes the preference.
    void offlineReportGoesOutBeforeTheNextRead()
    {
        signIn();
        // The port is kept so that the backend can come back at the same address, the one the
        // till's client already uses.
        const int port = backend().port();
        backend().stop();
        // False means the report was not delivered; it is queued and will be sent later.
        QCOMPARE(test::await(reports()->report(reportOf("lr_1", 3))), false);
        const Json stored = storedJson();
        QCOMPARE(stored.size(), std::size_t(1));
        QCOMPARE(stored[0]["request_id"], Json("lr_1"));
        // Stored as a map from product to count, whereas the post carries a list of lines, as
        // compared further down.
        QCOMPARE(stored[0]["printed"], Json({{"v_dal", 3}}));
        QCOMPARE(reports()->state().size(), 1);

        QCOMPARE(backend().start(port), port);
        // Nothing flushes the queue explicitly here: loading the list has to send it first.
        LabelRequestsNotifier& n = *m_till->container.read(labelRequestsProvider);
        const auto s = settled(n);
        QVERIFY(s.value);
        // 10 asked less the 3 reported. Had the read gone before the post, this would be 10.
        QCOMPARE(s.value->at(0).remaining(), 7); // the read already counts it
        const auto log = backend().requests();
        std::vector<std::string> order;
        for (const auto& r : log) {
            if (r.path.find("label-requests") != std::string::npos) {
                order.push_back(r.method);
            }
        }
        QCOMPARE(order, (std::vector<std::string>{"POST", "GET"}));
        const auto posted = backend().requestsTo("POST", kPrinted);
        // The cashier in the body comes from the report itself.
        QCOMPARE(posted[0].json(),
            Json({{"cashier_id", "c_asha"}, {"lines", Json::array({{{"variant_id", "v_dal"}, {"quantity", 3}}})}}));
        QVERIFY(posted[0].header("idempotency-key").has_value());
        QVERIFY(!storedQueue());
        QVERIFY(reports()->state().isEmpty());
    }

    // Which answers keep a report queued.
    void refusalsDropServerTroubleKeeps_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("queued");
        // The same key still being worked on: it may yet be counted.
        QTest::newRow("409") << 409 << true;
        QTest::newRow("425") << 425 << true;
        // 404 and 422 are final: sending the same report again would not help, so it leaves the
        // queue. The other statuses listed may pass, so the report is kept for another try.
        QTest::newRow("404") << 404 << false;
        QTest::newRow("422") << 422 << false;
        QTest::newRow("503") << 503 << true;
        QTest::newRow("500") << 500 << true;
        QTest::newRow("502 no body") << 502 << true;
        QTest::newRow("408") << 408 << true;
        QTest::newRow("429") << 429 << true;
    }
    void refusalsDropServerTroubleKeeps()
    {
        QFETCH(int, status);
        QFETCH(bool, queued);
        signIn();
        backend().forceAnswer("POST", kPrinted, status, Json{{"error", {{"message", "No."}}}});
        // True here means that nothing is left to send, not that the backend counted the labels: a
        // report refused with 404 also gives true.
        QCOMPARE(test::await(reports()->report(reportOf("lr_1", 2))), !queued);
        QCOMPARE(reports()->state().size(), queued ? 1 : 0);
        QCOMPARE(storedQueue().has_value(), queued);
    }

    // The backend counted it but the answer came after the till gave up:
    // sent again with the same key, it counts once.
    void lateAnswerCountsOnce()
    {
        answerWithin(std::chrono::milliseconds(300));
        signIn();
        backend().setDelay("POST", kPrinted, std::chrono::milliseconds(test::kWaitMs));
        test::PendingTask<bool> reporting(reports()->report(reportOf("lr_1", 4)));
        // The post's limit starts once it is out: the clock moves on until
        // the till gives up.
        POS_TRY_COMPARE(backend().callCount("POST", kPrinted), 1);
        const auto movedOnUntilGivenUp = [&] {
            m_clock.advanceMs(350);
            return reporting.finished();
        };
        // Each try moves the clock 350 ms, more than the 300 ms limit, so one try is enough once
        // the limit is running. Trying repeatedly covers the moment before it starts.
        POS_TRY_VERIFY(movedOnUntilGivenUp());
        QCOMPARE(reporting.value(), false);
        backend().releaseDelayed();
        // Waits until the first post is counted, so that the flush below really repeats a report
        // the backend already knows.
        POS_TRY_COMPARE(printedOf("lr_1"), 4LL);
        backend().setDelay("POST", kPrinted, std::chrono::milliseconds(0));
        test::await(reports()->flush());
        QVERIFY(reports()->state().isEmpty());
        QVERIFY(!storedQueue());
        const auto posted = backend().requestsTo("POST", kPrinted);
        QCOMPARE(posted.size(), std::size_t(2));
        QCOMPARE(posted[0].header("idempotency-key"), posted[1].header("idempotency-key"));
        // Still 4 and not 8: the shared key lets the backend recognise the second post.
        QCOMPARE(printedOf("lr_1"), 4LL);
    }

    // Two reports of one request stay two entries, posted apart.
    void twoReportsOfOneRequest()
    {
        signIn();
        const int port = backend().port();
        backend().stop();
        QCOMPARE(test::await(reports()->report(reportOf("lr_1", 2))), false);
        QCOMPARE(test::await(reports()->report(reportOf("lr_1", 3))), false);
        QCOMPARE(storedJson().size(), std::size_t(2));
        QCOMPARE(backend().start(port), port);
        test::await(reports()->flush());
        const auto posted = backend().requestsTo("POST", kPrinted);
        QCOMPARE(posted.size(), std::size_t(2));
        // The queue goes out in the order it was filled, 2 before 3. With different keys the
        // backend adds both: 2 + 3 = 5.
        QCOMPARE(posted[0].json()["lines"][0]["quantity"], Json(2));
        QCOMPARE(posted[1].json()["lines"][0]["quantity"], Json(3));
        QVERIFY(posted[0].header("idempotency-key") != posted[1].header("idempotency-key"));
        QCOMPARE(printedOf("lr_1"), 5LL);
        QVERIFY(!storedQueue());
    }

    // Stored text read at the first flush: the good queue goes first; a
    // keyless entry gets a key; an unreadable text is dropped and
    // overwritten.
    void storedQueueIsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("readBack");
        QTest::newRow("not JSON") << QStringLiteral("{oops") << 0;
        // The count is text instead of a number, which makes the whole stored queue unreadable,
        // not just this entry.
        QTest::newRow("wrong shape") << QStringLiteral(R"([{"request_id":"lr_1","cashier_id":"c","printed":{"v":"2"}}])") << 0;
        QTest::newRow("an object") << QStringLiteral(R"({"request_id":"lr_1"})") << 0;
        QTest::newRow("keyless entry") << QStringLiteral(R"([{"request_id":"lr_9","cashier_id":"c_old","printed":{"v_dal":2}}])")
                                       << 1;
    }
    void storedQueueIsRead()
    {
        QFETCH(QString, text);
        QFETCH(int, readBack);
        test::await(db()->setPref(kPref, text));
        signIn();
        const int port = backend().port();
        // With the backend down nothing can leave the queue, so both what was read back and the
        // new report can be looked at.
        backend().stop();
        QCOMPARE(test::await(reports()->report(reportOf("lr_1", 1))), false);
        // An unreadable text leaves just the new report, 0 + 1; the keyless entry is kept beside
        // it, 1 + 1.
        QCOMPARE(reports()->state().size(), readBack + 1);
        const Json stored = storedJson();
        QVERIFY(stored.is_array());
        QCOMPARE(stored.size(), std::size_t(readBack + 1));
        for (const Json& entry : stored) {
            // The old entry must have its key by the time it is written back. Without a stored
            // key, a repeat after a restart could not be told from a new report.
            QCOMPARE(entry["idempotency_key"].get<std::string>().size(), std::size_t(36));
        }
        // Older reports stay in front and the new one is added behind them.
        QCOMPARE(stored.back()["request_id"], Json("lr_1"));
        if (readBack) {
            QCOMPARE(stored[0]["cashier_id"], Json("c_old")); // the cashier who printed, whoever sends
        }
        QCOMPARE(backend().start(port), port);
    }

    // A report queued while a flush is sending survives the flush.
    void reportDuringASlowFlushSurvives()
    {
        // The limit runs on the test's clock, which this test does not move, so the 800 ms of
        // delay below cannot use it up.
        answerWithin(std::chrono::milliseconds(5000));
        signIn();
        // The forced 503 serves this one post only; the flush's later post of the same report is
        // counted.
        backend().forceAnswer("POST", kPrinted, 503, Json{{"error", {{"message", "Busy"}}}});
        QCOMPARE(test::await(reports()->report(reportOf("lr_1", 1))), false);
        backend().update([](BackendState& s) { s.labelRequests.push_back(requestJson("lr_slow", 5, 0)); });
        // The flush's post waits; meanwhile a report to another request fails.
        backend().setDelay("POST", kPrinted, std::chrono::milliseconds(800));
        // A QCoro task starts running when it is called, so the flush is already under way when
        // the second report is made.
        QCoro::Task<void> flushing = reports()->flush();
        backend().forceAnswer("POST", "/terminal/label-requests/lr_slow/printed", 503, Json{{"error", {{"message", "Busy"}}}});
        QCOMPARE(test::await(reports()->report(reportOf("lr_slow", 2))), false);
        test::await(std::move(flushing));
        // The flush may take out only what it has sent. If it wrote back the queue as it was when
        // it began, or cleared it, the lr_slow report would be lost.
        QCOMPARE(reports()->state().size(), 1);
        QCOMPARE(reports()->state()[0].requestId, QStringLiteral("lr_slow"));
        const Json stored = storedJson();
        QCOMPARE(stored.size(), std::size_t(1));
        QCOMPARE(stored[0]["request_id"], Json("lr_slow"));
        QCOMPARE(printedOf("lr_1"), 1LL);
    }

    // The label list follows the signed-in cashier: a lock keeps it,
    // signing out empties it.
    void labelListFollowsTheCashier()
    {
        signIn();
        LabelCartNotifier& cart = *m_till->container.read(labelCartProvider);
        cart.add(QStringLiteral("v_dal"));
        auto session = m_till->container.read(sessionControllerProvider);
        session->lock();
        QCOMPARE(cart.state().size(), 1);
        // The same cashier comes back through login() after the lock, so that login must keep the
        // list too.
        QVERIFY(std::holds_alternative<LoginOk>(test::await(session->login(QStringLiteral("c_asha"), test::shop::kPin))));
        QCOMPARE(cart.state().size(), 1);
        session->logout();
        QVERIFY(cart.state().isEmpty());
    }

    // The stored queue could not be read: no write of this run replaces
    // it unread and the device log says so once; the next write reads it
    // again and keeps the stored reports with the new ones.
    void unreadQueueIsReadAgainBeforeAWrite()
    {
        // The device log keeps 30 days of the database's clock.
        m_clock.set(db()->clock().now());
        const QString kept = QString::fromStdString(Json::array({reportOf("lr_1", 2).toJson()}).dump());
        test::await(db()->setPref(kPref, kept));
        signIn();
        // With the table renamed, reading and writing the preference both fail, while the stored
        // text itself stays untouched.
        test::runNow(*db(), [](Connection& c) { c.exec(QStringLiteral("ALTER TABLE device_prefs RENAME TO prefs_away")); });
        const int port = backend().port();
        backend().stop();
        QCOMPARE(test::await(reports()->report(reportOf("lr_1", 5))), false);
        // A second report meets the same failure, so that the single log entry expected below
        // proves the failure is not logged each time.
        QCOMPARE(test::await(reports()->report(reportOf("lr_1", 6))), false);
        QCOMPARE(reports()->state().size(), 2); // held in memory meanwhile
        test::runNow(*db(), [](Connection& c) { c.exec(QStringLiteral("ALTER TABLE prefs_away RENAME TO device_prefs")); });
        // The stored report is unchanged: the two reports held in memory did not overwrite it.
        QCOMPARE(storedQueue(), std::optional<QString>(kept));
        std::vector<HardwareEventRow> logged;
        POS_TRY_VERIFY((logged = test::await(db()->hardwareEventsNow())).size() == 1);
        QCOMPARE(logged[0].device, QStringLiteral("label_printer"));
        QCOMPARE(logged[0].action, QStringLiteral("label_reports"));
        QCOMPARE(logged[0].outcome, QStringLiteral("failed"));
        QVERIFY(logged[0].detail && !logged[0].detail->isEmpty());

        // This write can read the stored queue again. It puts the stored 2 in front of the 5 and 6
        // held in memory and adds the 7, which makes four entries.
        QCOMPARE(test::await(reports()->report(reportOf("lr_1", 7))), false);
        const Json stored = storedJson();
        QCOMPARE(stored.size(), std::size_t(4));
        QCOMPARE(stored[0]["printed"], Json({{"v_dal", 2}}));
        QCOMPARE(stored[3]["printed"], Json({{"v_dal", 7}}));
        QCOMPARE(backend().start(port), port);
        test::await(reports()->flush());
        QVERIFY(reports()->state().isEmpty());
        QVERIFY(!storedQueue());
        // 2 + 5 + 6 + 7 = 20: each of the four is counted once. The request asked for only 10, and
        // the count is not cut to that.
        QCOMPARE(printedOf("lr_1"), 20LL);
    }

    // On record, with its key, before the post goes: a till stopped while
    // it is on its way sends it again at the next start, and the backend
    // counts it once.
    void reportIsStoredBeforeItsPost()
    {
        signIn();
        // The delay keeps the post unanswered long enough to look at the store while it is on its
        // way.
        backend().setDelay("POST", kPrinted, std::chrono::milliseconds(600));
        const LabelReport report = reportOf("lr_1", 3);
        QCoro::Task<bool> reporting = reports()->report(report);
        POS_TRY_COMPARE(backend().callCount("POST", kPrinted), 1);
        // The post has reached the backend but is not answered, so an entry found now was written
        // before the outcome was known.
        const Json stored = storedJson();
        QCOMPARE(stored.size(), std::size_t(1));
        QCOMPARE(stored[0]["idempotency_key"], Json(report.key.toStdString()));

        // The next run finds it stored and sends it under the same key.
        LabelReportsNotifier nextRun(db(), m_till->container.read(backendProvider),
            std::shared_ptr<const Clock>(&m_clock, [](const Clock*) {}));
        test::await(nextRun.flush());
        // The first run's post is still answered and reports success, although the next run sent
        // the same report meanwhile.
        QCOMPARE(test::await(std::move(reporting)), true);
        const auto posted = backend().requestsTo("POST", kPrinted);
        QCOMPARE(posted.size(), std::size_t(2));
        QCOMPARE(posted[1].header("idempotency-key"), std::optional<std::string>(report.key.toStdString()));
        // Two posts of 3 under one key count as 3, not 6.
        QCOMPARE(printedOf("lr_1"), 3LL);
        QVERIFY(!storedQueue());
    }

    // A read of the requests while a flush is posting waits for that flush,
    // so the list it reads already counts the queued report.
    void aReadWaitsForTheRunningFlush()
    {
        signIn();
        const int port = backend().port();
        backend().stop();
        QCOMPARE(test::await(reports()->report(reportOf("lr_1", 3))), false);
        QCOMPARE(backend().start(port), port);
        // Slows the flush's post so that the list is asked for while it is still running.
        backend().setDelay("POST", kPrinted, std::chrono::milliseconds(600));
        QCoro::Task<void> flushing = reports()->flush();
        LabelRequestsNotifier& n = *m_till->container.read(labelRequestsProvider);
        const auto s = settled(n);
        QVERIFY(s.value);
        // 10 - 3 = 7; a read that did not wait for the post could still show 10.
        QCOMPARE(s.value->at(0).remaining(), 7);
        test::await(std::move(flushing));
        // The read joins the running flush; starting one of its own would have posted the report a
        // second time.
        QCOMPARE(backend().callCount("POST", kPrinted), 1);
        QVERIFY(!storedQueue());
    }
};

POS_TEST_MAIN(LabelRequestsTest)
#include "label_requests_test.moc"
