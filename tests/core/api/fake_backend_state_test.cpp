#include "support/backend_fixture.h"
#include "support/pending_task.h"
#include "support/test_main.h"

#include <QTemporaryDir>
#include <QTest>
#include <httplib.h>

using namespace pos;
using fakebackend::FakeBackend;
using pos::test::BackendFixture;
using pos::test::settle;

namespace {

std::vector<std::string> cashierIds(const FakeBackend& backend)
{
    std::vector<std::string> ids;
    for (const Json& c : backend.snapshot().cashiers) {
        ids.push_back(c.value("id", ""));
    }
    return ids;
}

} // namespace

// The demo's backend keeps what it knows in a folder, so a till paired with
// it before a restart is still signed in after one.
class FakeBackendStateTest : public QObject {
    Q_OBJECT

private slots:
    void aRestartedBackendKnowsThePairing()
    {
        QTemporaryDir dir;
        const std::string folder = dir.filePath(QStringLiteral("fake-backend")).toStdString();
        BackendFixture first;
        QVERIFY(!first.backend.keepStateIn(folder));
        first.backend.seedDemo();
        first.backend.saveState();
        auto paired = settle(first.api->pair(
            QStringLiteral("DEMO-1234"), QStringLiteral("inst-7"), QStringLiteral("windows"), first.reporter.report));
        const TokenPair tokens = paired.value().tokens;
        const std::vector<std::string> cashiers = cashierIds(first.backend);
        first.backend.stop();

        // The same till (its tokens) against a backend started on the same folder.
        BackendFixture second;
        QVERIFY(second.backend.keepStateIn(folder));
        second.secrets->entries.insert(SecureStore::kAccessToken, tokens.accessToken);
        second.secrets->entries.insert(SecureStore::kRefreshToken, tokens.refreshToken);
        second.secrets->entries.insert(SecureStore::kInstallId, QStringLiteral("inst-7"));
        QVERIFY(second.backend.isAccessTokenValid(tokens.accessToken.toStdString()));
        QCOMPARE(settle(second.api->me()).value().terminalId, QString::fromLatin1(FakeBackend::kTerminalId));
        // An access token that ran out is refreshed with the kept refresh token.
        second.backend.expireAccessTokens();
        QCOMPARE(settle(second.api->cashiers()).value().cashiers.size(), 3);
        QCOMPARE(second.sessionExpired + second.revoked, 0);
        QVERIFY(second.storedAccessToken() != tokens.accessToken);
        QCOMPARE(cashierIds(second.backend), cashiers);
        fakebackend::BackendState state = second.backend.snapshot();
        QCOMPARE(state.terminal(FakeBackend::kTerminalId)->installId, std::string("inst-7"));
        QCOMPARE(int(state.pairingCodes.size()), 1);
        QCOMPARE(state.catalog.size(), first.backend.snapshot().catalog.size());

        // The rotated tokens are kept too: a third start still knows them.
        second.backend.stop();
        BackendFixture third;
        QVERIFY(third.backend.keepStateIn(folder));
        QVERIFY(third.backend.isAccessTokenValid(second.storedAccessToken().toStdString()));
    }

    // The demo till's release check finds this build's version.
    void servesTheDemoManifest()
    {
        BackendFixture f;
        f.backend.seedDemoRelease("0.4.2");
        httplib::Client client("127.0.0.1", f.backend.port());
        const auto answer = client.Get(FakeBackend::kDemoManifestPath);
        QVERIFY(answer);
        QCOMPARE(answer->status, 200);
        const Json manifest = Json::parse(answer->body);
        QCOMPARE(manifest.value("version", ""), std::string("0.4.2"));
        QCOMPARE(manifest.value("min_version", ""), std::string("0.0.0"));
    }
};

POS_TEST_MAIN(FakeBackendStateTest)
#include "fake_backend_state_test.moc"
