/*
 * Checks how customer records are read from JSON and how the customer list and detail providers
 * load them. Two tables patch one valid record and expect either a given field value or a format
 * exception. The other tests put a provider container over a fake backend, change the filter and
 * watch the requests sent and the list's state: loading, refreshing, value or error. The backend
 * also owns the clock that the container uses, so it is created first and released last.
 */
#include "core/providers/clock_provider.h"
#include "features/customers/customer_json.h"
#include "features/customers/customer_providers.h"
#include "features/gate/backend_provider.h"

#include <QCoreApplication>
#include <QtTest>
#include <ctime>

#include "support/backend_fixture.h"
#include "support/held_pool.h"
#include "support/stub_backend_api.h"
#include "support/test_main.h"
#include "utils/json.h"
#include "utils/record_format_exception.h"

using namespace pos;

namespace {

// A record that reads without error. The tables overwrite single top-level keys of it, so a row's
// result comes from its patch alone.
Json base()
{
    return Json{{"id", "c1"}, {"name", "Ravi Kumar"}, {"phone", "+919845012345"}, {"loyalty_points", 10},
        {"store_credit_minor", 0}, {"total_orders", 2}};
}

// Has the customers list's answer at hand, without the network.
class ReadyCustomersApi final : public test::StubBackendApi {
public:
    Json answer;
    // Finishes without ever suspending, so the answer is in as soon as it is asked for. It returns
    // a copy, which leaves the stored answer ready for another call.
    QCoro::Task<Json> customers(QString, std::optional<QString>) override
    {
        Json copy = answer;
        co_return copy;
    }
};

} // namespace

// Tests that use providers call open() first, or build their own container. Watching the list
// sends the first request, so request counts in these tests start from 1, not 0.
class CustomersDataTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BackendFixture> b;
    // Its clock is a bare pointer into b, so it must be gone before b is.
    std::unique_ptr<ProviderContainer> c;
    ProviderWatch<FetchNotifier<CustomerList>> list;

    // Returns a copy of the requests logged so far, in the order the server received them. Call it
    // again to see later ones.
    std::vector<fakebackend::LoggedRequest> sent() const { return b->backend.requestsTo("GET", "/terminal/customers"); }

    // Both overrides must be in place before the watch, because watching builds the provider and
    // starts loading at once.
    void open()
    {
        c = std::make_unique<ProviderContainer>();
        c->overrideWith(backendProvider, b->sharedApi());
        // The deleter does nothing because the fixture owns the clock; a normal shared_ptr would
        // delete a member of b.
        c->overrideWith(clockProvider, std::shared_ptr<Clock>(&b->clock, [](Clock*) {}));
        list = c->watch(customerListProvider);
    }

private slots:
    void initTestCase()
    {
        // Local time ahead of UTC, as at the shop.
        qputenv("TZ", "Asia/Kolkata");
        // Makes the C library take up the new TZ. It runs before any test so that no date is
        // converted in the machine's own zone.
        tzset();
    }

    void init()
    {
        // The record tables need no backend.
        if (QByteArray(QTest::currentTestFunction()).contains("apping")) {
            return;
        }
        b = std::make_unique<test::BackendFixture>();
        b->seedDemo();
        b->signIn();
    }
    void cleanup()
    {
        // Released from the user down to what it uses: the watch, then the container, then the
        // backend and its clock.
        list.reset();
        c.reset();
        b.reset();
    }

    void mapping_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("vip") << R"({"segment":"vip"})"
                             << "type"
                             << "VIP Customer";
        // The segment is matched with its exact case. An unknown or null segment becomes Regular
        // and is not an error, unlike the broken fields in strictMapping.
        QTest::newRow("VIP in capitals is regular") << R"({"segment":"VIP"})"
                                                    << "type"
                                                    << "Regular";
        QTest::newRow("other text regular") << R"({"segment":"gold"})"
                                            << "type"
                                            << "Regular";
        QTest::newRow("null segment regular") << R"({"segment":null})"
                                              << "type"
                                              << "Regular";
        QTest::newRow("new") << R"({"segment":"new"})"
                             << "type"
                             << "New Customer";
        QTest::newRow("inactive") << R"({"segment":"inactive"})"
                                  << "type"
                                  << "Inactive";
        QTest::newRow("null name takes phone") << R"({"name":null})"
                                               << "name"
                                               << "+919845012345";
        QTest::newRow("blank name takes phone") << R"({"name":"   "})"
                                                << "name"
                                                << "+919845012345";
        QTest::newRow("no name no phone") << R"({"name":null,"phone":null})"
                                          << "name"
                                          << "";
        // Blanks only decide whether the phone stands in for the name; a name with any text in it
        // is not trimmed.
        QTest::newRow("name kept as sent") << R"({"name":" Ravi "})"
                                           << "name"
                                           << " Ravi ";
        QTest::newRow("no last order") << R"({"last_order_at":null})"
                                       << "last"
                                       << "—";
        // 20:30 UTC plus 5:30 is 02:00 on 5 March in the zone set by initTestCase.
        QTest::newRow("late UTC evening is the next local day") << R"({"last_order_at":"2026-03-04T20:30:00Z"})"
                                                                << "last"
                                                                << "5 Mar 2026";
        // 12550 paise / 100 = 125.5 rupees; the number is compared as a value, without money
        // formatting.
        QTest::newRow("credit in rupees") << R"({"store_credit_minor":12550})"
                                          << "credit"
                                          << "125.5";
        QTest::newRow("account code from business") << R"({"business":{"account_code":"BA-9","legal_name":"Ravi Traders"}})"
                                                    << "account"
                                                    << "BA-9";
        QTest::newRow("own account code wins")
            << R"({"account_code":"BA-1","business":{"account_code":"BA-9","legal_name":"Ravi Traders"}})"
            << "account"
            << "BA-1";
        QTest::newRow("no account") << R"({})"
                                    << "account"
                                    << "(none)";
        QTest::newRow("bills null") << R"({"recent_bills":null})"
                                    << "bills"
                                    << "";
        QTest::newRow("bills") << R"({"recent_bills":[{"placed_at":"2026-03-04T20:30:00Z","items":1,"total_minor":2550}]})"
                               << "bills"
                               << "5 Mar 2026/1/25.5";
    }
    void mapping()
    {
        QFETCH(QString, patch);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        Json json = base();
        // update replaces whole top-level keys, so a nested object such as business is taken from
        // the patch as it is and not merged.
        json.update(Json::parse(patch.toStdString()));
        const Customer got = customerFromJson(json);
        QString actual;
        if (field == "type") {
            actual = label(got.type);
        } else if (field == "name") {
            actual = got.name;
        } else if (field == "last") {
            actual = got.lastOrder;
        } else if (field == "credit") {
            actual = QString::number(got.storeCredit);
        } else if (field == "account") {
            actual = got.accountCode.value_or(QStringLiteral("(none)"));
        } else {
            // Any field name not handled above ends up here, so a new kind of field in the table
            // needs its own branch first. Each bill becomes date/items/total.
            QStringList bills;
            for (const CustomerTransaction& t : got.recentBills) {
                bills << QStringLiteral("%1/%2/%3").arg(t.date).arg(t.items).arg(t.total);
            }
            actual = bills.join(u';');
        }
        QCOMPARE(actual, expected);
    }

    void strictMapping_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::newRow("points missing") << R"({"loyalty_points":null})";
        QTest::newRow("points with a fraction") << R"({"loyalty_points":10.5})";
        QTest::newRow("credit as text") << R"({"store_credit_minor":"125"})";
        QTest::newRow("orders missing") << R"({"total_orders":null})";
        QTest::newRow("id missing") << R"({"id":null})";
        QTest::newRow("name as object") << R"({"name":{}})";
        QTest::newRow("date not ISO") << R"({"last_order_at":"04/03/2026"})";
        QTest::newRow("bill without items") << R"({"recent_bills":[{"placed_at":"2026-03-04T20:30:00Z","total_minor":1}]})";
        QTest::newRow("business without legal name") << R"({"business":{"account_code":"BA-9"}})";
    }
    void strictMapping()
    {
        QFETCH(QString, patch);
        Json json = base();
        json.update(Json::parse(patch.toStdString()));
        // A patch can set a key but not remove it, so null for loyalty_points is turned into a
        // missing key here. The null id and total_orders rows are left alone and test a null
        // value.
        if (json.contains("loyalty_points") && json["loyalty_points"].is_null()) {
            json.erase("loyalty_points");
        }
        // One bad field must throw and not fall back to a default, since a made-up zero for points
        // or credit would look like a real balance.
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, customerFromJson(json));
    }

    // The requests the list sends for each filter, in order.
    void requestsFollowTheFilter()
    {
        open();
        POS_TRY_VERIFY(list->state().hasValue());
        QCOMPARE(list->state().value->customers.size(), 4);
        QCOMPARE(list->state().value->vipCount, 1);
        auto filter = c->read(customerFilterProvider);
        filter->setQuery(QStringLiteral("  Priya "));
        // Waits for the request before waiting for refreshing to end. The other way round, the
        // check could pass on the old list before the reload had begun.
        POS_TRY_COMPARE(int(sent().size()), 2);
        POS_TRY_VERIFY(!list->state().refreshing);
        QCOMPARE(list->state().value->customers.size(), 1);
        // Two changes in a row send two requests, 2 + 2 = 4: each change loads on its own and they
        // are not merged into one.
        filter->setTab(CustomerType::newcomer);
        filter->setQuery(QStringLiteral("   "));
        POS_TRY_COMPARE(int(sent().size()), 4);
        // The same query again is a new filter and loads again.
        filter->setQuery(QStringLiteral("   "));
        POS_TRY_COMPARE(int(sent().size()), 5);
        POS_TRY_VERIFY(!list->state().refreshing);
        const auto log = sent();
        QCOMPARE(
            QString::fromStdString(log[0].target), QStringLiteral("/api/v1/terminal/customers?counts=true&limit=50&offset=0"));
        // The query goes out trimmed. The blank query set later leaves q out of the address
        // altogether.
        QCOMPARE(QString::fromStdString(log[1].target),
            QStringLiteral("/api/v1/terminal/customers?q=Priya&counts=true&limit=50&offset=0"));
        // The tab and the cleared search go out at once, so they may reach
        // the server in either order.
        QStringList tabThenCleared{QString::fromStdString(log[2].target), QString::fromStdString(log[3].target)};
        // Sorted so that the comparison holds for either arrival order; "q=" sorts before
        // "segment=".
        tabThenCleared.sort();
        QCOMPARE(tabThenCleared,
            (QStringList{QStringLiteral("/api/v1/terminal/customers?q=Priya&segment=new&counts=true&limit=50&offset=0"),
                QStringLiteral("/api/v1/terminal/customers?segment=new&counts=true&limit=50&offset=0")}));
        QCOMPARE(QString::fromStdString(log[4].target),
            QStringLiteral("/api/v1/terminal/customers?segment=new&counts=true&limit=50&offset=0"));
        QCOMPARE(list->state().value->customers.size(), 1);
        QCOMPARE(list->state().value->customers[0].id, QStringLiteral("cus_004"));
    }

    // One bad customer fails the whole answer; the last list stays.
    void oneBadCustomerFailsTheAnswer()
    {
        open();
        POS_TRY_VERIFY(list->state().hasValue());
        Json bad = Json::parse(R"({"customers":[],"counts":{"all":2,"regular":2,"vip":0,"new":0}})");
        bad["customers"].push_back(base());
        Json second = base();
        second.erase("loyalty_points");
        bad["customers"].push_back(second);
        // Forced only after the first load, so the four demo customers are already in the list
        // when the bad answer comes.
        b->backend.forceAnswer("GET", "/terminal/customers", 200, bad);
        c->read(customerFilterProvider)->setQuery(QStringLiteral("x"));
        // The state carries the error and the last good value together, which is why the next line
        // can still read four customers.
        POS_TRY_VERIFY(list->state().hasError());
        QCOMPARE(list->state().value->customers.size(), 4);
        // An answer of the wrong shape is not read again on its own.
        b->clock.advanceSecs(30);
        QCOMPARE(int(sent().size()), 2);
    }

    // The answer of an earlier search that comes after a later one's is dropped.
    void lateAnswerOfAnEarlierSearchIsDropped()
    {
        open();
        POS_TRY_VERIFY(list->state().hasValue());
        b->backend.setDelay("GET", "/terminal/customers", std::chrono::milliseconds(400));
        auto filter = c->read(customerFilterProvider);
        filter->setQuery(QStringLiteral("Priya"));
        // The request for Priya must have reached the server before the delay is cleared, or it
        // could be answered at once and nothing would arrive late.
        POS_TRY_COMPARE(int(sent().size()), 2);
        b->backend.setDelay("GET", "/terminal/customers", std::chrono::milliseconds(0));
        filter->setQuery(QStringLiteral("Arjun"));
        POS_TRY_VERIFY(!list->state().refreshing);
        QCOMPARE(list->state().value->customers.at(0).name, QStringLiteral("Arjun Nair"));
        // The held answer arrives now, on the server's own delay.
        QTest::qWait(600);
        QCOMPARE(list->state().value->customers.size(), 1);
        QCOMPARE(list->state().value->customers.at(0).name, QStringLiteral("Arjun Nair"));
    }

    // The answer is turned into rows on the interactive pool: with it held,
    // a list whose answer is already in is still loading.
    void listIsReadOffTheScreensThread()
    {
        // Skips open() because it needs this API in place of the fake backend; only the clock is
        // still b's.
        auto api = std::make_shared<ReadyCustomersApi>();
        api->answer = Json::parse(R"({"customers":[],"counts":{"all":1,"regular":1,"vip":0,"new":0}})");
        api->answer["customers"].push_back(base());
        c = std::make_unique<ProviderContainer>();
        c->overrideWith(backendProvider, std::shared_ptr<BackendApi>(api));
        c->overrideWith(clockProvider, std::shared_ptr<Clock>(&b->clock, [](Clock*) {}));
        // Held before the watch starts, otherwise a free worker could read the rows before the
        // test looks.
        test::HeldPool pool(WorkPool::interactive());
        QVERIFY(pool.held());
        list = c->watch(customerListProvider);
        // Lets everything that can run on this thread run. If the rows were read here, the list
        // would have its value by now and the next check would fail.
        QCoreApplication::processEvents();
        QVERIFY(list->state().isLoading());
        pool.release();
        POS_TRY_VERIFY(list->state().hasValue());
        QCOMPARE(list->state().value->customers.size(), 1);
        QCOMPARE(list->state().value->customers.at(0).name, QStringLiteral("Ravi Kumar"));
    }

    void detailLoadsOneCustomer()
    {
        open();
        // Keeps the detail provider watched until the end of this test, and is released before
        // cleanup drops the container.
        auto detail = c->watch(customerDetailProvider(QStringLiteral("cus_003")));
        POS_TRY_VERIFY(detail->state().hasValue());
        QCOMPARE(detail->state().value->accountCode, std::optional<QString>(QStringLiteral("BA-0001")));
        QVERIFY(detail->state().value->business);
        // The single-customer answer fills in the business and the recent bills, two fields that
        // base() leaves out and the reader treats as optional.
        QCOMPARE(detail->state().value->recentBills.size(), 2);
    }
};

POS_TEST_GUILESS_MAIN(CustomersDataTest)
#include "customers_data_test.moc"
