/*
 * Looks up a customer by phone on a fake backend, first with single requests and then through an
 * object that shares its lookups. QtTest runs init() and cleanup() around every test function and
 * data row, so forced answers and request counts do not carry over. A refused or failed request
 * has to come back as an offline result, while an answer of the wrong shape has to come back as an
 * error.
 */
#include "features/cart/customer_lookups.h"

#include <QSignalSpy>
#include <QtTest>

#include "support/await.h"
#include "support/backend_fixture.h"
#include "support/pending_task.h"
#include "support/test_main.h"
#include "utils/record_format_exception.h"

using namespace pos;
using pos::test::await;

class CustomerLookupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BackendFixture> b;

private slots:
    void init()
    {
        b = std::make_unique<test::BackendFixture>();
        b->signIn();
        // The one stored customer; the tests below expect this name, the credit of 15000 and the 7
        // orders.
        b->backend.update([](fakebackend::BackendState& s) {
            s.customers = {{{"id", "c1"}, {"name", "Ravi Kumar"}, {"phone", "+919845012345"}, {"total_orders", 7},
                {"total_spent_minor", 912300}, {"store_credit_minor", 15000}}};
        });
    }
    void cleanup() { b.reset(); }

    // Found, not found, and every failure of the request reads as offline.
    void lookupByPhone_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("credit");
        QTest::addColumn<bool>("offline");
        QTest::newRow("found") << "+919845012345" << 0 << "Ravi Kumar" << qint64(15000) << false;
        // A credit of -1 stands for "no match", which keeps it apart from a customer whose credit
        // is 0.
        QTest::newRow("not found") << "+919000000000" << 0 << "" << qint64(-1) << false;
        QTest::newRow("server error") << "+919845012345" << 500 << "" << qint64(-1) << true;
        QTest::newRow("refused") << "+919845012345" << 403 << "" << qint64(-1) << true;
    }
    void lookupByPhone()
    {
        QFETCH(QString, phone);
        QFETCH(int, status);
        QFETCH(QString, name);
        QFETCH(qint64, credit);
        QFETCH(bool, offline);
        // Status 0 forces nothing, so the backend answers from the customer stored in init().
        if (status) {
            b->backend.forceAnswer("GET", "/terminal/customers", status, Json{{"error", {{"message", "No."}}}}, -1);
        }
        const CustomerLookup found = await(CustomerLookup::run(*b->api, phone));
        QCOMPARE(found.offline, offline);
        QCOMPARE(found.match ? found.match->name : QString(), name);
        QCOMPARE(found.match ? found.match->storeCreditMinor : qint64(-1), credit);
        const auto sent = b->backend.requestsTo("GET", "/terminal/customers");
        // The number must arrive unchanged, failed requests included: a plus sign that is not
        // escaped in a query is commonly decoded as a space.
        QVERIFY(!sent.empty());
        QCOMPARE(QString::fromStdString(sent.back().queryValue("phone").value_or("")), phone);
    }

    void noConnectionIsOffline()
    {
        b->backend.stop();
        QVERIFY(await(CustomerLookup::run(*b->api, QStringLiteral("+919845012345"))).offline);
    }

    // The server answered with something else than an object (a captive
    // portal's page, a list): a format error, not "offline".
    void answerNotAnObjectIsNoLostConnection()
    {
        for (const std::string& body : {std::string("<html><body>Log in to the Wi-Fi</body></html>"), std::string("[1,2]")}) {
            b->backend.forceAnswer("GET", "/terminal/customers", 200, body);
            const auto run = test::settle(CustomerLookup::run(*b->api, QStringLiteral("+919845012345")));
            QVERIFY2(run.failure<RecordFormatException>(), body.c_str());
        }
    }

    // The provider's lookups: one request per number while watched, an
    // unreadable answer is the error.
    void sharedWhileWatchedAndBadShapeIsAnError()
    {
        // The empty deleter leaves ownership with the fixture. The lookups are local and so are
        // gone before cleanup() destroys the api.
        std::shared_ptr<BackendApi> api(b->api.get(), [](BackendApi*) {});
        CustomerLookups lookups(api);
        auto first = lookups.watch(QStringLiteral("+919845012345"));
        auto again = lookups.watch(QStringLiteral("+919845012345"));
        QCOMPARE(first.get(), again.get());
        POS_TRY_VERIFY(first->state().hasValue());
        QCOMPARE(first->state().value->match->totalOrders, qint64(7));
        QCOMPARE(b->backend.callCount("GET", "/terminal/customers"), 1);

        // A customer without an id is well-formed JSON but no usable record, so the watch must end
        // in an error and hold no value.
        b->backend.forceAnswer("GET", "/terminal/customers", 200, Json{{"customers", {{{"name", "No id"}}}}});
        auto bad = lookups.watch(QStringLiteral("+919000000001"));
        POS_TRY_VERIFY(bad->state().hasError());
        QVERIFY(!bad->state().hasValue());

        // Both handles have to go, since either one would keep the first lookup shared. The count
        // of 3 is then the first number, the unreadable answer and this new request.
        first.reset();
        again.reset();
        auto fresh = lookups.watch(QStringLiteral("+919845012345"));
        POS_TRY_VERIFY(fresh->state().hasValue());
        QCOMPARE(b->backend.callCount("GET", "/terminal/customers"), 3);
    }
};

POS_TEST_MAIN(CustomerLookupTest)
#include "customer_lookup_test.moc"
