/*
 * Runs whole pairings through the controller and then looks at what they left behind: the refresh
 * and access tokens in the secure store, the terminal's config row in the database, and the bills,
 * returns and office entries still waiting there. A pairing code decides which terminal is asked
 * for, and the tests switch between two of them. The rule under test is that tokens and row belong
 * to the same terminal after success, failure or refusal, and that waiting work is dropped only
 * once its loss is confirmed.
 */
#include "core/db/app_db.h"
#include "features/pairing/pairing_controller.h"
#include "support/await.h"
#include "support/backend_fixture.h"
#include "support/db_support.h"
#include "support/test_main.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace pos;

namespace {

constexpr auto kOtherTerminal = "term_blr01_t2";

} // namespace

// Pairing against the fake backend, over a real database and an in-memory
// secure store.
class PairingControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Owns the store, clock, backend and reporter that the database and the controller are built
    // from. It is declared before both, so it also outlives them if the members are destroyed
    // without cleanup().
    std::unique_ptr<test::BackendFixture> m_fx;
    std::unique_ptr<AppDb> m_db;
    std::unique_ptr<PairingController> m_pairing;
    // Counts the calls of the acknowledge hook. One test object serves all the slots, so init()
    // has to set it back to 0.
    int m_acknowledged = 0;

    // Waits for the pairing to finish before reading the state. A refusal, a failure and an open
    // question show up there, not in a return value.
    PairingState pair(const QString& code)
    {
        test::await(m_pairing->pair(code));
        return m_pairing->state();
    }
    // An absent entry reads as an empty string here, so a test that must prove absence asks
    // contains() instead.
    QString storedRefresh() const { return m_fx->secrets->entries.value(SecureStore::kRefreshToken); }
    std::optional<TerminalConfig> row() { return test::await(m_db->getConfig()); }
    qint64 unsent() { return test::await(m_db->queueReport()).unsent; }

private slots:
    void init()
    {
        // QTest calls init() before every test slot. The fresh directory gives each one an empty
        // database, so no row or queued bill carries over.
        m_dir = std::make_unique<QTemporaryDir>();
        m_fx = std::make_unique<test::BackendFixture>();
        m_fx->backend.seedDemo();
        // A second terminal of the same branch with a code of its own.
        m_fx->backend.update([](fakebackend::BackendState& s) {
            // Copying a seeded record keeps the branch and the other fields the same. Only the id,
            // the code and the install id change, so the copy does not carry the first terminal's
            // install.
            fakebackend::TerminalRecord other = s.terminals.front();
            other.id = kOtherTerminal;
            other.code = "BLR01-T2";
            other.installId.clear();
            s.terminals.push_back(other);
        });
        m_fx->backend.addPairingCode("OTHER-5678", kOtherTerminal, -1);
        // The fixture goes on owning the store, so the shared pointer gets a deleter that does
        // nothing. With the default one the store would be deleted twice.
        m_db = AppDb::encrypted(std::shared_ptr<SecureStore>(m_fx->store.get(), [](SecureStore*) {}), m_dir->path(), m_fx->clock);
        m_acknowledged = 0;
        PairingController::Hooks hooks;
        hooks.acknowledge = [this] { ++m_acknowledged; };
        m_pairing = std::make_unique<PairingController>(*m_db, *m_fx->store, *m_fx->api, m_fx->reporter, m_fx->clock, hooks);
    }
    void cleanup()
    {
        // Torn down in the reverse order of init(): the controller refers to the database, and the
        // database holds a plain pointer into the fixture's store.
        m_pairing.reset();
        m_db.reset();
        m_fx.reset();
    }

    // The code goes out trimmed, with its case, and the till ends up paired.
    void firstPairingStoresEverything()
    {
        // A code of spaces is refused locally, which the count of 0 requests confirms.
        QCOMPARE(pair(QStringLiteral("   ")), PairingState::failed(QStringLiteral("Enter the pairing code")));
        QCOMPARE(m_fx->backend.callCount("POST", "/terminal/pair"), 0);

        QCOMPARE(pair(QStringLiteral("  demo-1234 ")), PairingState{});
        const auto sent = m_fx->backend.requestsTo("POST", "/terminal/pair");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].json()["code"], "demo-1234");
        QCOMPARE(sent[0].json()["platform"], "windows");
        QCOMPARE(row()->terminalId, QString::fromLatin1(fakebackend::FakeBackend::kTerminalId));
        QCOMPARE(row()->pairedAt, m_fx->clock.now());
        const auto users = [](Connection& c) { return CashierStore::activeUsersIn(c).size(); };
        QCOMPARE(test::runNow(*m_db, users), size_t(3));
        QVERIFY(!storedRefresh().isEmpty());
        QCOMPARE(m_acknowledged, 1);
    }

    // A first pairing that fails after its tokens were stored leaves none.
    void failedFirstPairingLeavesNoTokens()
    {
        // The 500 is set on the cashier list, not on the pair request. A refused pair request
        // would hand out no tokens, and there would be nothing to take back.
        m_fx->backend.forceAnswer("GET", "/terminal/cashiers", 500, Json{{"error", {{"message", "down"}}}});
        QCOMPARE(pair(QStringLiteral("DEMO-1234")).error, QStringLiteral("Pairing failed. Please try again."));
        QVERIFY(!m_fx->secrets->entries.contains(SecureStore::kRefreshToken));
        QVERIFY(!m_fx->secrets->entries.contains(SecureStore::kAccessToken));
        QCOMPARE(row(), std::nullopt);
        QCOMPARE(m_acknowledged, 0);
    }

    // A re-pairing that fails after the new tokens were stored puts the
    // previous ones back, so tokens and row stay with the same terminal.
    void failedRePairingRestoresTheTokens()
    {
        QCOMPARE(pair(QStringLiteral("DEMO-1234")), PairingState{});
        const QString before = storedRefresh();
        m_fx->backend.forceAnswer("GET", "/terminal/cashiers", 500, Json{{"error", {{"message", "down"}}}});
        QCOMPARE(pair(QStringLiteral("OTHER-5678")).error, QStringLiteral("Pairing failed. Please try again."));
        QCOMPARE(storedRefresh(), before);
        QCOMPARE(row()->terminalId, QString::fromLatin1(fakebackend::FakeBackend::kTerminalId));
    }

    // Pairing with another terminal while bills wait: nothing happens until
    // the loss is accepted; declining keeps tokens, row and bills.
    void otherTerminalAsksBeforeDroppingBills()
    {
        QCOMPARE(pair(QStringLiteral("DEMO-1234")), PairingState{});
        const QString before = storedRefresh();
        test::await(m_db->enqueue(QStringLiteral("{\"event_id\":\"e1\"}")));
        test::await(m_db->enqueue(QStringLiteral("{\"event_id\":\"e2\"}")));

        QCOMPARE(pair(QStringLiteral("OTHER-5678")), PairingState::asking(2));
        QVERIFY(PairingController::lossSentence(2).contains(QStringLiteral("2 bills")));
        // The space after "bill" matters: without it the check would also accept "1 bills".
        QVERIFY(PairingController::lossSentence(1).contains(QStringLiteral("1 bill ")));
        m_pairing->cancelWipe();
        // A declined question and a finished pairing both end in the default state, so the checks
        // below on token, row and queue are what tell them apart.
        QCOMPARE(m_pairing->state(), PairingState{});
        QCOMPARE(storedRefresh(), before);
        QCOMPARE(row()->terminalId, QString::fromLatin1(fakebackend::FakeBackend::kTerminalId));
        QCOMPARE(unsent(), qint64(2));

        // The same terminal again keeps the bills without asking.
        QCOMPARE(pair(QStringLiteral("DEMO-1234")), PairingState{});
        QCOMPARE(unsent(), qint64(2));

        QCOMPARE(pair(QStringLiteral("OTHER-5678")), PairingState::asking(2));
        test::await(m_pairing->confirmWipe());
        QCOMPARE(m_pairing->state(), PairingState{});
        QCOMPARE(row()->terminalId, QString::fromLatin1(kOtherTerminal));
        QCOMPARE(unsent(), qint64(0));
        QVERIFY(storedRefresh() != before);
    }

    // Returns and exchanges the office never answered are dropped by the
    // wipe too: asked for and named like bills.
    void otherTerminalAsksBeforeDroppingKeptReturns()
    {
        QCOMPARE(pair(QStringLiteral("DEMO-1234")), PairingState{});
        KeptReturnRow kept;
        kept.eventId = QStringLiteral("k1");
        kept.createdAt = m_fx->clock.now();
        kept.bodyJson = QStringLiteral("{}");
        test::await(m_db->keepReturn(kept));

        // The false result does not mean the entry was dropped: the question below counts it as
        // its third number, after 0 bills and 1 return.
        QVERIFY(!test::await(m_db->keepOfficeWrite(test::keptPurchaseOrderWrite())));

        QCOMPARE(pair(QStringLiteral("OTHER-5678")), PairingState::asking(0, 1, 1));
        QVERIFY(PairingController::lossSentence(0, 1).contains(QStringLiteral("holds 1 return or exchange that")));
        QVERIFY(PairingController::lossSentence(2, 3).contains(QStringLiteral("holds 2 bills and 3 returns or exchanges that")));
        QVERIFY(PairingController::lossSentence(0, 0, 2).contains(QStringLiteral("holds 2 back-office entries that")));
        // Kinds with a count of 0 are left out of the sentence. Two kinds are joined by "and",
        // three by a comma and then "and".
        QVERIFY(PairingController::lossSentence(2, 1, 1).contains(
            QStringLiteral("holds 2 bills, 1 return or exchange and 1 back-office entry that")));
        test::await(m_pairing->confirmWipe());
        QCOMPARE(row()->terminalId, QString::fromLatin1(kOtherTerminal));
        QCOMPARE(test::await(m_db->keptReturnCount()), qint64(0));
        QCOMPARE(test::await(m_db->keptOfficeWriteCount()), qint64(0));
    }

    // Without bills a pairing with another terminal wipes at once.
    void otherTerminalWithoutBillsWipes()
    {
        QCOMPARE(pair(QStringLiteral("DEMO-1234")), PairingState{});
        // The default state, not asking(0), is expected: an empty queue raises no question, so no
        // confirmWipe() is needed.
        QCOMPARE(pair(QStringLiteral("OTHER-5678")), PairingState{});
        QCOMPARE(row()->terminalId, QString::fromLatin1(kOtherTerminal));
    }
};

POS_TEST_MAIN(PairingControllerTest)
#include "pairing_controller_test.moc"
