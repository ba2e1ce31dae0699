/*
 * Covers the cashier side of AppDb: replacing the whole list, the failed PIN entries kept beside
 * it, lookups of active users and the watch that reports changes. Each test gets a new database in
 * its own folder, filled through replaceCashiers. Raw SQL is used to read tables directly, to set
 * the active flag, or to plant triggers that make a write fail halfway. The role and permission
 * checks call static functions and use no stored data.
 */
#include "core/db/app_db.h"
#include "core/storage/memory_secret_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/db_support.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

using namespace pos;
using pos::test::await;
using pos::test::runNow;

namespace {

// The PIN itself is the same for every cashier made here, so pinVersion alone tells the store that
// a PIN has changed.
ServerCashier cashierStoreCashier(const QString& id, const QString& name, qint64 pinVersion, QStringList roles = {QStringLiteral("cashier")})
{
    ServerCashier s;
    s.id = id;
    s.name = name;
    s.roles = std::move(roles);
    s.permissions = {QStringLiteral("orders:discount"), QStringLiteral("orders:refund")};
    s.pin = PinVerifier{QStringLiteral("pbkdf2_sha512"), 120000, QStringLiteral("c2FsdA=="), QStringLiteral("aGFzaA==")};
    s.pinVersion = pinVersion;
    s.updatedAt = QDateTime::fromSecsSinceEpoch(1760000000);
    return s;
}

QStringList cashierStoreNames(const std::vector<AppUser>& rows) { return pos::test::pluck(rows, &AppUser::name); }

} // namespace

class CashierStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared before m_db and therefore destroyed after it. One clock serves all the tests; init
    // does not replace it.
    pos::test::FakeClock m_clock;
    std::unique_ptr<AppDb> m_db;

    // Reads the table directly, so records without a matching cashier show up too.
    QStringList attemptIds()
    {
        return runNow(*m_db, [](Connection& c) {
            QStringList ids;
            c.query(QStringLiteral("SELECT user_id FROM pin_attempts ORDER BY user_id"), {},
                [&](const ResultRow& r) { ids << r.text(0); });
            return ids;
        });
    }
    // Includes inactive users, which findActiveUser and the watch leave out.
    QStringList userIds()
    {
        return runNow(*m_db, [](Connection& c) {
            QStringList ids;
            c.query(QStringLiteral("SELECT id FROM users ORDER BY id"), {}, [&](const ResultRow& r) { ids << r.text(0); });
            return ids;
        });
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        auto store = std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>());
        m_db = AppDb::encrypted(store, m_dir->path(), m_clock);
    }
    // Closes the database while its folder still exists. The next init replaces m_dir first, which
    // deletes the old folder.
    void cleanup() { m_db.reset(); }

    void roleLabel_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("one word") << QStringList{"cashier"} << "Cashier";
        QTest::newRow("two words") << QStringList{"store_manager"} << "Store Manager";
        QTest::newRow("two roles in order") << QStringList{"cashier", "store_manager"} << "Cashier, Store Manager";
        // Empty parts between, before and after the underscores are dropped, so only store and
        // manager are left to be joined by one space.
        QTest::newRow("stray underscores") << QStringList{"__store__manager_"} << "Store Manager";
        // Only the first letter of each word is raised and the rest stays, so mIxed becomes MIxed
        // and ADMIN is not lowered.
        QTest::newRow("rest unchanged") << QStringList{"pos_ADMIN", "mIxed"} << "Pos ADMIN, MIxed";
    }
    void roleLabel()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, label);
        QCOMPARE(CashierStore::roleLabel(roles), label);
    }

    void permissionText_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("text");
        // Kept apart from the input because encoding can lose characters: a"b" is stored as ab and
        // comes back that way.
        QTest::addColumn<QStringList>("readBack");
        QTest::newRow("none") << QStringList{} << "[]" << QStringList{};
        QTest::newRow("in order, no spaces")
            << QStringList{"orders:discount", "reports:view"} << R"(["orders:discount","reports:view"])"
            << QStringList{"orders:discount", "reports:view"};
        QTest::newRow("double quotes dropped") << QStringList{"a\"b\""} << R"(["ab"])" << QStringList{"ab"};
        QTest::newRow("backslash and tab still read back")
            << QStringList{"a\\b\tc"} << R"(["a\\b\u0009c"])" << QStringList{"a\\b\tc"};
    }
    void permissionText()
    {
        QFETCH(QStringList, permissions);
        QFETCH(QString, text);
        QFETCH(QStringList, readBack);
        const QString encoded = CashierStore::encodePermissions(permissions);
        // The stored text is compared exactly, spacing included, before it is parsed; valid JSON
        // alone would not be enough.
        QCOMPARE(encoded, text);
        const QJsonDocument doc = QJsonDocument::fromJson(encoded.toUtf8());
        QVERIFY(doc.isArray());
        QStringList read;
        for (const auto& v : doc.array()) {
            read << v.toString();
        }
        QCOMPARE(read, readBack);
    }

    void replaceWritesEveryColumn()
    {
        await(m_db->replaceCashiers({cashierStoreCashier("u1", "Asha", 4, {"cashier", "store_manager"})}));
        AppUser expected;
        expected.id = "u1";
        expected.name = "Asha";
        expected.role = "Cashier, Store Manager";
        expected.pinHash = "aGFzaA==";
        expected.pinSalt = "c2FsdA==";
        expected.isActive = true;
        expected.updatedAt = QDateTime::fromSecsSinceEpoch(1760000000);
        expected.pinScheme = "pbkdf2_sha512";
        expected.pinIterations = 120000;
        expected.pinVersion = 4;
        expected.permissionsJson = R"(["orders:discount","orders:refund"])";
        const auto found = await(m_db->findActiveUser("u1"));
        QVERIFY(found);
        QCOMPARE(rowText<Users>(*found), rowText<Users>(expected));

        // A later replacement overwrites all of it, the active flag included.
        runNow(*m_db, [](Connection& c) { c.execute(QStringLiteral("UPDATE users SET is_active = 0")); });
        // Empty roles and permissions must overwrite the old values, giving an empty role and []
        // instead of leaving the earlier text in place.
        auto changed = cashierStoreCashier("u1", "Asha R", 4, {});
        changed.permissions = {};
        await(m_db->replaceCashiers({changed}));
        const auto again = await(m_db->findActiveUser("u1"));
        // The row was set inactive above, so finding it here proves that the replacement made it
        // active again.
        QVERIFY(again);
        QCOMPARE(again->name, QStringLiteral("Asha R"));
        QCOMPARE(again->role, QString());
        QCOMPARE(again->permissionsJson, QStringLiteral("[]"));
    }

    void replaceKeepsOrClearsFailedEntries()
    {
        await(m_db->replaceCashiers({cashierStoreCashier("a", "Amit", 1), cashierStoreCashier("b", "Bina", 1)}));
        // Taken from the fake clock, so the very same time can be compared after its trip through
        // the database.
        const QDateTime lock = m_clock.now().addSecs(30);
        await(m_db->savePinAttempts("a", 5, lock));
        await(m_db->savePinAttempts("b", 2, lock));
        await(m_db->savePinAttempts("ghost", 1)); // no cashier row at all

        // Only a's PIN changed: a starts clean, b keeps its count and lock
        // across replacements, and the stray record goes.
        for (int i = 0; i < 2; ++i) {
            // In the first pass a goes from PIN version 1 to 2 and loses its record, while b only
            // changes its name and keeps version 1. The second pass sends the same list again, to
            // show that b's record also survives a replacement that changes nothing.
            await(m_db->replaceCashiers({cashierStoreCashier("a", "Amit", 2), cashierStoreCashier("b", "Bina K", 1)}));
        }
        QCOMPARE(attemptIds(), (QStringList{"b"}));
        const auto b = await(m_db->pinAttemptsFor("b"));
        QVERIFY(b);
        QCOMPARE(b->failed, qint64(2));
        QCOMPARE(b->lockedUntil, std::optional<QDateTime>(lock));

        // A cashier dropped from the list goes with its record.
        await(m_db->savePinAttempts("a", 1));
        // Here a has a new record but is no longer in the list, so both its user row and its
        // record go.
        await(m_db->replaceCashiers({cashierStoreCashier("b", "Bina K", 1)}));
        QCOMPARE(userIds(), (QStringList{"b"}));
        QCOMPARE(attemptIds(), (QStringList{"b"}));

        // An empty list is a real replacement and clears both tables; it is not taken as nothing
        // to do.
        await(m_db->replaceCashiers({}));
        QCOMPARE(userIds(), QStringList());
        QCOMPARE(attemptIds(), QStringList());
    }

    void replaceWithTheSameIdTwiceKeepsTheLaterEntry()
    {
        // A repeated id must not fail on the primary key; the entries are applied in order, so the
        // second one wins.
        await(m_db->replaceCashiers({cashierStoreCashier("a", "First", 1), cashierStoreCashier("a", "Second", 1)}));
        QCOMPARE(userIds(), (QStringList{"a"}));
        QCOMPARE(await(m_db->findActiveUser("a"))->name, QStringLiteral("Second"));
    }

    void failedReplaceKeepsThePreviousList()
    {
        await(m_db->replaceCashiers({cashierStoreCashier("a", "Amit", 1), cashierStoreCashier("b", "Bina", 1)}));
        await(m_db->savePinAttempts("a", 3));
        runNow(*m_db, [](Connection& c) {
            // Refuses only the id bad, so the entry for a can be written first. RAISE(FAIL) keeps
            // what was done before it, which leaves the undoing to the transaction.
            c.execute(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE INSERT ON users WHEN NEW.id = 'bad' BEGIN SELECT RAISE(FAIL, 'refused'); END"));
        });
        QVERIFY_THROWS_EXCEPTION(
            DatabaseException, await(m_db->replaceCashiers({cashierStoreCashier("a", "Amit", 2), cashierStoreCashier("bad", "Bad", 1)})));
        QCOMPARE(userIds(), (QStringList{"a", "b"}));
        // The refused list gave a PIN version 2, which would have cleared its record. The count of
        // 3 shows that the records roll back together with the users.
        QCOMPARE(await(m_db->pinAttemptsFor("a"))->failed, qint64(3));

        // Nested in a caller's transaction, it goes when the caller fails.
        const auto failingCycle = [](Connection& c) {
            // Works on the connection it is given, inside the caller's transaction. The write
            // succeeds, and the throw that follows has to take it back.
            CashierStore::replaceCashiersIn(c, {cashierStoreCashier("c", "Chetan", 1)});
            throw DatabaseException(QStringLiteral("catalog pull failed"));
        };
        QVERIFY_THROWS_EXCEPTION(DatabaseException, pos::test::transactNow(*m_db, failingCycle));
        QCOMPARE(userIds(), (QStringList{"a", "b"}));
    }

    void findActiveUserSkipsInactiveAndUnknown()
    {
        await(m_db->replaceCashiers({cashierStoreCashier("a", "Amit", 1), cashierStoreCashier("b", "Bina", 1)}));
        // Set by raw SQL because replaceCashiers writes every cashier as active.
        runNow(*m_db, [](Connection& c) { c.execute(QStringLiteral("UPDATE users SET is_active = 0 WHERE id = 'b'")); });
        QVERIFY(await(m_db->findActiveUser("a")));
        QVERIFY(!await(m_db->findActiveUser("b")));
        QVERIFY(!await(m_db->findActiveUser("nobody")));
    }

    void pinAttemptsSaveAndClear()
    {
        QVERIFY(!await(m_db->pinAttemptsFor("a")));
        await(m_db->savePinAttempts("a", 5, m_clock.now()));
        // Saving without a lock-out time clears the stored one.
        await(m_db->savePinAttempts("a", 1));
        const auto a = await(m_db->pinAttemptsFor("a"));
        QVERIFY(a);
        QCOMPARE(a->failed, qint64(1));
        QCOMPARE(a->lockedUntil, std::optional<QDateTime>());

        await(m_db->clearPinAttempts("a"));
        QVERIFY(!await(m_db->pinAttemptsFor("a")));
        // Clearing a record that does not exist is no error.
        await(m_db->clearPinAttempts("never-there"));
    }

    void watchActiveUsersInByteOrder()
    {
        auto watch = m_db->watchActiveUsers();
        QSignalSpy updates(watch.get(), &QueryWatchBase::updated);
        // The first result comes through the event loop. The value is dereferenced below, so it
        // has to be there first.
        QVERIFY(updates.wait(pos::test::kWaitMs));
        QCOMPARE(cashierStoreNames(*watch->value()), QStringList());

        await(m_db->replaceCashiers({cashierStoreCashier("1", "amit", 1), cashierStoreCashier("2", "Zara", 1), cashierStoreCashier("3", "Bina", 1)}));
        // Byte order puts capitals first: B is 66, Z is 90 and a is 97, whatever order the
        // cashiers were sent in.
        POS_TRY_COMPARE(cashierStoreNames(*watch->value()), (QStringList{"Bina", "Zara", "amit"}));

        // Changed past the cashier functions, to show that the watch reacts to the table itself
        // and drops a user who turns inactive.
        runNow(*m_db, [](Connection& c) { c.execute(QStringLiteral("UPDATE users SET is_active = 0 WHERE id = '2'")); });
        POS_TRY_COMPARE(cashierStoreNames(*watch->value()), (QStringList{"Bina", "amit"}));

        await(m_db->replaceCashiers({}));
        POS_TRY_COMPARE(cashierStoreNames(*watch->value()), QStringList());
    }
};

POS_TEST_GUILESS_MAIN(CashierStoreTest)
#include "cashier_store_test.moc"
