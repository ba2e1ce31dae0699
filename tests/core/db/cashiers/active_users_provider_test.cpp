/*
 * Checks that the provided user list follows the database and stays alive when nobody watches it.
 * The notifier starts out loading, then holds an empty list, and picks up replaced cashiers
 * without being asked again.
 */
#include "core/db/active_users_provider.h"
#include "core/db/db_provider.h"
#include "core/storage/memory_secret_backend.h"

#include <QTemporaryDir>
#include <QTest>

#include "support/await.h"
#include "support/test_main.h"

using namespace pos;

namespace {

ServerCashier cashier(const QString& id, const QString& name)
{
    ServerCashier s;
    s.id = id;
    s.name = name;
    s.pin = PinVerifier{QStringLiteral("pbkdf2_sha256"), 210000, QStringLiteral("s"), QStringLiteral("h")};
    s.pinVersion = 1;
    s.updatedAt = QDateTime::fromSecsSinceEpoch(1760000000);
    return s;
}

// Gives an empty list both while loading and when there are no users, so the test waits for
// hasValue before relying on it.
QStringList names(const ActiveUsersNotifier& n)
{
    QStringList out;
    if (n.state().value) {
        for (const auto& u : *n.state().value) {
            out << u.name;
        }
    }
    return out;
}

} // namespace

class ActiveUsersProviderTest : public QObject {
    Q_OBJECT

private slots:
    void followsTheCashiersAndOutlivesItsWatchers()
    {
        QTemporaryDir dir;
        std::shared_ptr<AppDb> db
            = AppDb::encrypted(std::make_shared<SecureStore>(std::make_shared<MemorySecretBackend>()), dir.path());
        ProviderContainer container;
        // Set before the first watch, so that the user list is built on this database.
        container.overrideWith(dbProvider, db);

        auto users = container.watch(activeUsersProvider);
        QVERIFY(users->state().isLoading());
        POS_TRY_VERIFY(users->state().hasValue());
        QCOMPARE(names(*users), QStringList());

        pos::test::await(db->replaceCashiers({cashier("1", "amit"), cashier("2", "Zara")}));
        // Names sort by byte value: Z is 90 and a is 97, so Zara comes before amit.
        POS_TRY_COMPARE(names(*users), (QStringList{"Zara", "amit"}));

        // The login screen going away does not drop the list.
        const ActiveUsersNotifier* held = users.get();
        users.reset();
        QVERIFY(container.exists(activeUsersProvider));
        // The same address shows that the notifier was kept, not built anew by this read.
        QCOMPARE(container.read(activeUsersProvider).get(), held);
    }
};

POS_TEST_GUILESS_MAIN(ActiveUsersProviderTest)
#include "active_users_provider_test.moc"
