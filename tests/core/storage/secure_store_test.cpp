/*
 * Checks what SecureStore keeps in a secret backend: the database key, the install id, the token
 * pair and the revoked flag. Most tests go through the store to a keychain backend and look at or
 * plant raw entries in that same backend, which shows the stored text as well as the answers. The
 * two tests about failures use a memory backend instead, because it can be told to fail, at once
 * or after a number of writes. Backend calls are tasks, so each one is awaited before the next
 * step.
 */
#include "core/storage/keychain_secret_backend.h"
#include "core/storage/memory_secret_backend.h"
#include "core/storage/secure_store.h"
#include "support/await.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

#include <QRegularExpression>
#include <QTest>
#include <QUuid>

using namespace pos;
using pos::test::await;

// Runs against the real Secret Service (a private gnome-keyring started by
// the test command); each run uses a service name of its own.
class SecureStoreTest : public QObject {
    Q_OBJECT

    test::FakeClock m_clock;
    // Shared with m_store, so a test can plant or inspect an entry without the store's own
    // formatting in between.
    std::shared_ptr<SecretBackend> m_backend;
    std::unique_ptr<SecureStore> m_store;

    void put(const QString& key, const QString& value) { await(m_backend->write(key, value)); }

private slots:
    // QTest calls this before each test and each data row. The fresh UUID gives every call an
    // empty service, so an entry written for one row cannot be found by the next.
    void init()
    {
        m_backend = std::make_shared<KeychainSecretBackend>(
            QStringLiteral("vantrel-test-") + QUuid::createUuid().toString(QUuid::Id128));
        m_store = std::make_unique<SecureStore>(m_backend, m_clock);
    }

    void dbKeyIsMadeOnceAndKept()
    {
        // Asked before dbKey(), which makes the key on its first call; asking alone must not make
        // one.
        QVERIFY(!await(m_store->hasDbKey()));
        const QString key = await(m_store->dbKey());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(key).hasMatch());
        QVERIFY(await(m_store->hasDbKey()));
        QCOMPARE(await(m_store->dbKey()), key);
    }

    void tokensRoundTripToTheMillisecond()
    {
        const QDateTime expiry = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 123));
        await(m_store->saveTokens({QStringLiteral("acc"), QStringLiteral("ref"), expiry}));
        // The stored text is local time with three digits of milliseconds and no zone suffix;
        // dropping the milliseconds would make the comparison with expiry below fail by 123 ms.
        QCOMPARE(await(m_backend->read(QStringLiteral("access_expires_at"))),
            std::optional<QString>(QStringLiteral("2026-03-01T09:30:15.123")));
        const auto pair = await(m_store->readTokens());
        QVERIFY(pair);
        QCOMPARE(pair->accessToken, QStringLiteral("acc"));
        QCOMPARE(pair->refreshToken, QStringLiteral("ref"));
        QCOMPARE(pair->expiresAt, expiry);
    }

    void readTokensNeedsBoth_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<bool>("found");
        // Whether the pair's expiry equals the clock's current time. It has no meaning in rows
        // where no pair is found, and the test skips it there.
        QTest::addColumn<bool>("expiresNow");
        QTest::newRow("only access") << "a"
                                     << ""
                                     << "2030-01-01T00:00:00.000" << false << false;
        QTest::newRow("only refresh") << ""
                                      << "r"
                                      << "2030-01-01T00:00:00.000" << false << false;
        // A bad or missing expiry does not lose the pair: both tokens come back, counted as
        // expiring now.
        QTest::newRow("unreadable expiry") << "a"
                                           << "r"
                                           << "x" << true << true;
        QTest::newRow("no expiry") << "a"
                                   << "r"
                                   << "" << true << true;
        QTest::newRow("good") << "a"
                              << "r"
                              << "2030-01-01T00:00:00.000" << true << false;
    }
    void readTokensNeedsBoth()
    {
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        QFETCH(QString, expiry);
        QFETCH(bool, found);
        QFETCH(bool, expiresNow);
        // An empty column stands for an entry that does not exist, not for one holding empty text.
        if (!access.isEmpty())
            put(QStringLiteral("access_token"), access);
        if (!refresh.isEmpty())
            put(QStringLiteral("refresh_token"), refresh);
        if (!expiry.isEmpty())
            put(QStringLiteral("access_expires_at"), expiry);
        const auto pair = await(m_store->readTokens());
        QCOMPARE(pair.has_value(), found);
        if (pair) {
            // Exact equality works because the fake clock does not move between the read and this
            // line.
            QCOMPARE(pair->expiresAt == m_clock.now(), expiresNow);
        }
    }

    void clearingDeviceSecretsKeepsKeyAndInstallId()
    {
        const QString key = await(m_store->dbKey());
        const QString id = await(m_store->installId());
        // The fixed 4 at the start of the third group is the version digit of a random UUID.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(id)
                    .hasMatch());
        await(m_store->saveTokens({QStringLiteral("a"), QStringLiteral("r"), m_clock.now()}));
        await(m_store->clearDeviceSecrets());
        await(m_store->clearDeviceSecrets()); // deleting what is gone succeeds
        QVERIFY(!await(m_store->readTokens()));
        QCOMPARE(await(m_store->dbKey()), key);
        QCOMPARE(await(m_store->installId()), id);
    }

    void revokedFlagIsExactlyOne()
    {
        QVERIFY(!await(m_store->isRevoked()));
        await(m_store->markRevoked());
        QVERIFY(await(m_store->isRevoked()));
        // Any text is not enough: "true" reads as not revoked, even though the entry exists.
        put(QStringLiteral("revoked_handover"), QStringLiteral("true"));
        QVERIFY(!await(m_store->isRevoked()));
        await(m_store->markRevoked());
        await(m_store->clearRevoked());
        QVERIFY(!await(m_store->isRevoked()));
    }

    // A store that fails part-way through saving a new pair still holds the
    // new refresh token once it got that far: the backend has retired the
    // old one.
    void tokenSaveFailingPartWay_data()
    {
        // How many writes succeed before the backend fails; -1 means no failure. The rows fix the
        // order of saving as refresh token, access token, expiry. After one write the store holds
        // a0 with r1, after two a1 with r1 and still the old expiry of 09:00.
        QTest::addColumn<int>("writes");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QString>("expiry");
        QTest::newRow("first write fails") << 0 << "a0"
                                           << "r0"
                                           << "2026-03-01T09:00:00.000";
        QTest::newRow("second write fails") << 1 << "a0"
                                            << "r1"
                                            << "2026-03-01T09:00:00.000";
        QTest::newRow("third write fails") << 2 << "a1"
                                           << "r1"
                                           << "2026-03-01T09:00:00.000";
        QTest::newRow("none fails") << -1 << "a1"
                                    << "r1"
                                    << "2026-03-01T10:00:00.000";
    }
    void tokenSaveFailingPartWay()
    {
        QFETCH(int, writes);
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        QFETCH(QString, expiry);
        auto memory = std::make_shared<MemorySecretBackend>();
        SecureStore store(memory, m_clock);
        await(store.saveTokens({QStringLiteral("a0"), QStringLiteral("r0"), QDateTime(QDate(2026, 3, 1), QTime(9, 0))}));

        // Reset after the first save, so the limit counts from the second save and not from the
        // writes already made.
        memory->writes = 0;
        memory->writesBeforeFailure = writes;
        const TokenPair fresh{QStringLiteral("a1"), QStringLiteral("r1"), QDateTime(QDate(2026, 3, 1), QTime(10, 0))};
        if (writes >= 0) {
            QVERIFY_THROWS_EXCEPTION(SecureStoreException, await(store.saveTokens(fresh)));
        } else {
            await(store.saveTokens(fresh));
        }
        // Failing is switched off again before the store is read back.
        memory->writesBeforeFailure = -1;
        const auto pair = await(store.readTokens());
        QVERIFY(pair);
        QCOMPARE(pair->accessToken, access);
        QCOMPARE(pair->refreshToken, refresh);
        // Taken from the raw entries, since the row names the exact stored text.
        QCOMPARE(memory->entries.value(QStringLiteral("access_expires_at")), expiry);
    }

    void failingStoreReachesTheCaller()
    {
        auto memory = std::make_shared<MemorySecretBackend>();
        memory->failure = QStringLiteral("locked");
        SecureStore store(memory, m_clock);
        // Must throw and not answer false, which would look the same as a store that holds no key
        // yet.
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, await(store.hasDbKey()));
        QVERIFY_THROWS_EXCEPTION(SecureStoreException, await(store.dbKey()));
        memory->failure.clear();
        QVERIFY(memory->entries.isEmpty()); // a failed write stores nothing
    }
};

POS_TEST_GUILESS_MAIN(SecureStoreTest)
#include "secure_store_test.moc"
