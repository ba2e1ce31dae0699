/*
 * Drives a till's lock, sign-in and handover logic against a fake backend, a real database in a
 * temporary folder and a clock the tests move by hand. Backend answers reach the device controller
 * through the api's callbacks. The controller then sets a lock reason, signs the cashier out and,
 * on a revocation, lets the handover controller send the unsent bills before the till is wiped.
 * Tests change the backend's state, trigger a status check, login or handover run, and then read
 * controller state, stored secrets and the unsent count. A fresh till is built for each test and
 * each data row.
 */
#include "core/db/app_db.h"
#include "core/db/db_provider.h"
#include "core/providers/clock_provider.h"
#include "core/storage/secure_store_provider.h"
#include "features/auth/session_controller.h"
#include "features/auth/session_controller_provider.h"
#include "features/gate/backend_provider.h"
#include "features/gate/device_controller.h"
#include "features/gate/gate_providers.h"
#include "features/gate/handover_controller.h"
#include "features/gate/terminal_status.h"
#include "support/await.h"
#include "support/backend_fixture.h"
#include "support/db_support.h"
#include "support/stub_backend_api.h"
#include "support/test_main.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace pos;
using namespace std::chrono_literals;

namespace {

// Builds the JSON of a small sale worth 1000 minor units. Adding n to 10000 keeps the invoice
// number at five digits for small n: n = 3 gives "BLR01-T1/10003". The event id is what the fake
// backend's verdicts and the handover requests refer to.
std::string salePayload(const std::string& eventId, int n)
{
    Json sale = {{"event_id", eventId}, {"invoice_number", "BLR01-T1/" + std::to_string(10000 + n)},
        {"items", Json::array({Json{{"variant_id", "var_x"}, {"quantity", 1}}})}, {"totals", {{"total_minor", 1000}}},
        {"payments", Json::array()}};
    return sale.dump();
}

} // namespace

// A till over one database, one secure store and the fake backend, made
// again (as at a restart) by restart().
class Till {
public:
    // The order matters: the fixture supplies the secure store, clock and backend that makeDb()
    // and wire() use, and wire() dereferences the database.
    explicit Till(QString folder)
    {
        fx = std::make_unique<test::BackendFixture>();
        makeDb(folder);
        wire();
    }

    // Kept apart from wire() so that restart() can rebuild the controllers over the same open
    // database.
    void makeDb(const QString& folder)
    {
        storeShared = fx->sharedStore();
        db = AppDb::encrypted(storeShared, folder, fx->clock);
    }

    // The api calls the controllers through these, as backendProvider does.
    void wire()
    {
        // The api is created before the device controller it reports to. The callbacks therefore
        // capture this and look up device when they run, so no request may be answered before
        // wire() has finished.
        AuthCallbacks callbacks;
        callbacks.onRevoked = [this]() -> QCoro::Task<void> { co_await device->lockDevice(); };
        callbacks.onSessionExpired = [this]() -> QCoro::Task<void> { co_await device->expireSession(); };
        callbacks.onBlocked = [this](QString code) -> QCoro::Task<void> {
            device->block(code);
            co_return;
        };
        HttpBackendOptions options;
        options.baseUrl = QString::fromStdString(fx->backend.baseUrl());
        options.clock = &fx->clock;
        api = HttpBackendApi::create(callbacks, fx->reporter, *fx->store, options);
        // Each object here keeps working with the ones passed to it, so they are made from the
        // bottom up: the api, then the handover that sends through it, then the device controller
        // that starts the handover.
        handover = std::make_unique<HandoverController>(*db, *fx->store, *api, fx->clock);
        device = std::make_unique<DeviceController>(*fx->store, *db, *handover, [this] { ++logouts; });
    }

    void restart()
    {
        // Torn down in the reverse of the order in wire(), so nothing outlives what it refers to.
        // The database, the secrets, the fake backend and the logouts count carry over, which is
        // what lets a test see what a new process would find on disk.
        device.reset();
        handover.reset();
        api.reset();
        wire();
    }

    // Queues count sales with event ids "evt-0", "evt-1" and so on, and returns their queue row
    // ids. Numbering starts at 0 on each call, so a second call in the same test would repeat
    // event ids. When ids is given, the event ids are appended to it in queue order.
    QList<qint64> enqueue(int count, std::vector<std::string>* ids = nullptr)
    {
        QList<qint64> out;
        for (int i = 0; i < count; ++i) {
            const std::string id = "evt-" + std::to_string(i);
            if (ids) {
                ids->push_back(id);
            }
            out << test::await(db->enqueue(QString::fromStdString(salePayload(id, i))));
        }
        return out;
    }
    // Counts the bills not yet confirmed by the office; a test reads it to tell bills that were
    // kept from bills that were sent or discarded.
    qint64 pending() { return test::await(db->queueReport()).unsent; }
    // Looks at the raw entries behind the secure store, so the check does not depend on the code
    // under test.
    bool revokedFlag() const { return fx->secrets->entries.contains(SecureStore::kRevokedHandover); }
    bool hasTokens() const { return fx->secrets->entries.contains(SecureStore::kRefreshToken); }

    // Members are destroyed from the last to the first, so the controllers go before the api, the
    // database and finally the fixture with the clock they use. Keep this order when adding a
    // member.
    std::unique_ptr<test::BackendFixture> fx;
    std::shared_ptr<SecureStore> storeShared;
    std::unique_ptr<AppDb> db;
    std::unique_ptr<HttpBackendApi> api;
    std::unique_ptr<HandoverController> handover;
    std::unique_ptr<DeviceController> device;
    int logouts = 0;
};

// me() answers only when the test says so.
class HeldStatusApi final : public test::StubBackendApi {
public:
    // Emitting changed() lets a waiting me() go on. An emission made before me() has started to
    // wait is lost, so start the check first.
    Notifier release;
    bool fail = false;
    int calls = 0;

    QCoro::Task<TerminalInfo> me() override
    {
        ++calls;
        co_await qCoro(&release, &Notifier::changed);
        // Read after the wait, so the failure arrives at the moment of release and not at the
        // call.
        if (fail) {
            throw std::runtime_error("refused");
        }
        // An answer with default fields is enough, since the tests look at whether an answer came
        // in time and not at its contents.
        TerminalInfo info;
        co_return info;
    }
};

// A free function taking the flag by value, so the coroutine's own frame holds a share of it. With
// a capturing lambda the captures would live in the lambda object and could be gone when the
// coroutine resumes.
QCoro::Task<void> checkThenMark(ProviderContainer& c, std::shared_ptr<bool> finished)
{
    co_await checkTerminalStatus(c, kTimerStatusWait);
    *finished = true;
}

class GateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after the folder so that it is destroyed first, even if cleanup() did not run.
    std::unique_ptr<Till> m_till;

    // Changes the terminal's record on the backend side alone; the till learns of it with its next
    // request. The record is dereferenced unchecked, so the fixture's terminal id must exist in
    // the backend.
    void setTerminal(const std::function<void(fakebackend::TerminalRecord&)>& change)
    {
        m_till->fx->backend.update(
            [&](fakebackend::BackendState& s) { change(*s.terminal(fakebackend::FakeBackend::kTerminalId)); });
    }
    // Runs one whole status check with the default time limit and returns when it has ended, so
    // the reason can be compared right after.
    void status() { test::await(checkTerminalStatus(*m_till->api, *m_till->device, m_till->fx->clock)); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_till = std::make_unique<Till>(m_dir->path());
        // Signing in fills the secure store after the controllers exist, so a test starts with
        // tokens and no lock reason.
        m_till->fx->signIn();
    }
    void cleanup()
    {
        // The till holds the database open in this folder, so it has to go before the folder is
        // deleted.
        m_till.reset();
        m_dir.reset();
    }

    // Each row plays events in order and names the reason that must remain. "clear", "expire",
    // "revoke" and "ack" call controller methods, while other words go to block() as a backend
    // code. The rows fix the ranking: revoked outlasts a later expiry, an expiry outlasts a block,
    // and a newer block replaces an older one.
    void reasonTransitions_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("reason");
        QTest::newRow("block") << QStringList{"branch_inactive"} << "branch";
        QTest::newRow("tenant block") << QStringList{"tenant_inactive"} << "tenant";
        QTest::newRow("unknown code") << QStringList{"something_else"} << "none";
        QTest::newRow("block then clear") << QStringList{"branch_inactive", "clear"} << "none";
        QTest::newRow("block replaced") << QStringList{"branch_inactive", "tenant_inactive"} << "tenant";
        QTest::newRow("signed out ignores block") << QStringList{"expire", "branch_inactive"} << "expired";
        QTest::newRow("clear leaves signed out") << QStringList{"expire", "clear"} << "expired";
        QTest::newRow("block then refresh refused") << QStringList{"tenant_inactive", "expire"} << "expired";
        QTest::newRow("revoked is final") << QStringList{"revoke", "expire", "branch_inactive", "clear"} << "revoked";
        QTest::newRow("acknowledged") << QStringList{"expire", "ack"} << "none";
    }
    void reasonTransitions()
    {
        QFETCH(QStringList, events);
        DeviceController& d = *m_till->device;
        for (const QString& e : events) {
            if (e == QLatin1String("clear")) {
                d.clearBlock();
            } else if (e == QLatin1String("expire")) {
                test::await(d.expireSession());
            } else if (e == QLatin1String("revoke")) {
                test::await(d.lockDevice());
            } else if (e == QLatin1String("ack")) {
                d.acknowledge();
            } else {
                d.block(e);
            }
        }
        const auto r = d.reason();
        // The last branch takes whatever is left, so a new DeviceLockReason would be reported as
        // "tenant" until it gets a branch here.
        const QString got = !r                       ? QStringLiteral("none")
            : *r == DeviceLockReason::revoked        ? QStringLiteral("revoked")
            : *r == DeviceLockReason::sessionExpired ? QStringLiteral("expired")
            : *r == DeviceLockReason::branchInactive ? QStringLiteral("branch")
                                                     : QStringLiteral("tenant");
        QTEST(got, "reason");
    }

    // An expired session differs from a revocation: the tokens go and the cashier is signed out,
    // but the install id, the database key and the queued bills stay, so the bills can still be
    // sent after a new sign-in.
    void expireSessionKeepsDatabaseAndKey()
    {
        m_till->enqueue(2);
        // Taken before the expiry, so the later comparison shows the id was kept and not made
        // anew.
        const QString installId = m_till->fx->secrets->entries.value(SecureStore::kInstallId);
        test::await(m_till->device->expireSession());
        QCOMPARE(m_till->logouts, 1);
        QVERIFY(!m_till->hasTokens());
        QVERIFY(!m_till->fx->secrets->entries.contains(SecureStore::kAccessToken));
        QCOMPARE(m_till->fx->secrets->entries.value(SecureStore::kInstallId), installId);
        QVERIFY(m_till->fx->secrets->entries.contains(SecureStore::kDbKey));
        QCOMPARE(m_till->pending(), qint64(2));
    }

    void blockClearedByStatusCheck()
    {
        m_till->fx->backend.update([](fakebackend::BackendState& s) { s.branchActive = false; });
        // The backend refuses the request while the branch is off, and the api's onBlocked
        // callback hands the code to device->block().
        status();
        QCOMPARE(m_till->device->reason(), std::optional(DeviceLockReason::branchInactive));
        // Still off: the status check does not clear it.
        status();
        QCOMPARE(m_till->device->reason(), std::optional(DeviceLockReason::branchInactive));
        m_till->fx->backend.update([](fakebackend::BackendState& s) { s.branchActive = true; });
        // A successful answer ends the block by itself, with no new sign-in or acknowledgement.
        status();
        QCOMPARE(m_till->device->reason(), std::nullopt);
    }

    void statusCheckIgnoresAnErrorAnswer()
    {
        m_till->device->block(QStringLiteral("branch_inactive"));
        // A 500 says nothing about the branch, so it must neither lift the block nor replace it
        // with another reason.
        m_till->fx->backend.forceAnswer("GET", "/terminal/me", 500, Json{{"error", {{"message", "down"}}}});
        status();
        QCOMPARE(m_till->device->reason(), std::optional(DeviceLockReason::branchInactive));
    }

    // The limit is exclusive: with a wait of 4000 ms an answer at 3999 clears the block and one at
    // 4000 does not. The failure row has plenty of time left, yet the block stays, because an
    // error is no proof that the terminal is active again.
    void statusCheckWaitsOnlyItsTimeLimit_data()
    {
        QTest::addColumn<int>("wait");
        QTest::addColumn<int>("answerAfter");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("login, in time") << 4000 << 3999 << false << true;
        QTest::newRow("login, too late") << 4000 << 4000 << false << false;
        QTest::newRow("timer, in time") << 8000 << 7000 << false << true;
        QTest::newRow("timer, too late") << 8000 << 8001 << false << false;
        QTest::newRow("failure in time") << 4000 << 10 << true << false;
    }
    void statusCheckWaitsOnlyItsTimeLimit()
    {
        QFETCH(int, wait);
        QFETCH(int, answerAfter);
        QFETCH(bool, fail);
        HeldStatusApi api;
        api.fail = fail;
        m_till->device->block(QStringLiteral("tenant_inactive"));
        bool finished = false;
        // The lambda is named and not called as a temporary, because the coroutine reaches its
        // captures through the lambda object, which must live until the task ends.
        const auto check = [&]() -> QCoro::Task<void> {
            co_await checkTerminalStatus(api, *m_till->device, m_till->fx->clock, std::chrono::milliseconds(wait));
            finished = true;
        };
        // A QCoro task runs at once up to its first real wait, so me() is already listening for
        // the release when the clock moves.
        auto task = check();
        // Time moves before the answer is released. In the rows that are too late, the limit has
        // therefore passed by the time the answer comes.
        m_till->fx->clock.advanceMs(answerAfter);
        emit api.release.changed();
        // The answer and the time limit each resume the check from the event loop.
        POS_TRY_VERIFY(finished);
        // The task has finished by now; awaiting it would also bring out an exception it had
        // thrown.
        test::await(std::move(task));
        QCOMPARE(api.calls, 1);
        QTEST(m_till->device->reason() == std::nullopt, "cleared");
    }

    // The check the login and the sync timer start through the container
    // waits on the container's clock, not the system's.
    void containerStatusCheckWaitsOnTheInjectedClock()
    {
        auto container = std::make_unique<ProviderContainer>();
        ProviderContainer& c = *container;
        auto api = std::make_shared<HeldStatusApi>();
        // The empty deleter makes a shared pointer that owns nothing, since the fixture owns the
        // clock. The database below is passed the same way, so both must outlive the container.
        c.overrideWith(clockProvider, std::shared_ptr<Clock>(&m_till->fx->clock, [](Clock*) {}));
        c.overrideWith(secureStoreProvider, m_till->fx->sharedStore());
        c.overrideWith(dbProvider, std::shared_ptr<AppDb>(m_till->db.get(), [](AppDb*) {}));
        c.overrideWith(backendProvider, std::shared_ptr<BackendApi>(api));
        // Holding a share of the controller keeps it readable after the container is destroyed at
        // the end of the test.
        std::shared_ptr<DeviceController> device = c.read(deviceControllerProvider);
        device->block(QStringLiteral("tenant_inactive"));
        // Shared, so a check that outlives a failed test writes nowhere it should not.
        auto finished = std::make_shared<bool>(false);
        auto task = checkThenMark(c, finished);
        // Stops one millisecond short of the limit and lets the event loop run, so a check that
        // gave up early, or followed the system clock, would have a chance to show itself. The
        // next millisecond reaches the limit.
        m_till->fx->clock.advanceMs(int(kTimerStatusWait.count()) - 1);
        QCoreApplication::processEvents();
        QVERIFY(!*finished);
        m_till->fx->clock.advanceMs(1);
        POS_TRY_VERIFY(*finished);
        test::await(std::move(task));
        QCOMPARE(api->calls, 1);
        // The late answer still finds its client, though the check and the
        // container are gone by then.
        std::weak_ptr<HeldStatusApi> held = api;
        // With the test's share and the container gone, the client can be kept alive by nothing
        // here but the me() call still waiting for its release.
        api.reset();
        container.reset();
        QVERIFY(!held.expired());
        // The temporary from lock() holds the client until the emission has returned, so it cannot
        // be deleted while its own signal is running.
        emit held.lock()->release.changed();
        POS_TRY_VERIFY(held.expired());
        // Too late: the block stays.
        QCOMPARE(device->reason(), std::optional(DeviceLockReason::tenantInactive));
    }

    // Follows a revocation through a failed handover, a restart and a second handover that
    // succeeds. The stored flag carries the state across, because the lock reason itself lives in
    // memory.
    void revocationSurvivesARestart()
    {
        std::vector<std::string> ids;
        m_till->enqueue(3, &ids);
        // The first handover attempt gets this answer, and its message ends up in the problem
        // text. The attempt after the restart is answered normally.
        m_till->fx->backend.forceAnswer("POST", "/terminal/handover", 500, Json{{"error", {{"message", "Busy"}}}});
        setTerminal([](fakebackend::TerminalRecord& t) { t.revoked = true; });
        status();
        // The check returns after the callback has locked the device and the first handover
        // attempt has failed, so the state can be read here without polling.
        QCOMPARE(m_till->device->reason(), std::optional(DeviceLockReason::revoked));
        QCOMPARE(m_till->logouts, 1);
        QVERIFY(m_till->revokedFlag());
        const HandoverState s = m_till->handover->state();
        QCOMPARE(s.problem, std::optional(QStringLiteral("Could not send the bills (Busy). Trying again soon.")));
        // No discard is offered while a retry is planned, since the bills may still get through.
        QVERIFY(!s.canDiscard);
        QVERIFY(!s.sending && !s.done);
        QCOMPARE(s.waiting, qint64(3));
        QVERIFY(m_till->handover->retryPending());

        // Restart: the flag brings the disabled state back and the handover resumes.
        m_till->restart();
        // A new controller starts without a reason; restore() is what reads the flag and starts
        // the handover again.
        QCOMPARE(m_till->device->reason(), std::nullopt);
        test::await(m_till->device->restore());
        QCOMPARE(m_till->device->reason(), std::optional(DeviceLockReason::revoked));
        // Polled, because the resumed handover may still be running when restore() returns.
        POS_TRY_VERIFY(m_till->handover->state().done);
        QCOMPARE(m_till->handover->state().lost, qint64(0));
        QCOMPARE(m_till->pending(), qint64(0));
        QVERIFY(!m_till->revokedFlag());
        QVERIFY(!m_till->hasTokens());
        QCOMPARE(int(m_till->fx->backend.snapshot().acceptedSales.size()), 3);
        // Nobody can sign in; "Pair again" starts over.
        m_till->device->acknowledge();
        QCOMPARE(m_till->device->reason(), std::nullopt);
        // Acknowledging resets the handover as well, so the next pairing does not begin with the
        // old result on screen.
        QCOMPARE(m_till->handover->state(), HandoverState{});
    }

    void fiftyWithOneUnconfirmedResendsIt()
    {
        std::vector<std::string> ids;
        m_till->enqueue(50, &ids);
        // Omit makes the backend leave this sale out of its answer, which is neither an acceptance
        // nor a refusal, so the till must go on treating the bill as unsent.
        m_till->fx->backend.setSaleVerdict(
            ids.back(), fakebackend::SaleVerdict{fakebackend::SaleVerdict::Kind::Omit, {}, Json::array()});
        // One run makes two requests: all 50 bills, then the single one left unconfirmed. When
        // that is omitted again the run stops and plans a retry instead of looping.
        test::await(m_till->handover->run());
        const auto sent = m_till->fx->backend.requestsTo("POST", "/terminal/handover");
        QCOMPARE(int(sent.size()), 2);
        QCOMPARE(int(sent[0].json()["sales"].size()), 50);
        QCOMPARE(int(sent[1].json()["sales"].size()), 1);
        QCOMPARE(sent[1].json()["sales"][0]["event_id"].get<std::string>(), ids.back());
        // The 49 confirmed bills are marked as sent although the run as a whole ended with a
        // problem.
        QCOMPARE(m_till->pending(), qint64(1));
        HandoverState s = m_till->handover->state();
        QCOMPARE(s.problem,
            std::optional(QStringLiteral("Could not send the bills (the office did not confirm the bills). Trying again soon.")));
        QCOMPARE(s.waiting, qint64(1));
        QVERIFY(!s.canDiscard);

        // The office takes it now: the retry 30 s later finishes the handover.
        m_till->fx->backend.update([&](fakebackend::BackendState& st) { st.saleVerdicts.erase(ids.back()); });
        // Stops one second before the retry is due, so a retry that came too early would show up
        // as a third request.
        m_till->fx->clock.advanceSecs(29);
        QCOMPARE(int(m_till->fx->backend.requestsTo("POST", "/terminal/handover").size()), 2);
        m_till->fx->clock.advanceSecs(1);
        POS_TRY_VERIFY(m_till->handover->state().done);
        QCOMPARE(m_till->handover->state().lost, qint64(0));
        QCOMPARE(int(m_till->fx->backend.snapshot().acceptedSales.size()), 50);
    }

    // Once the office has closed the handover, waiting cannot help, so the till drops what it
    // holds and wipes itself without asking. Bills, kept returns and office writes are counted
    // apart, here 4, 1 and 1.
    void handoverClosedDiscardsAndWipes()
    {
        m_till->enqueue(4);
        KeptReturnRow kept;
        kept.eventId = QStringLiteral("k1");
        kept.createdAt = m_till->fx->clock.now();
        kept.bodyJson = QStringLiteral("{}");
        test::await(m_till->db->keepReturn(kept));
        QVERIFY(!test::await(m_till->db->keepOfficeWrite(test::keptPurchaseOrderWrite())));
        setTerminal([](fakebackend::TerminalRecord& t) { t.handoverClosed = true; });
        // Called directly, as the revocation callback would do; the backend's terminal record is
        // not marked revoked in this test.
        test::await(m_till->device->lockDevice());
        POS_TRY_VERIFY(m_till->handover->state().done);
        QCOMPARE(m_till->handover->state().lost, qint64(4));
        QCOMPARE(m_till->handover->state().lostReturns, qint64(1));
        QCOMPARE(m_till->handover->state().lostOfficeWrites, qint64(1));
        QVERIFY(!m_till->handover->state().problem);
        QCOMPARE(m_till->pending(), qint64(0));
        QVERIFY(!m_till->hasTokens());
        QVERIFY(!m_till->revokedFlag());
        QVERIFY(!m_till->handover->retryPending());
    }

    // Two kinds of failure: where trying again cannot help, the user may discard and no retry is
    // planned; where it may help, a retry is planned and discarding is withheld. In each row
    // canDiscard and retry are opposites.
    void failures_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("canDiscard");
        QTest::addColumn<bool>("retry");
        QTest::newRow("no tokens") << "no tokens"
                                   << "This terminal has lost its sign-in, so its bills cannot be sent. Contact your admin."
                                   << true << false;
        QTest::newRow("401") << "401"
                             << "The office did not accept this terminal's bills. Contact your admin before discarding them."
                             << true << false;
        QTest::newRow("no network") << "offline"
                                    << "No connection to the office yet. Keep this terminal switched on and connected: it "
                                       "will send the bills as soon as it can."
                                    << false << true;
        // The forced answer has an empty body, so the status code takes the place of the message
        // inside the brackets.
        QTest::newRow("status without message") << "502"
                                                << "Could not send the bills (502). Trying again soon." << false << true;
    }
    void failures()
    {
        QFETCH(QString, setup);
        m_till->enqueue(2);
        if (setup == QLatin1String("no tokens")) {
            m_till->fx->secrets->entries.remove(SecureStore::kRefreshToken);
        } else if (setup == QLatin1String("401")) {
            // A token the backend never issued, which it answers with a 401.
            m_till->fx->secrets->entries.insert(SecureStore::kRefreshToken, QStringLiteral("rt_unknown"));
        } else if (setup == QLatin1String("offline")) {
            m_till->fx->backend.stop();
        } else {
            m_till->fx->backend.forceAnswer("POST", "/terminal/handover", 502, std::string());
        }
        test::await(m_till->handover->run());
        const HandoverState s = m_till->handover->state();
        QTEST(s.problem.value_or(QString()), "problem");
        QTEST(s.canDiscard, "canDiscard");
        QTEST(m_till->handover->retryPending(), "retry");
        QVERIFY(!s.sending && !s.done);
        // A failed run drops nothing, whatever the cause.
        QCOMPARE(m_till->pending(), qint64(2));

        // The explicit discard drops them and wipes the till; after a failure
        // that is retried it is not offered, and a stray one changes nothing.
        test::await(m_till->handover->discard());
        // The same calls cover both kinds. After a 401, discard() ends with done set, 2 lost and 0
        // pending; while offline it leaves done unset, 0 lost and 2 pending.
        QCOMPARE(m_till->handover->state().done, s.canDiscard);
        QCOMPARE(m_till->handover->state().lost, s.canDiscard ? qint64(2) : qint64(0));
        QCOMPARE(m_till->pending(), s.canDiscard ? qint64(0) : qint64(2));
        // Discarding wipes the tokens, so they remain in the offline and 502 rows. The row that
        // removed its token has none either way.
        QCOMPARE(m_till->hasTokens(), !s.canDiscard && setup != QLatin1String("no tokens"));
    }

    // Discard is offered (a 401), then the office takes the bills again and a
    // run sends them: a discard pressed meanwhile waits for nothing and drops
    // nothing, and the number lost is what the office did not receive.
    void discardNeverOverlapsASend()
    {
        // More than one request can carry: at 50 bills each, 120 go out as 50, 50 and 20, which
        // leaves time to press discard between the first and the last.
        m_till->enqueue(120);
        // Saved so that the real token can be put back after the refused run.
        const QString refresh = m_till->fx->secrets->entries.value(SecureStore::kRefreshToken);
        m_till->fx->secrets->entries.insert(SecureStore::kRefreshToken, QStringLiteral("rt_unknown"));
        test::await(m_till->handover->run());
        QVERIFY(m_till->handover->state().canDiscard);

        m_till->fx->secrets->entries.insert(SecureStore::kRefreshToken, refresh);
        // The slow answer keeps a request open while discard() is called.
        m_till->fx->backend.setDelay("POST", "/terminal/handover", 100ms);
        auto sending = m_till->handover->run();
        // True without any waiting, because run() marks itself as sending before it first
        // suspends. That mark is what a discard has to respect.
        QVERIFY(m_till->handover->state().sending);
        POS_TRY_COMPARE(m_till->fx->backend.callCount("POST", "/terminal/handover"), 2);
        test::await(m_till->handover->discard());
        // The discard has returned while the run goes on, so it neither wiped the till nor waited
        // for the run to finish.
        QVERIFY(!m_till->handover->state().done);
        test::await(std::move(sending));

        const HandoverState s = m_till->handover->state();
        QVERIFY(s.done);
        const auto received = qint64(m_till->fx->backend.snapshot().acceptedSales.size());
        QCOMPARE(received, qint64(120));
        QCOMPARE(s.lost, 120 - received);
    }

    // Bills the office took before the discard are not counted as lost.
    void lostIsWhatTheOfficeDidNotReceive()
    {
        m_till->enqueue(120);
        m_till->fx->backend.setDelay("POST", "/terminal/handover", 100ms);
        auto sending = m_till->handover->run();
        // Waits for the first request to arrive before the refusal is set up, so that the refusal
        // falls on the second one.
        POS_TRY_COMPARE(m_till->fx->backend.callCount("POST", "/terminal/handover"), 1);
        // The first batch is taken; the office refuses the rest.
        m_till->fx->backend.forceAnswer(
            "POST", "/terminal/handover", 401, Json{{"error", {{"message", "No"}, {"code", "invalid_refresh_token"}}}});
        test::await(std::move(sending));
        QVERIFY(m_till->handover->state().canDiscard);
        test::await(m_till->handover->discard());
        const HandoverState s = m_till->handover->state();
        QVERIFY(s.done);
        QCOMPARE(int(m_till->fx->backend.snapshot().acceptedSales.size()), 50);
        // 120 queued less the 50 in the accepted batch leaves 70; counting from the size of the
        // original queue would give 120.
        QCOMPARE(s.lost, qint64(70));
    }

    // An empty queue needs no request, so a missing token is no obstacle: the run goes straight to
    // the wipe with nothing lost.
    void nothingToSendWipesAtOnceEvenWithoutTokens()
    {
        m_till->fx->secrets->entries.remove(SecureStore::kRefreshToken);
        test::await(m_till->handover->run());
        QVERIFY(m_till->handover->state().done);
        QCOMPARE(m_till->handover->state().lost, qint64(0));
        QCOMPARE(int(m_till->fx->backend.requestsTo("POST", "/terminal/handover").size()), 0);
        // Done is final until acknowledged.
        test::await(m_till->handover->run());
        QVERIFY(m_till->handover->state().done);
    }

    // A sign-out leaves no flag of its own. It is recognised by a stored terminal row with no
    // tokens beside it; without the row the till was never paired, and with tokens it is still
    // signed in.
    void restartAfterSignOut_data()
    {
        QTest::addColumn<bool>("row");
        QTest::addColumn<bool>("tokens");
        QTest::addColumn<bool>("expired");
        QTest::newRow("row without tokens") << true << false << true;
        QTest::newRow("row with tokens") << true << true << false;
        QTest::newRow("no row, no tokens") << false << false << false;
    }
    void restartAfterSignOut()
    {
        QFETCH(bool, row);
        QFETCH(bool, tokens);
        QFETCH(bool, expired);
        if (row) {
            // Fetched before the secrets are cleared below, since the request needs the tokens.
            const TerminalInfo info = test::await(m_till->api->me());
            test::await(
                m_till->db->saveTerminal(info, QStringLiteral("install-1"), m_till->fx->clock.now(), m_till->fx->clock.now()));
        }
        if (!tokens) {
            test::await(m_till->fx->store->clearDeviceSecrets());
        }
        m_till->restart();
        test::await(m_till->device->restore());
        QCOMPARE(m_till->device->reason() == DeviceLockReason::sessionExpired, expired);
        // Rules out any other reason in the rows that expect none, which the comparison above
        // would let through.
        QVERIFY(!m_till->device->reason() || expired);
    }

    // The cashiers the backend sends, stored as a sync would.
    QString storeCashier()
    {
        const std::string id = m_till->fx->backend.addCashier("Asha", "123456", {"cashier"}, {}, 1000);
        test::await(m_till->db->replaceCashiers(test::await(m_till->api->cashiers()).cashiers));
        return QString::fromStdString(id);
    }

    void loginFindsOutTheTerminalState()
    {
        const QString cashier = storeCashier();
        LoginHooks hooks;
        // The hook lets a login ask the office for the terminal's state first, so the decision
        // rests on the current state and not on the last one seen.
        hooks.checkStatus
            = [this]() -> QCoro::Task<void> { co_await checkTerminalStatus(*m_till->api, *m_till->device, m_till->fx->clock); };
        hooks.revoked = [this] { return m_till->device->isRevoked(); };
        SessionController session(*m_till->db, m_till->fx->clock, hooks);

        // The branch is back on: the login's status check ends the block.
        m_till->device->block(QStringLiteral("branch_inactive"));
        LoginResult r = test::await(session.login(cashier, QStringLiteral("123456")));
        QVERIFY(std::holds_alternative<LoginOk>(r));
        QCOMPARE(m_till->device->reason(), std::nullopt);

        // Revoked meanwhile: nobody signs in, whatever the PIN.
        session.lock();
        setTerminal([](fakebackend::TerminalRecord& t) { t.revoked = true; });
        r = test::await(session.login(cashier, QStringLiteral("123456")));
        // The PIN is the right one, yet the result is that of an unknown user: the revocation
        // found during the status check decides.
        QVERIFY(std::holds_alternative<LoginUnknownUser>(r));
        QVERIFY(m_till->device->isRevoked());
    }

    // backendProvider's callbacks reach the app-wide controllers through the
    // container, and a revocation signs the cashier out.
    void providersWireTheVerdicts()
    {
        // Goes through the till's own api and database; the container below shares that database
        // and so finds the cashier.
        const QString cashier = storeCashier();
        ProviderContainer c;
        c.overrideWith(secureStoreProvider, m_till->fx->sharedStore());
        c.overrideWith(dbProvider, std::shared_ptr<AppDb>(m_till->db.get(), [](AppDb*) {}));
        HttpBackendOptions options;
        options.baseUrl = QString::fromStdString(m_till->fx->backend.baseUrl());
        options.clock = &m_till->fx->clock;
        // The callbacks find their controllers through this container, so the verdicts land on its
        // controllers and not on the till's own pair. That is why the checks below read from c.
        // The overrides are in place before the first read, so each controller is built on them.
        c.overrideWith(backendProvider,
            std::shared_ptr<BackendApi>(
                HttpBackendApi::create(deviceCallbacks(c), m_till->fx->reporter, *m_till->fx->store, options)));

        std::shared_ptr<SessionController> session = c.read(sessionControllerProvider);
        QVERIFY(std::holds_alternative<LoginOk>(test::await(session->login(cashier, QStringLiteral("123456")))));
        QVERIFY(session->state().session);

        m_till->fx->backend.update([](fakebackend::BackendState& s) { s.tenantActive = false; });
        // Uses the container form of the check, which takes the api, the device controller and the
        // clock from c.
        test::await(checkTerminalStatus(c));
        QCOMPARE(c.read(deviceControllerProvider)->reason(), std::optional(DeviceLockReason::tenantInactive));

        setTerminal([](fakebackend::TerminalRecord& t) { t.revoked = true; });
        test::await(checkTerminalStatus(c));
        QVERIFY(c.read(deviceControllerProvider)->isRevoked());
        QVERIFY(!session->state().session);
        // No bills are queued, so the handover has nothing to send and is done by the time the
        // check returns.
        QVERIFY(c.read(handoverProvider)->state().done);
        QVERIFY(!m_till->hasTokens());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the test's meta-object code would be missing at link time.
POS_TEST_MAIN(GateTest)
#include "gate_test.moc"
