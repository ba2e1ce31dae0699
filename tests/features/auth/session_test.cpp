/*
 * Checks signing in, locking and permissions with SessionController over an encrypted database in
 * a temporary directory. Each login reads the cashier's verifier and permissions from that
 * database and keeps the count of wrong PINs there, so tests change or inspect the tables to set a
 * case up and confirm it. A fake clock is moved by hand to step through a lock-out without
 * waiting. The last tests need no database: they ask permitted() and the Session name helpers
 * directly.
 */
#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"
#include "features/auth/permitted.h"
#include "features/auth/session_controller.h"
#include "support/await.h"
#include "support/db_support.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace pos;
using namespace std::chrono_literals;

namespace {

// PIN 123456 at 1000 iterations (openssl kdf).
const QString kSalt = QStringLiteral("a1b2c3d4e5f60718");
const QString kHash = QStringLiteral("c2a9b9b001274dd56ab92e66ca15a7e890551f19754cdf1cfe77b103cb5f5653");
const QString kPin = QStringLiteral("123456");

// Gives each cashier the same verifier, so kPin signs in any of them and results differ by id,
// permissions or count. With 1000 iterations one check stays quick.
ServerCashier cashier(const QString& id, const QString& name, QStringList permissions = {})
{
    ServerCashier c;
    c.id = id;
    c.name = name;
    c.roles = {QStringLiteral("cashier")};
    c.permissions = std::move(permissions);
    c.pin = PinVerifier{QStringLiteral("pbkdf2_sha256"), 1000, kSalt, kHash};
    c.pinVersion = 1;
    c.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
    return c;
}

// Turns the result variant into one short text, so a test compares outcome and detail together.
// What is none of the three named kinds comes out as "unknown".
QString describe(const LoginResult& r)
{
    if (std::holds_alternative<LoginOk>(r)) {
        return QStringLiteral("ok");
    }
    if (auto* w = std::get_if<LoginWrongPin>(&r)) {
        return QStringLiteral("wrong %1").arg(w->attemptsLeft);
    }
    if (auto* l = std::get_if<LoginLockedOut>(&r)) {
        // Milliseconds become seconds as a double: 18000 gives "locked 18s", while 18500 would
        // give "locked 18.5s", so a partial second cannot hide.
        return QStringLiteral("locked %1s").arg(double(l->remaining.count()) / 1000.0);
    }
    return QStringLiteral("unknown");
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<MemorySecretBackend> m_secrets;
    std::shared_ptr<SecureStore> m_store;
    std::unique_ptr<test::FakeClock> m_clock;
    std::unique_ptr<AppDb> m_db;

    QString login(SessionController& s, const QString& id, const QString& pin) { return describe(test::await(s.login(id, pin))); }
    // Writes the column directly, which lets a test store text that is not a valid permission list
    // and change it while a session is open.
    void setPermissionsJson(const QString& id, const QString& json)
    {
        test::runNow(*m_db, [id, json](Connection& c) {
            c.execute(QStringLiteral("UPDATE users SET permissions_json = ? WHERE id = ?"), {json, id});
        });
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_secrets = std::make_shared<MemorySecretBackend>();
        m_clock = std::make_unique<test::FakeClock>();
        // The store takes the clock by reference, and the database below takes both, so they are
        // built in this order.
        m_store = std::make_shared<SecureStore>(m_secrets, *m_clock);
        m_db = AppDb::encrypted(m_store, m_dir->path(), *m_clock);
        // Here u1 holds orders:discount and u2 holds nothing.
        test::await(m_db->replaceCashiers(
            {cashier(QStringLiteral("u1"), QStringLiteral("Asha Rao Menon"), {QStringLiteral("orders:discount")}),
                cashier(QStringLiteral("u2"), QStringLiteral("Ravi"))}));
    }
    void cleanup()
    {
        // Closed before the next init() replaces m_dir, which deletes the old directory and the
        // database files in it. The store goes after the database that was opened with it.
        m_db.reset();
        m_store.reset();
    }

    void fiveTriesThenLockOut()
    {
        SessionController s(*m_db, *m_clock);
        QCOMPARE(login(s, "u1", "000000"), QStringLiteral("wrong 4"));
        QCOMPARE(login(s, "u1", "000001"), QStringLiteral("wrong 3"));
        QCOMPARE(login(s, "u1", "000002"), QStringLiteral("wrong 2"));
        QCOMPARE(login(s, "u1", "000003"), QStringLiteral("wrong 1"));
        QCOMPARE(login(s, "u1", "000004"), QStringLiteral("locked 30s"));
        // Within the lock-out even the right PIN is not looked at.
        m_clock->advanceSecs(12);
        // 12 of the 30 seconds have passed, leaving 18. The right PIN neither opens a session nor
        // restarts the wait.
        QCOMPARE(login(s, "u1", kPin), QStringLiteral("locked 18s"));
        QVERIFY(!s.state().session);
        // Only that cashier is locked.
        QCOMPARE(login(s, "u2", "999999"), QStringLiteral("wrong 4"));
        QCOMPARE(login(s, "u2", kPin), QStringLiteral("ok"));
        QCOMPARE(s.state().session->cashierId, QStringLiteral("u2"));

        // After the lock-out the count starts again.
        m_clock->advanceSecs(19);
        // 12 + 19 = 31 seconds is past the 30 of the lock-out. This wrong try counts as the first
        // of five again, so the row holds one failure and no lock time.
        QCOMPARE(login(s, "u1", "000005"), QStringLiteral("wrong 4"));
        QCOMPARE(test::await(m_db->pinAttemptsFor("u1"))->failed, qint64(1));
        QVERIFY(!test::await(m_db->pinAttemptsFor("u1"))->lockedUntil);
    }

    void rightPinClearsTheCount()
    {
        SessionController s(*m_db, *m_clock);
        for (int i = 0; i < 3; ++i) {
            login(s, "u1", "000000");
        }
        QCOMPARE(login(s, "u1", kPin), QStringLiteral("ok"));
        // The row itself is gone, not set to zero, so the next wrong PIN starts from four left.
        QVERIFY(!test::await(m_db->pinAttemptsFor("u1")));
        s.logout();
        QCOMPARE(login(s, "u1", "000000"), QStringLiteral("wrong 4"));
    }

    void limitsAreConstructorValues()
    {
        // Three tries and 60 seconds in place of five and 30; the empty braces leave the hooks at
        // their defaults.
        SessionController s(*m_db, *m_clock, {}, LoginLimits{3, 60s});
        QCOMPARE(login(s, "u1", "000000"), QStringLiteral("wrong 2"));
        QCOMPARE(login(s, "u1", "000000"), QStringLiteral("wrong 1"));
        QCOMPARE(login(s, "u1", "000000"), QStringLiteral("locked 60s"));
    }

    void shortPinsAndUnknownCashiers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("revoked");
        QTest::addColumn<QString>("answer");
        // A PIN of the wrong length is answered like any wrong PIN and uses up a try.
        QTest::newRow("five digits") << "u1"
                                     << "12345" << false << "wrong 4";
        QTest::newRow("seven digits") << "u1"
                                      << "1234567" << false << "wrong 4";
        QTest::newRow("not a cashier") << "nobody"
                                       << "123456" << false << "unknown";
        // The id and PIN are both right here, so the refusal comes from the revoked hook alone.
        QTest::newRow("revoked terminal") << "u1"
                                          << "123456" << true << "unknown";
    }
    void shortPinsAndUnknownCashiers()
    {
        QFETCH(QString, id);
        QFETCH(QString, pin);
        QFETCH(bool, revoked);
        QFETCH(QString, answer);
        int checks = 0;
        LoginHooks hooks;
        // Counts through a reference, so the counter has to outlive the controller; it does, being
        // declared before it.
        hooks.checkStatus = [&checks]() -> QCoro::Task<void> {
            ++checks;
            co_return;
        };
        hooks.revoked = [revoked] { return revoked; };
        SessionController s(*m_db, *m_clock, hooks);
        QCOMPARE(login(s, id, pin), answer);
        // The status is asked for exactly once a login, whatever the answer turns out to be.
        QCOMPARE(checks, 1);
        QVERIFY(!s.state().session);
    }

    void inactiveCashierCannotSignIn()
    {
        // The new list replaces the old one, and u1 is not in it, so the right PIN no longer
        // helps.
        test::await(m_db->replaceCashiers({cashier(QStringLiteral("u2"), QStringLiteral("Ravi"))}));
        SessionController s(*m_db, *m_clock);
        QCOMPARE(login(s, "u1", kPin), QStringLiteral("unknown"));
    }

    void unlockKeepsTheSameSession()
    {
        SessionController s(*m_db, *m_clock);
        QCOMPARE(login(s, "u1", kPin), QStringLiteral("ok"));
        // Keeps the first session alive to the end, so its address cannot be reused by the later
        // login it is compared with.
        const auto first = s.state().session;
        QVERIFY(permitted(first, Permission::discount));
        s.lock();
        QVERIFY(s.state().locked);
        // A second lock leaves the state as it is and does not toggle it back.
        s.lock();
        QVERIFY(s.state().locked);
        // The backend changed the permissions meanwhile: an unlock keeps them.
        setPermissionsJson("u1", QStringLiteral("[\"barcodes:print\"]"));
        // A login by the same cashier while locked is an unlock: it still needs the PIN but hands
        // back the same session object, old permissions included.
        QCOMPARE(login(s, "u1", kPin), QStringLiteral("ok"));
        QVERIFY(!s.state().locked);
        QCOMPARE(s.state().session.get(), first.get());
        QVERIFY(permitted(s.state().session, Permission::discount));
        // A fresh login reads them again.
        s.logout();
        QVERIFY(!s.state().session && !s.state().locked);
        QCOMPARE(login(s, "u1", kPin), QStringLiteral("ok"));
        QVERIFY(s.state().session.get() != first.get());
        QVERIFY(permitted(s.state().session, Permission::printLabels));
        QVERIFY(!permitted(s.state().session, Permission::discount));
    }

    void lockWithoutSessionDoesNothing()
    {
        SessionController s(*m_db, *m_clock);
        // With nobody signed in there is no session to come back to, so the flag stays false.
        s.lock();
        QVERIFY(!s.state().locked);
    }

    void databaseFailureReachesTheCaller()
    {
        SessionController s(*m_db, *m_clock);
        // Without this table tries cannot be counted. The error has to leave login() as an
        // exception, not as one of its results, and even the right PIN must open no session.
        test::runNow(*m_db, [](Connection& c) { c.exec(QStringLiteral("DROP TABLE pin_attempts")); });
        QVERIFY_THROWS_EXCEPTION(std::exception, test::await(s.login(QStringLiteral("u1"), kPin)));
        QVERIFY(!s.state().session);
    }

    void permissions_data()
    {
        QTest::addColumn<QString>("json");
        // Values of the Permission enum as integers; a permission missing from the list must be
        // refused.
        QTest::addColumn<QList<int>>("granted");
        QTest::newRow("empty list") << "[]" << QList<int>{};
        QTest::newRow("not json") << "orders:discount" << QList<int>{};
        QTest::newRow("numbers") << "[1,2]" << QList<int>{};
        // One entry that is not text voids the whole list, so orders:discount is not granted
        // either.
        QTest::newRow("a number among texts") << "[\"orders:discount\",3]" << QList<int>{};
        QTest::newRow("an object") << "{\"orders:discount\":true}" << QList<int>{};
        QTest::newRow("case differs") << "[\"Orders:Discount\"]" << QList<int>{};
        QTest::newRow("no wildcard") << "[\"*\",\"orders:*\"]" << QList<int>{};
        QTest::newRow("two") << "[\"wholesale_till:credit\",\"suppliers:view\"]"
                             << QList<int>{int(Permission::onAccount), int(Permission::viewSuppliers)};
        // The numbers are compared as a set. Swapping two enum values within 0 to 11 goes
        // unnoticed here, but moving one across to 12 or above breaks this row and the back office
        // one.
        QTest::newRow("all twelve")
            << "[\"orders:cancel\",\"orders:discount\",\"payments:refund\",\"orders:return\",\"terminals:manage\","
               "\"barcodes:print\",\"wholesale_till:bill\",\"wholesale_till:credit\",\"wholesale:view\","
               "\"wholesale:dispatch\",\"procurement:view\",\"suppliers:view\"]"
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        QTest::newRow("back office") << "[\"wholesale:create\",\"customer_accounts:view\",\"customer_accounts:create\","
                                        "\"customer_accounts:update\",\"wholesale:receive_payment\",\"price_lists:view\"]"
                                     << QList<int>{12, 13, 14, 15, 16, 17};
        QTest::newRow("receive payment alone")
            << "[\"wholesale:receive_payment\"]" << QList<int>{int(Permission::receivePayments)};
    }
    void permissions()
    {
        QFETCH(QString, json);
        QFETCH(QList<int>, granted);
        setPermissionsJson("u1", json);
        SessionController s(*m_db, *m_clock);
        // Permissions that cannot be read do not stop the sign-in; the cashier comes in with none.
        QCOMPARE(login(s, "u1", kPin), QStringLiteral("ok"));
        // Runs over the whole enum, so a permission granted by mistake fails the row just as a
        // missing one does.
        for (int p = 0; p < kPermissionCount; ++p) {
            QCOMPARE(permitted(s.state().session, Permission(p)), granted.contains(p));
            // The same question asked by string has to give the same answer as the enum value.
            QCOMPARE(permitted(s.state().session, permissionString(Permission(p))), granted.contains(p));
        }
    }

    // A back-office screen's own string, compared exactly; nobody signed in
    // holds nothing.
    void permittedByString_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("held") << true << "customer_accounts:update" << true;
        QTest::newRow("upper-case letter") << true << "customer_accounts:Update" << false;
        QTest::newRow("trailing space") << true << "customer_accounts:update " << false;
        QTest::newRow("area only") << true << "customer_accounts" << false;
        QTest::newRow("not held") << true << "procurement:approve" << false;
        QTest::newRow("nobody signed in") << false << "customer_accounts:update" << false;
    }
    void permittedByString()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, asked);
        QFETCH(bool, allowed);
        // Stays null when nobody is signed in, and permitted() has to answer false for it.
        std::shared_ptr<const Session> session;
        if (signedIn) {
            auto s = std::make_shared<Session>();
            s->permissions = {QStringLiteral("customer_accounts:update")};
            session = s;
        }
        QCOMPARE(permitted(session, asked), allowed);
        QCOMPARE(permitted(session.get(), asked), allowed);
        // Asks for the enum value that stands for customer_accounts:update, so the answer follows
        // signedIn and not the string asked in the row.
        QCOMPARE(permitted(session, Permission::editBusinessAccounts), signedIn);
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("roleLabel");
        QTest::newRow("one word") << "Ravi"
                                  << "cashier"
                                  << "Ravi"
                                  << "Cashier";
        // The first name ends at the first space, and the label raises just the first letter of
        // the role: "store manager" becomes "Store manager".
        QTest::newRow("three words") << "Asha Rao Menon"
                                     << "store manager"
                                     << "Asha"
                                     << "Store manager";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
        QTest::newRow("already capital") << "Li Na"
                                         << "Manager"
                                         << "Li"
                                         << "Manager";
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, role);
        Session s{QStringLiteral("u"), name, role, {}};
        // QTEST compares with the data column of the given name, so these two columns need no
        // QFETCH.
        QTEST(s.firstName(), "firstName");
        QTEST(s.roleLabel(), "roleLabel");
    }
};

POS_TEST_MAIN(SessionTest)
#include "session_test.moc"
