#include "core/api/network_thread.h"
#include "fake_backend/fake_backend.h"
#include "support/pending_task.h"
#include "support/quiet_wait.h"
#include "support/test_main.h"
#include "support/test_waits.h"

#include <QElapsedTimer>
#include <QTest>
#include <QUrl>

using namespace pos;

class NetworkThreadTest : public QObject {
    Q_OBJECT

private slots:
    void theThreadGoesWithoutWaitingForAnAnswer();
    void anAnswerInFlightIsNotDeliveredOnceTheThreadIsGone();
};

// Signing out drops the client with a request still out: the thread goes at
// once, the server's slow answer unheard, and its caller is never resumed
// into a client that is gone.
void NetworkThreadTest::theThreadGoesWithoutWaitingForAnAnswer()
{
    fakebackend::FakeBackend backend;
    QVERIFY(backend.start() > 0);
    backend.setDelay("GET", "/terminal/me", std::chrono::minutes(5));
    auto network = std::make_unique<NetworkThread>();
    ExchangeRules limits;
    limits.maxAnswerBytes = 1024;
    const QNetworkRequest request(QUrl(QString::fromStdString(backend.baseUrl() + "/terminal/me")));
    test::PendingTask<Exchange> exchanging(network->exchange(request, "GET", std::nullopt, limits));
    POS_TRY_COMPARE(backend.callCount("GET", "/terminal/me"), 1);

    QElapsedTimer going;
    going.start();
    network.reset();
    QVERIFY2(going.elapsed() < test::kWaitMs, "the thread waited for the answer");
    QCoreApplication::processEvents();
    QVERIFY(!exchanging.finished());
}

// The exchange has ended and its caller's wake is on the way when the client
// goes: the caller stays where it waits instead of running on into it.
void NetworkThreadTest::anAnswerInFlightIsNotDeliveredOnceTheThreadIsGone()
{
    fakebackend::FakeBackend backend;
    QVERIFY(backend.start() > 0);
    auto network = std::make_unique<NetworkThread>();
    ExchangeRules limits;
    limits.maxAnswerBytes = 1024 * 1024;
    const QNetworkRequest request(QUrl(QString::fromStdString(backend.baseUrl() + "/terminal/me")));
    test::PendingTask<Exchange> exchanging(network->exchange(request, "GET", std::nullopt, limits));
    test::waitWithoutEvents([&] { return network->endedExchanges() > 0; });
    QCOMPARE(network->endedExchanges(), 1);

    network.reset();
    QCoreApplication::processEvents();
    QVERIFY(!exchanging.finished());
}

POS_TEST_GUILESS_MAIN(NetworkThreadTest)
#include "network_thread_test.moc"
