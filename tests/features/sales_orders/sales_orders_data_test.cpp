/*
 * Checks how sales order JSON becomes rows, details and lists, and how the providers fetch that
 * data. The reading tests need no backend: they patch a smallest valid record and compare the
 * parsed fields or expect a RecordFormatException. The provider tests first call open(), which
 * signs in to a seeded fake backend and gives the container that backend's API and clock. They
 * then change the filter or invalidate a provider, wait for the state to settle, and look at both
 * the state and the requests the backend logged.
 */
#include "core/api/request_failure.h"
#include "core/providers/clock_provider.h"
#include "features/gate/backend_provider.h"
#include "features/sales_orders/sales_order_providers.h"
#include "features/sales_orders/sales_order_status.h"

#include <QtTest>

#include "support/backend_fixture.h"
#include "support/test_main.h"
#include "utils/json.h"
#include "utils/record_format_exception.h"

using namespace pos;

namespace {

// Carries no units, account or gstin, so the cases below that leave those out expect 0 and empty
// text. Adding such a key here would change their expected strings.
Json baseRow() { return Json{{"id", "so_1"}, {"so_number", "SO-1"}, {"status", "CONFIRMED"}, {"total_minor", 1000}}; }

// Adds the two keys a detail needs beyond a row. strictReading_data nulls each of them in turn and
// expects the reading to fail.
Json baseDetail()
{
    Json d = baseRow();
    d["items"] = Json::array({Json{{"id", "i1"}, {"quantity", 3}, {"unit_price_minor", 1000}}});
    d["updated_at"] = "2026-12-14T05:30:00.123456Z";
    return d;
}

// The merge is shallow: a key in the patch replaces the whole old value, so a patched "items"
// drops the base item instead of merging with it. A null in the patch stays in the record as null
// and does not remove the key. The record is taken by value, so the caller's copy is untouched.
Json patched(Json json, const QString& patch)
{
    json.update(Json::parse(patch.toStdString()));
    return json;
}

// Rethrowing is how the type behind an exception_ptr is found. A failure of another type gives
// nullopt, which no expected status equals. The pointer must not be null, so callers wait for
// hasError() first.
std::optional<int> httpStatus(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure& f) {
        return f.status();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

class SalesOrdersDataTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BackendFixture> b;
    // Declared after the fixture so that it is destroyed first: its clock override points into the
    // fixture.
    std::unique_ptr<ProviderContainer> c;

    // Entries are in the order the backend received them, counted from the start of the test, so
    // log[0] is the first list read.
    std::vector<fakebackend::LoggedRequest> sent() const { return b->backend.requestsTo("GET", "/terminal/sales-orders"); }

    // Each test that talks to the backend calls this first. The pure reading tests skip it and
    // leave both pointers null.
    void open()
    {
        b = std::make_unique<test::BackendFixture>();
        b->seedDemo();
        b->signIn();
        c = std::make_unique<ProviderContainer>();
        c->overrideWith(backendProvider, b->sharedApi());
        // The clock is a member of the fixture, so the shared pointer gets a deleter that does
        // nothing. A normal one would delete memory the fixture owns.
        c->overrideWith(clockProvider, std::shared_ptr<Clock>(&b->clock, [](Clock*) {}));
    }

private slots:
    // Qt Test runs this after every test function and data row, failed ones too. The container
    // goes before the fixture whose clock it uses; resetting a null pointer is harmless for tests
    // that never opened.
    void cleanup()
    {
        c.reset();
        b.reset();
    }

    void rowReading_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("expected"); // number|legal|code|gstin|units|dispatched|open
        // A whole number written as 10.0 is accepted and reads as 10.
        QTest::newRow("as sent") << R"({"units":10.0,"dispatched_units":3})"
                                 << "SO-1||||10|3|open";
        // The quote number stands in only because so_number is null here; with neither present the
        // next case shows "Draft".
        QTest::newRow("quotation number") << R"({"so_number":null,"quote_number":"QT-4"})"
                                          << "QT-4||||0|0|open";
        QTest::newRow("neither number is a draft") << R"({"so_number":null,"status":"DRAFT"})"
                                                   << "Draft||||0|0|closed";
        QTest::newRow("nested account")
            << R"({"account":{"legal_name":"Lakshmi Hotel","account_code":"BA-1","gstin":"29AAFFL1234K1Z2"}})"
            << "SO-1|Lakshmi Hotel|BA-1|29AAFFL1234K1Z2|0|0|open";
        // An explicit null counts as absent, so the account's gstin is used.
        QTest::newRow("null gstin takes the account's") << R"({"gstin":null,"account":{"gstin":"29AAFFL1234K1Z2"}})"
                                                        << "SO-1|||29AAFFL1234K1Z2|0|0|open";
        QTest::newRow("own values win")
            << R"({"legal_name":"Own","account_code":"A","gstin":"G","account":{"legal_name":"Nested","account_code":"B","gstin":"H"}})"
            << "SO-1|Own|A|G|0|0|open";
        // Truncation goes toward zero: 10.9 gives 10 and -2.5 gives -2, where rounding down would
        // give -3.
        QTest::newRow("fractions truncate") << R"({"units":10.9,"dispatched_units":-2.5})"
                                            << "SO-1||||10|-2|open";
        QTest::newRow("partly handed over is open") << R"({"status":"PARTIALLY_DISPATCHED"})"
                                                    << "SO-1||||0|0|open";
        QTest::newRow("handed over is not") << R"({"status":"DISPATCHED"})"
                                            << "SO-1||||0|0|closed";
        // A row is open only for statuses known to be open, so a new server status reads as closed
        // until it is added.
        QTest::newRow("unknown status is not") << R"({"status":"ON_HOLD"})"
                                               << "SO-1||||0|0|closed";
    }
    void rowReading()
    {
        QFETCH(QString, patch);
        QFETCH(QString, expected);
        const SalesOrderRow row = SalesOrderRow::fromJson(patched(baseRow(), patch));
        // value_or() makes a missing gstin and an empty one look the same in the joined text; the
        // has_value() check below tells them apart.
        const QString got
            = QStringList{row.number, row.legalName, row.accountCode, row.gstin.value_or(QString()), QString::number(row.units),
                QString::number(row.dispatchedUnits), row.open() ? QStringLiteral("open") : QStringLiteral("closed")}
                  .join(u'|');
        QCOMPARE(got, expected);
        // Section 3, counted from 0, is the gstin. For "SO-1||||10|3|open" it is empty, so the
        // optional must hold nothing.
        QCOMPARE(row.gstin.has_value(), !expected.section(u'|', 3, 3).isEmpty());
    }

    // Each patch spoils one thing in an otherwise valid record, so a throw can only come from
    // that. The flag picks the detail reader or the row reader.
    void strictReading_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<bool>("detail");
        QTest::newRow("no id") << R"({"id":null})" << false;
        QTest::newRow("no status") << R"({"status":null})" << false;
        QTest::newRow("no total") << R"({"total_minor":null})" << false;
        QTest::newRow("units as text") << R"({"units":"10"})" << false;
        // A missing account is fine, but one of the wrong type fails the row instead of being
        // ignored.
        QTest::newRow("account not an object") << R"({"account":"BA-1"})" << false;
        QTest::newRow("number of another type") << R"({"so_number":12})" << false;
        QTest::newRow("no items") << R"({"items":null})" << true;
        QTest::newRow("item without price") << R"({"items":[{"id":"i1","quantity":1}]})" << true;
        QTest::newRow("item discount as text")
            << R"({"items":[{"id":"i1","quantity":1,"unit_price_minor":5,"discount_minor":"1"}]})" << true;
        QTest::newRow("no updated_at") << R"({"updated_at":null})" << true;
        QTest::newRow("tax flag as text") << R"({"prices_include_tax":"yes"})" << true;
        QTest::newRow("dispatch without total") << R"({"dispatches":[{"invoice_number":"X"}]})" << true;
        // A detail with no credit block reads as 0 outstanding, but a block that is present must
        // carry its outstanding amount.
        QTest::newRow("credit without outstanding") << R"({"credit":{"available_minor":5}})" << true;
        QTest::newRow("credit limit as text") << R"({"account":{"credit_limit_minor":"500"}})" << true;
    }
    void strictReading()
    {
        QFETCH(QString, patch);
        QFETCH(bool, detail);
        if (detail) {
            QVERIFY_THROWS_EXCEPTION(RecordFormatException, SalesOrderDetail::fromJson(patched(baseDetail(), patch)));
        } else {
            QVERIFY_THROWS_EXCEPTION(RecordFormatException, SalesOrderRow::fromJson(patched(baseRow(), patch)));
        }
    }

    void detailReading()
    {
        // The least a server may send.
        const SalesOrderDetail bare = SalesOrderDetail::fromJson(baseDetail());
        QCOMPARE(bare.credit.outstandingMinor, 0);
        QVERIFY(!bare.credit.availableMinor);
        QVERIFY(!bare.credit.blockedReason);
        QVERIFY(!bare.pricesIncludeTax);
        QCOMPARE(bare.creditDays, 0);
        QVERIFY(!bare.creditLimitMinor);
        QVERIFY(bare.dispatches.isEmpty());
        // The time is kept as the server's text. A QDateTime holds milliseconds only and would
        // lose the last three digits of .123456.
        QCOMPARE(bare.updatedAt, QStringLiteral("2026-12-14T05:30:00.123456Z"));
        QCOMPARE(bare.items.at(0).dispatchedQuantity, 0);
        QCOMPARE(bare.items.at(0).name, QString());

        // Credit days without a limit in the account: pays in full.
        const SalesOrderDetail terms = SalesOrderDetail::fromJson(patched(baseDetail(),
            R"({"credit_days":30,"credit_limit_minor":9000,"account":{"legal_name":"L"},"prices_include_tax":true,
                "credit":{"outstanding_minor":125.9,"available_minor":50,"blocked_reason":"Overdue"},
                "dispatches":[{"order_number":"ORD-9","total_minor":500},{"invoice_number":"INV-1","order_number":"ORD-1",
                "total_minor":70,"payment_status":"paid"}],
                "items":[{"id":"i1","sku":"S","name":"Atta","quantity":10.0,"dispatched_quantity":4,"reserved_quantity":2,
                "unit_price_minor":1000,"discount_minor":100,"tax_rate_bps":500}]})"));
        QCOMPARE(terms.creditDays, 30);
        // The limit is read from the account alone. The 9000 at the top level is ignored, and this
        // account has none, so the result is empty.
        QVERIFY(!terms.creditLimitMinor);
        QVERIFY(terms.pricesIncludeTax);
        QCOMPARE(terms.row.legalName, QStringLiteral("L"));
        // Amounts truncate like units do: 125.9 becomes 125.
        QCOMPARE(terms.credit.outstandingMinor, 125);
        QCOMPARE(terms.credit.availableMinor, std::optional<qint64>(50));
        QCOMPARE(terms.credit.blockedReason, std::optional<QString>(QStringLiteral("Overdue")));
        QCOMPARE(terms.dispatches.size(), 2);
        // The first dispatch has no invoice number, so its order number is shown. The second has
        // both, and the invoice number wins.
        QCOMPARE(terms.dispatches.at(0).number, QStringLiteral("ORD-9"));
        QCOMPARE(terms.dispatches.at(0).paymentStatus, QString());
        QCOMPARE(terms.dispatches.at(1).number, QStringLiteral("INV-1"));
        const SalesOrderItem& item = terms.items.at(0);
        QCOMPARE(item.quantity, 10);
        // 10 ordered less 4 dispatched leaves 6. The 2 reserved are not taken off, which would
        // give 4.
        QCOMPARE(item.remaining(), 6);
        QCOMPARE(item.reservedQuantity, 2);
        QCOMPARE(item.taxRateBps, 500);

        // A limit of 0 is still a limit.
        const SalesOrderDetail zero
            = SalesOrderDetail::fromJson(patched(baseDetail(), R"({"account":{"credit_limit_minor":0}})"));
        // Compared as an optional so that a stored 0 is told apart from no limit at all.
        QCOMPARE(zero.creditLimitMinor, std::optional<qint64>(0));
    }

    void listReading()
    {
        const Json noCounts = Json{{"sales_orders", Json::array({baseRow(), patched(baseRow(), R"({"id":"so_2"})")})}};
        const SalesOrderList list = SalesOrderList::fromJson(noCounts);
        QCOMPARE(list.rows.size(), 2);
        QCOMPARE(list.rows.at(1).id, QStringLiteral("so_2"));
        QVERIFY(list.counts.isEmpty());

        // An empty order list is valid, and a count sent as 3.0 reads as 3.
        const SalesOrderList counted
            = SalesOrderList::fromJson(Json{{"sales_orders", Json::array()}, {"counts", {{"open", 3.0}, {"done", 7}}}});
        QCOMPARE(counted.counts.value(QStringLiteral("open")), 3);
        QCOMPARE(counted.counts.value(QStringLiteral("done")), 7);

        Json badRow = noCounts;
        // One bad row fails the whole list; it is not skipped. The change is made on a copy, so
        // noCounts stays valid.
        badRow["sales_orders"][1].erase("total_minor");
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, SalesOrderList::fromJson(badRow));
        // Counts may be left out, but the sales_orders array may not.
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, SalesOrderList::fromJson(Json{{"counts", Json::object()}}));
        QVERIFY_THROWS_EXCEPTION(
            RecordFormatException, SalesOrderList::fromJson(Json{{"sales_orders", Json::array()}, {"counts", {{"open", "3"}}}}));
    }

    void statusLooks_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        // The tone travels as an int, which Qt Test can store and print without a registered enum
        // type.
        QTest::addColumn<int>("tone");
        QTest::newRow("quotation") << "QUOTATION"
                                   << "Quotation" << int(Tone::neutral);
        QTest::newRow("draft") << "DRAFT"
                               << "Draft (to confirm)" << int(Tone::neutral);
        QTest::newRow("confirmed") << "CONFIRMED"
                                   << "To hand over" << int(Tone::info);
        QTest::newRow("partly") << "PARTIALLY_DISPATCHED"
                                << "Partly handed over" << int(Tone::warning);
        QTest::newRow("dispatched") << "DISPATCHED"
                                    << "Handed over" << int(Tone::success);
        QTest::newRow("closed") << "CLOSED"
                                << "Closed" << int(Tone::neutral);
        QTest::newRow("cancelled") << "CANCELLED"
                                   << "Cancelled" << int(Tone::neutral);
        // A status without a label of its own is shown as the server sent it, in the neutral tone.
        QTest::newRow("unknown as itself") << "ON_HOLD"
                                           << "ON_HOLD" << int(Tone::neutral);
        QTest::newRow("case matters") << "confirmed"
                                      << "confirmed" << int(Tone::neutral);
    }
    void statusLooks()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(int, tone);
        QCOMPARE(salesOrderStatusLabel(status), label);
        QCOMPARE(int(salesOrderStatusTone(status)), tone);
    }

    // The list asks by tab and trimmed search, and every filter set reads again.
    void listFollowsTheFilter()
    {
        open();
        // As the page does: it watches the filter beside the list.
        auto filterWatch = c->watch(salesOrderFilterProvider);
        // Nothing reads this until the end of the test, where the selection must be seen to go
        // away with the page.
        auto selectedWatch = c->watch(selectedSalesOrderProvider);
        auto list = c->watch(salesOrdersProvider);
        POS_TRY_VERIFY(list->state().hasValue());
        QCOMPARE(list->state().value->rows.size(), 2);
        QCOMPARE(list->state().value->counts.value(QStringLiteral("quotes")), 1);
        auto filter = c->read(salesOrderFilterProvider);
        QCOMPARE(filter->state().status, QStringLiteral("open"));
        filter->setQuery(QStringLiteral("  0002 "));
        POS_TRY_COMPARE(int(sent().size()), 2);
        // The request count only shows that the backend was asked. The old rows stay until the
        // answer is in, so the row check must wait for refreshing to end.
        POS_TRY_VERIFY(!list->state().refreshing);
        QCOMPARE(list->state().value->rows.size(), 1);
        // The state keeps the text as typed, spaces included; only the request is trimmed, to
        // q=0002.
        QCOMPARE(filter->state().query, QStringLiteral("  0002 "));
        // A query of spaces trims to nothing, so the request carries no q at all. This call and
        // the next send one request each, taking the count from 2 to 4.
        filter->setQuery(QStringLiteral("   "));
        filter->setStatus(QStringLiteral("quotes"));
        POS_TRY_COMPARE(int(sent().size()), 4);
        // The same tab again is a new filter and reads again.
        filter->setStatus(QStringLiteral("quotes"));
        POS_TRY_COMPARE(int(sent().size()), 5);
        POS_TRY_VERIFY(!list->state().refreshing);
        QCOMPARE(list->state().value->rows.at(0).number, QStringLiteral("QT-2026-0007"));
        const auto log = sent();
        QCOMPARE(QString::fromStdString(log[0].target), QStringLiteral("/api/v1/terminal/sales-orders?status=open"));
        QCOMPARE(QString::fromStdString(log[1].target), QStringLiteral("/api/v1/terminal/sales-orders?status=open&q=0002"));
        // The cleared query and the new tab read at once: either may reach
        // the backend first.
        const QStringList both{QString::fromStdString(log[2].target), QString::fromStdString(log[3].target)};
        QVERIFY(both.contains(QStringLiteral("/api/v1/terminal/sales-orders?status=open")));
        QVERIFY(both.contains(QStringLiteral("/api/v1/terminal/sales-orders?status=quotes")));
        QCOMPARE(QString::fromStdString(log[4].target), QStringLiteral("/api/v1/terminal/sales-orders?status=quotes"));

        // Released with the page: the next page starts from "open" again.
        selectedWatch->select(QStringLiteral("so_001"));
        // Every handle taken above is dropped, the one from read() too, before the list is watched
        // afresh.
        list.reset();
        filter.reset();
        filterWatch.reset();
        selectedWatch.reset();
        auto again = c->watch(salesOrdersProvider);
        QCOMPARE(c->read(salesOrderFilterProvider)->state().status, QStringLiteral("open"));
        QVERIFY(!c->read(selectedSalesOrderProvider)->state());
    }

    // A refusal keeps the server's answer, so the page can tell a 403 apart;
    // it is retried on the common rule, and the last rows stay meanwhile.
    void refusalKeepsItsStatus()
    {
        open();
        auto list = c->watch(salesOrdersProvider);
        // Someone follows it, as a page does.
        QSignalSpy following(list.get(), &Notifier::changed);
        POS_TRY_VERIFY(list->state().hasValue());
        // The retry below succeeds, so the test relies on this forced answer serving one request
        // only.
        b->backend.forceAnswer("GET", "/terminal/sales-orders", 403,
            Json::parse(R"({"error":{"code":"module_disabled","message":"Wholesale is off."}})"));
        c->read(salesOrderFilterProvider)->setStatus(QStringLiteral("all"));
        POS_TRY_VERIFY(list->state().hasError());
        QCOMPARE(httpStatus(list->state().failure), std::optional<int>(403));
        // These are still the 2 rows of the "open" tab, held beside the error.
        QCOMPARE(list->state().value->rows.size(), 2);
        // The container runs on the fixture's clock, so the retry falls due when that clock is
        // moved, not by real waiting.
        b->clock.advanceMs(200);
        POS_TRY_VERIFY(!list->state().hasError());
        // The retry uses the filter set before the refusal: "all" gives 3 rows, where "open" gave
        // 2.
        QCOMPARE(list->state().value->rows.size(), 3);
    }

    void detailIsOneOrderAndReadsAgainWhenInvalidated()
    {
        open();
        // The provider is keyed by order id, so each id has its own state and its own request.
        auto detail = c->watch(salesOrderDetailProvider(QStringLiteral("so_002")));
        POS_TRY_VERIFY(detail->state().hasValue());
        QCOMPARE(detail->state().value->row.legalName, QStringLiteral("Lakshmi Hotel & Caterers"));
        QCOMPARE(detail->state().value->creditLimitMinor, std::optional<qint64>(5000000));
        QCOMPARE(detail->state().value->dispatches.size(), 1);
        // Reading the list again leaves the detail alone.
        auto list = c->watch(salesOrdersProvider);
        POS_TRY_VERIFY(list->state().hasValue());
        QCOMPARE(b->backend.callCount("GET", "/terminal/sales-orders/so_002"), 1);
        // The provider is watched again under the same id after the invalidation. The call count
        // going from 1 to 2 shows a real second read and not a kept value.
        c->invalidate(salesOrderDetailProvider(QStringLiteral("so_002")));
        detail = c->watch(salesOrderDetailProvider(QStringLiteral("so_002")));
        POS_TRY_VERIFY(detail->state().hasValue());
        QCOMPARE(b->backend.callCount("GET", "/terminal/sales-orders/so_002"), 2);

        // An unknown id ends in an error that still carries the backend's 404.
        auto missing = c->watch(salesOrderDetailProvider(QStringLiteral("so_nope")));
        POS_TRY_VERIFY(missing->state().hasError());
        QCOMPARE(httpStatus(missing->state().failure), std::optional<int>(404));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the .moc below must be included after it for the
// meta-object code to be built.
POS_TEST_GUILESS_MAIN(SalesOrdersDataTest)
#include "sales_orders_data_test.moc"
