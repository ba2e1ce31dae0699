/*
 * Checks PinHasher's PBKDF2 derivation against known hashes, its refusal of verifiers it cannot
 * use, and that a check still finishes while the bulk pool is occupied. Each known answer goes
 * through the raw derivation, the synchronous check and the awaited one, so the three have to
 * agree. The refusal test also measures processor time, because a right answer that comes after a
 * long derivation would still be a failure.
 */
#include "features/auth/pin_hasher.h"
#include "support/await.h"
#include "support/cpu_time.h"
#include "support/held_pool.h"
#include "support/pending_task.h"
#include "support/test_main.h"

#include <QtTest>

using namespace pos;

// Known answers from `openssl kdf ... PBKDF2` on this machine.
class PinHasherTest : public QObject {
    Q_OBJECT
private slots:
    void knownAnswers_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QString>("hash");
        const QString h123456 = QStringLiteral("c2a9b9b001274dd56ab92e66ca15a7e890551f19754cdf1cfe77b103cb5f5653");
        QTest::newRow("six digits") << "123456"
                                    << "a1b2c3d4e5f60718" << 1000 << h123456;
        QTest::newRow("upper-case hex") << "123456"
                                        << "A1B2C3D4E5F60718" << 1000 << h123456.toUpper();
        QTest::newRow("one iteration") << "654321"
                                       << "00ff10ee" << 1 << "7c49dda9d2949d1d88535aebc9c1400acdf1d198a17cefd47818822315ba76fd";
        // Salts are passed as hex, so the text "salt" becomes 73616c74 first.
        QTest::newRow("rfc text salt") << "password" << QString::fromLatin1(QByteArray("salt").toHex()) << 2
                                       << "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43";
        QTest::newRow("16-byte hash") << "482913"
                                      << "deadbeef" << 4096 << "942667d07bc9d272e03dbb15dc307be4";
        // SHA-256 gives 32 bytes a block, so 40 bytes need a second block cut to 8. PBKDF2
        // computes blocks independently, which is why the first 64 digits equal the 32-byte
        // answer.
        QTest::newRow("40-byte hash, two blocks") << "123456"
                                                  << "a1b2c3d4e5f60718" << 1000 << h123456 + QStringLiteral("14a31f22f8925b74");
    }
    void knownAnswers()
    {
        QFETCH(QString, pin);
        QFETCH(QString, salt);
        QFETCH(int, iterations);
        QFETCH(QString, hash);
        // The derived length follows from the expected hash, two hex digits to a byte: 64 digits
        // ask for 32 bytes. Lower-casing matches toHex(), which writes small letters.
        QCOMPARE(PinHasher::pbkdf2(pin.toUtf8(), *PinHasher::decodeHex(salt), iterations, int(hash.size() / 2)).toHex(),
            hash.toLower().toLatin1());
        QVERIFY(PinHasher::verifySync(pin, iterations, salt, hash));
        // Takes the hash before the iterations and salt, while verifySync takes it last. Hash and
        // salt are both strings, so swapping them would still compile.
        QVERIFY(test::await(PinHasher::verify(pin, hash, iterations, salt, QStringLiteral("pbkdf2_sha256"))));
        QVERIFY(!PinHasher::verifySync(QStringLiteral("000000"), iterations, salt, hash));
    }

    void unusableVerifiers_data()
    {
        // Each row spoils one field of a verifier that accepts 123456, so a refusal can be traced
        // to that field.
        QTest::addColumn<QString>("hash");
        QTest::addColumn<qint64>("iterations");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("scheme");
        const QString hash = QStringLiteral("c2a9b9b001274dd56ab92e66ca15a7e890551f19754cdf1cfe77b103cb5f5653");
        const QString salt = QStringLiteral("a1b2c3d4e5f60718");
        QTest::newRow("other scheme") << hash << qint64(1000) << salt << "bcrypt";
        QTest::newRow("scheme case differs") << hash << qint64(1000) << salt << "PBKDF2_SHA256";
        QTest::newRow("zero iterations") << hash << qint64(0) << salt << "pbkdf2_sha256";
        QTest::newRow("negative iterations") << hash << qint64(-5) << salt << "pbkdf2_sha256";
        QTest::newRow("odd-length hash") << hash.left(63) << qint64(1000) << salt << "pbkdf2_sha256";
        QTest::newRow("odd-length salt") << hash << qint64(1000) << salt.left(15) << "pbkdf2_sha256";
        // Replaces two digits with two letters, so the length stays even and just the digits are
        // wrong.
        QTest::newRow("non-hex hash") << QString(hash).replace(0, 2, QStringLiteral("zz")) << qint64(1000) << salt
                                      << "pbkdf2_sha256";
        QTest::newRow("empty salt") << hash << qint64(1000) << ""
                                    << "pbkdf2_sha256";
        QTest::newRow("empty hash") << "" << qint64(1000) << salt << "pbkdf2_sha256";
        // One check would take minutes: refused without a derivation.
        QTest::newRow("iterations at 2^31-1") << hash << qint64(2147483647) << salt << "pbkdf2_sha256";
        QTest::newRow("iterations past the ceiling") << hash << qint64(2000001) << salt << "pbkdf2_sha256";
    }
    void unusableVerifiers()
    {
        QFETCH(QString, hash);
        QFETCH(qint64, iterations);
        QFETCH(QString, salt);
        QFETCH(QString, scheme);
        // Processor time and not elapsed time, so waiting on a loaded machine does not count
        // towards the limit.
        const qint64 before = test::processCpuMs();
        QVERIFY(!test::await(PinHasher::verify(QStringLiteral("123456"), hash, iterations, salt, scheme)));
        // Answered at once, not after a derivation.
        const qint64 used = test::processCpuMs() - before;
        QVERIFY2(used < 2000, qPrintable(QString::number(used)));
    }

    // A first sync keeps the bulk pool busy for seconds: the sign-in's PIN
    // check answers meanwhile, at the screen's priority.
    void aBusyBulkPoolDoesNotHoldTheSignIn()
    {
        test::HeldPool bulk;
        // Without a pool that is really occupied, the rest of the test would prove nothing.
        QVERIFY(bulk.held());
        const QString hash = QStringLiteral("c2a9b9b001274dd56ab92e66ca15a7e890551f19754cdf1cfe77b103cb5f5653");
        test::PendingTask<bool> checking(
            PinHasher::verify(QStringLiteral("123456"), hash, 1000, QStringLiteral("a1b2c3d4e5f60718"), QStringLiteral("pbkdf2_sha256")));
        // Waits while the pool is still held, since release() comes last. A check queued on the
        // bulk pool could not finish here.
        QVERIFY(checking.wait());
        QVERIFY(checking.value());
        bulk.release();
    }
};

POS_TEST_MAIN(PinHasherTest)
#include "pin_hasher_test.moc"
