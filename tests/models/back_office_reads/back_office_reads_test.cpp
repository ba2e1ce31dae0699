/*
 * Checks how the back office models are read from JSON, and the labels, colours and filter copies
 * that go with them. A few functions build valid records, edited() changes one place in a copy,
 * and the tests then expect either a fallback value or a RecordFormatException. The models differ
 * in strictness: some cut a fractional number to a whole one, others refuse it, so each keeps its
 * own cases. Dates are read in local time, which is why the time zone is set before the first test
 * runs.
 */
#include "models/order_detail.h"
#include "models/purchase_return_row.h"
#include "models/return_labels.h"
#include "models/returns_data.h"
#include "models/returns_tab.h"
#include "models/sales_data.h"
#include "models/sales_filter.h"
#include "models/sales_looks.h"
#include "models/stock_movement.h"
#include "utils/json.h"
#include "utils/record_format_exception.h"

#include <QTest>
#include <ctime>

#include "support/test_main.h"

using namespace pos;

namespace {

// A valid return that leaves out the customer name, order number, top-level quantity and
// difference, so rows can either see the fallbacks or add the fields.
Json tillReturn()
{
    return Json::parse(R"({"id":"ret_1","return_number":"RET-00001","kind":"return","status":"completed",
        "reason_code":"defective","created_at":"2025-03-05T09:37:00Z","bill_number":"BLR01-T1-000042",
        "order_placed_at":"2025-03-04T10:00:00Z","source":"pos","refund_minor":5000,"refund_mode":"cash",
        "items":[{"name":"Toor Dal 1kg","sku":"TD1","quantity":1,"amount_minor":5000,"disposition":"RESTOCK"}],
        "refunds":[{"amount_minor":5000,"payout_method":"cash","payment_method":"cash"}]})");
}

// A valid answer with one order that has no customer name. Amounts are whole JSON numbers, and
// groups without orders are still present with zeros, because the reader demands them.
Json salesAnswer()
{
    return Json::parse(R"({"orders":[{"id":"o1","number":"BLR01-T1-000042","channel":"pos","status":"completed",
        "payment_status":"paid","placed_at":"2025-03-05T09:37:00Z","items":3,"total_minor":15000}],
        "stats":{"total_orders":1,"sales_minor":15000,"sales_orders":0,
        "completed":{"orders":1,"amount_minor":15000},"open":{"orders":0,"amount_minor":0},
        "closed":{"orders":0,"amount_minor":0}}})");
}

// A valid sale with both product name and SKU, so rows can remove either one and see which is
// shown.
Json movement()
{
    return Json::parse(R"({"group":"sale","product_name":"Toor Dal 1kg","sku":"TD1","reference":"INV-1",
        "created_at":"2025-03-05T09:37:00Z","quantity":-2})");
}

// Edits a copy: "/a/0/b" paths with null meaning "remove".
Json edited(Json base, const QString& pointer, const Json& value)
{
    const Json::json_pointer at(pointer.toStdString());
    if (value.is_null()) {
        // For "/items/0/disposition" the parent is "/items/0" and the key "disposition". Because
        // null means removal here, a test that needs a key holding JSON null must assign it
        // directly.
        base[at.parent_pointer()].erase(at.back());
    } else {
        // Assigning through the pointer also adds a key that the object lacks, as the "/quantity"
        // rows do with a till return.
        base[at] = value;
    }
    return base;
}

} // namespace

// Lets QTest keep a Json in a table column and QFETCH take it out again.
Q_DECLARE_METATYPE(Json)

class BackOfficeReadsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Dates are shown in local time; these cases are read in India.
        qputenv("TZ", "Asia/Kolkata");
        // Makes the C library take up the changed TZ in the running process. India is five and a
        // half hours ahead of UTC, so 09:37Z reads as 15:07 in the tests below.
        tzset();
    }

    // Fallbacks of a till return; "value" is what the field reads.
    void tillReturnReads_data()
    {
        QTest::addColumn<Json>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        const Json base = tillReturn();
        // Three variants of the base: no bill number but an order number, the same with the bill
        // number present as null, and a null customer name. A null must read just like a missing
        // key.
        Json orderOnly = edited(base, "/bill_number", nullptr);
        orderOnly["order_number"] = "ORD-7";
        Json billNull = orderOnly;
        billNull["bill_number"] = nullptr;
        Json customerNull = base;
        customerNull["customer_name"] = nullptr;
        QTest::newRow("bill number") << base << "bill"
                                     << "BLR01-T1-000042";
        QTest::newRow("order number when no bill number") << orderOnly << "bill"
                                                          << "ORD-7";
        QTest::newRow("bill number null") << billNull << "bill"
                                          << "ORD-7";
        QTest::newRow("no customer") << base << "customer"
                                     << "Walk-in Customer";
        QTest::newRow("null customer") << customerNull << "customer"
                                       << "Walk-in Customer";
        QTest::newRow("no channel") << base << "channel"
                                    << "pos";
        // The base does hold an item, Toor Dal 1kg, yet this field reads empty: it is not filled
        // in from the items list.
        QTest::newRow("no first item") << base << "first"
                                       << "";
        QTest::newRow("restock") << base << "writtenOff"
                                 << "false";
        QTest::newRow("write off") << edited(base, "/items/0/disposition", "WRITE_OFF") << "writtenOff"
                                   << "true";
        // Only WRITE_OFF marks an item as written off; an unknown disposition counts as not
        // written off and raises no error.
        QTest::newRow("other disposition") << edited(base, "/items/0/disposition", "SCRAP") << "writtenOff"
                                           << "false";
        QTest::newRow("no disposition") << edited(base, "/items/0/disposition", nullptr) << "writtenOff"
                                        << "false";
        QTest::newRow("2.0 reads 2") << edited(base, "/quantity", 2.0) << "quantity"
                                     << "2";
        // This reader accepts fractional numbers and drops the fraction.
        QTest::newRow("12.9 reads 12") << edited(base, "/quantity", 12.9) << "quantity"
                                       << "12";
        // The cut goes toward zero: rounding down would give -4.
        QTest::newRow("-3.7 reads -3") << edited(base, "/difference_minor", -3.7) << "difference"
                                       << "-3";
        QTest::newRow("local time") << base << "created"
                                    << "2025-03-05 15:07";
    }
    void tillReturnReads()
    {
        QFETCH(Json, json);
        QFETCH(QString, field);
        QFETCH(QString, value);
        const TillReturn r = TillReturn::fromJson(json);
        // Turns the fields under test into text, so one comparison serves all rows. A row's field
        // name must match a key here, since a name not in the map reads as an empty string, the
        // very value the "first" row expects.
        const QMap<QString, QString> fields{{"bill", r.billNumber}, {"customer", r.customerName}, {"channel", r.orderChannel},
            {"first", r.firstItemName}, {"writtenOff", r.items.at(0).writtenOff ? "true" : "false"},
            {"quantity", QString::number(r.quantity)}, {"difference", QString::number(r.differenceMinor)},
            {"created", r.createdAt.toString("yyyy-MM-dd HH:mm")}};
        QCOMPARE(fields.value(field), value);
    }

    // One bad record refuses the whole list.
    void returnsListFails_data()
    {
        QTest::addColumn<Json>("json");
        // Two good returns, so that an edit to one of them leaves a good record beside the bad
        // one. Counts holds only "returns", and that is enough for a valid list.
        const Json list = Json{{"returns", Json::array({tillReturn(), tillReturn()})}, {"counts", {{"returns", 2}}}};
        // The base has no order number either, so removing the bill number leaves nothing to fall
        // back on.
        QTest::newRow("neither bill nor order number") << edited(list, "/returns/1/bill_number", nullptr);
        QTest::newRow("no source") << edited(list, "/returns/1/source", nullptr);
        // Text that looks like a number is not converted.
        QTest::newRow("refund as text") << edited(list, "/returns/1/refund_minor", "500");
        // This field may be absent, as it is in the base, but when present it must be a number.
        QTest::newRow("exchange total as text") << edited(list, "/returns/0/exchange_total_minor", "1");
        QTest::newRow("no created_at") << edited(list, "/returns/0/created_at", nullptr);
        QTest::newRow("bad created_at") << edited(list, "/returns/0/created_at", "yesterday");
        QTest::newRow("item not an object") << edited(list, "/returns/0/items/0", 3);
        QTest::newRow("returns not a list") << edited(list, "/returns", "none");
        // The counts object itself is required, although single counts inside it may be missing.
        QTest::newRow("no counts") << edited(list, "/counts", nullptr);
    }
    void returnsListFails()
    {
        QFETCH(Json, json);
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, ReturnsData::fromJson(json));
    }

    void returnsListReads()
    {
        const ReturnsData data
            = ReturnsData::fromJson(Json{{"returns", Json::array({tillReturn()})}, {"counts", {{"exchanges", 4}}}});
        QCOMPARE(data.returns.size(), 1);
        // The list holds one return, yet the count reads 0: a missing count becomes zero and is
        // not worked out from the list.
        QCOMPARE(data.counts.returns, 0);
        QCOMPARE(data.counts.exchanges, 4);
        QCOMPARE(data.returns[0].refunds.at(0).payoutMethod, QStringLiteral("cash"));
    }

    void purchaseReturnReads()
    {
        const PurchaseReturnRow row = PurchaseReturnRow::fromJson(Json::parse(R"({"id":"pr1","return_number":"PR-1",
            "created_at":"2025-03-05T09:37:00Z","total_minor":1999.9,"items":[{"name":"Rice","quantity":4}]})"));
        // 1999.9 is cut to 1999, as in a till return, not rounded to 2000.
        QCOMPARE(row.totalMinor, 1999);
        // Missing texts come in two forms here: supplier name and SKU read as empty strings, while
        // createdByName stays an unset optional.
        QCOMPARE(row.supplierName, QString());
        QCOMPARE(row.items.at(0).quantity, 4);
        QCOMPARE(row.items.at(0).sku, QString());
        QVERIFY(!row.createdByName);
        // An id alone is refused, so the fallbacks above do not cover every field.
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, PurchaseReturnRow::fromJson(Json{{"id", "pr1"}}));
    }

    void modeLabel_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("refund");
        QTest::addColumn<QString>("mode"); // empty: none
        QTest::addColumn<QString>("label");
        // For a completed exchange the refund amount decides: with 0 the mode is left out, even
        // though "cash" is set.
        QTest::newRow("exchange, nothing back") << "exchange"
                                                << "completed" << qint64(0) << "cash"
                                                << "Exchange";
        // With 5000 given back, the label of the mode is added after "Exchange".
        QTest::newRow("exchange, cash back") << "exchange"
                                             << "completed" << qint64(5000) << "cash"
                                             << "Exchange + Cash";
        // The exchange wording needs the completed status. A requested exchange shows its mode
        // alone, even with a refund of 0.
        QTest::newRow("requested exchange") << "exchange"
                                            << "requested" << qint64(0) << "upi"
                                            << "UPI";
        QTest::newRow("return as paid") << "return"
                                        << "completed" << qint64(100) << "original"
                                        << "As paid";
        // An unknown mode gives a dash, never the raw code, and so does a return with no mode.
        QTest::newRow("unknown mode") << "return"
                                      << "completed" << qint64(100) << "cheque"
                                      << "—";
        QTest::newRow("no mode") << "return"
                                 << "completed" << qint64(100) << ""
                                 << "—";
    }
    void modeLabel()
    {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(qint64, refund);
        QFETCH(QString, mode);
        QFETCH(QString, label);
        // Built by hand rather than from JSON, so a label depends only on the fields set here and
        // the defaults of TillReturn.
        TillReturn r;
        r.kind = kind;
        r.status = status;
        r.refundMinor = refund;
        // An empty column leaves refundMode at its default, so the "no mode" row tests an unset
        // mode and not an empty text.
        if (!mode.isEmpty()) {
            r.refundMode = mode;
        }
        QCOMPARE(r.modeLabel(), label);
    }

    void looks_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("color");
        QTest::newRow("return completed") << "return"
                                          << "completed"
                                          << "Completed"
                                          << "#10B981";
        // The same status code has another label and colour for an exchange than for a return, so
        // the kind must reach the lookup.
        QTest::newRow("exchange completed") << "exchange"
                                            << "completed"
                                            << "Exchanged"
                                            << "#2F6FED";
        QTest::newRow("return requested") << "return"
                                          << "requested"
                                          << "Pending"
                                          << "#F97316";
        // An unknown status shows its own code as label, in the fallback colour #64748B.
        QTest::newRow("exchange on hold") << "exchange"
                                          << "on_hold"
                                          << "on_hold"
                                          << "#64748B";
        // Cancelled is a known status that shares the fallback colour, so the colour alone does
        // not tell an unknown code.
        QTest::newRow("return cancelled") << "return"
                                          << "cancelled"
                                          << "Cancelled"
                                          << "#64748B";
        QTest::newRow("order shipped") << "order"
                                       << "out_for_delivery"
                                       << "Out for Delivery"
                                       << "#F59E0B";
        QTest::newRow("order refunded") << "order"
                                        << "refunded"
                                        << "Refunded"
                                        << "#F97316";
        QTest::newRow("order unknown") << "order"
                                       << "lost"
                                       << "lost"
                                       << "#64748B";
        QTest::newRow("payment pending") << "payment"
                                         << "pending"
                                         << "Unpaid"
                                         << "#F97316";
        QTest::newRow("payment failed") << "payment"
                                        << "failed"
                                        << "Failed"
                                        << "#EF4444";
        // "captured" is not among the known payment statuses, so it is shown as it came, like an
        // unknown order status.
        QTest::newRow("payment captured") << "payment"
                                          << "captured"
                                          << "captured"
                                          << "#64748B";
    }
    void looks()
    {
        QFETCH(QString, which);
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(QString, color);
        // For returns the column does double duty: "return" or "exchange" picks this branch and is
        // also passed on as the kind.
        const StatusLook look = which == "order" ? orderStatusLook(code)
            : which == "payment"                 ? paymentStatusLook(code)
                                                 : returnStatusLook(code, which);
        QCOMPARE(look.label, label);
        QCOMPARE(look.color().name(), color);
    }

    void labels()
    {
        QCOMPARE(reasonLabel("size_fit"), QStringLiteral("Size or fit"));
        // Unknown reasons and payment methods become "Other", where status looks keep the code and
        // refund modes give a dash. Each lookup has its own fallback, so they cannot be merged
        // without changing what is shown.
        QCOMPARE(reasonLabel("broken"), QStringLiteral("Other"));
        QCOMPARE(reasonCodes().first(), QStringLiteral("defective"));
        QCOMPARE(refundModeLabel(QStringLiteral("store_credit")), QStringLiteral("Store credit"));
        // "wallet" as a payment method and "store_credit" as a refund mode lead to the same words.
        QCOMPARE(paymentMethodLabel("wallet"), QStringLiteral("Store credit"));
        QCOMPARE(paymentMethodLabel("cod"), QStringLiteral("Cash on delivery"));
        QCOMPARE(paymentMethodLabel("cheque"), QStringLiteral("Other"));
        QCOMPARE(returnsTabOf("purchase"), ReturnsTab::purchaseReturn);
        QCOMPARE(returnsTabOf("exchange"), ReturnsTab::exchange);
        // Any kind that is neither purchase nor exchange, the empty one included, opens the sales
        // return tab.
        QCOMPARE(returnsTabOf("refund"), ReturnsTab::salesReturn);
        QCOMPARE(returnsTabOf(""), ReturnsTab::salesReturn);
        // The key is the same text that returnsTabOf turns back into this tab, so the two have to
        // change together.
        QCOMPARE(key(ReturnsTab::purchaseReturn), QStringLiteral("purchase"));
        QCOMPARE(label(ReturnsTab::salesReturn), QStringLiteral("Sales Return"));
    }

    void salesReads()
    {
        Json answer = salesAnswer();
        const SalesData data = SalesData::fromJson(answer);
        QCOMPARE(data.orders.at(0).customerName, QStringLiteral("Walk-in Customer"));
        QCOMPARE(data.orders.at(0).placedAt.toString("d MMM HH:mm"), QStringLiteral("5 Mar 15:07"));
        QCOMPARE(data.stats.completed.amountMinor, 15000);
        // With a name in the order the fallback must give way, which shows that "Walk-in Customer"
        // stands in only for a missing name.
        answer["orders"][0]["customer_name"] = "Priya";
        QCOMPARE(SalesData::fromJson(answer).orders.at(0).customerName, QStringLiteral("Priya"));
    }

    void salesFails_data()
    {
        QTest::addColumn<Json>("json");
        const Json base = salesAnswer();
        QTest::newRow("row without id") << edited(base, "/orders/0/id", nullptr);
        // The base value is 0, but leaving it out is still an error: a missing total is not read
        // as zero. The same goes for the "open" group in the next row.
        QTest::newRow("stats without sales_orders") << edited(base, "/stats/sales_orders", nullptr);
        QTest::newRow("stats without a group") << edited(base, "/stats/open", nullptr);
        // The value is whole, but written as a floating-point number it is refused. Sales amounts
        // must be JSON integers, where a till return would cut the fraction.
        QTest::newRow("amount with a fraction part") << edited(base, "/orders/0/total_minor", 15000.0);
        QTest::newRow("no stats") << edited(base, "/stats", nullptr);
    }
    void salesFails()
    {
        QFETCH(Json, json);
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, SalesData::fromJson(json));
    }

    void orderDetailReads()
    {
        Json json = Json::parse(R"({"number":"N1","channel":"online","status":"shipped","payment_status":"paid",
            "placed_at":"2025-03-05T09:37:00Z","subtotal_minor":100,"discount_minor":0,"tax_minor":5,
            "total_minor":105,"paid_minor":105,"refunded_minor":0,
            "items":[{"quantity":1,"unit_price_minor":100,"line_total_minor":100}],
            "payments":[{"method":"upi","amount_minor":105,"status":"paid"}]})");
        OrderDetail d = OrderDetail::fromJson(json);
        // A line without name or SKU reads as empty text, while a missing customer or payment
        // reference stays unset, so callers can tell "none" from an empty value.
        QCOMPARE(d.lines.at(0).name, QString());
        QCOMPARE(d.lines.at(0).sku, QString());
        QVERIFY(!d.customerName);
        QVERIFY(!d.payments.at(0).reference);
        // The name comes from a nested customer object. The same json goes on into the last check,
        // where only the tax is wrong.
        json["customer"] = {{"name", "Asha"}, {"phone", "+919845012345"}};
        d = OrderDetail::fromJson(json);
        QCOMPARE(*d.customerName, QStringLiteral("Asha"));
        // Order detail is strict too: 5.5 is refused and not cut to 5.
        json["tax_minor"] = 5.5;
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, OrderDetail::fromJson(json));
    }

    void salesFilterCopy()
    {
        const SalesFilter start;
        QCOMPARE(start.period, QStringLiteral("all"));
        // std::nullopt as an argument means "keep", while a std::optional<QString> is the new
        // status itself.
        const SalesFilter open = start.copyWith(std::nullopt, std::optional<QString>("open"));
        QCOMPARE(*open.status, QStringLiteral("open"));
        // Arguments left out keep their fields as well, so the status survives a change to the
        // first one.
        QCOMPARE(*open.copyWith(QStringLiteral("x")).status, QStringLiteral("open"));
        // An empty std::optional<QString> is a value in its own right and clears the status; a
        // plain std::nullopt in its place would keep "open".
        const SalesFilter all = open.copyWith(std::nullopt, std::optional<QString>());
        QVERIFY(!all.status);
        QCOMPARE(open.copyWith(std::nullopt, std::nullopt, QStringLiteral("7d")).period, QStringLiteral("7d"));
    }

    void movementReads_data()
    {
        QTest::addColumn<Json>("json");
        // The enum travels as int, cast here and again in the check, so it needs no metatype of
        // its own.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("product");
        const Json base = movement();
        QTest::newRow("sale") << base << int(MovementType::sale) << "Toor Dal 1kg";
        QTest::newRow("return") << edited(base, "/group", "return") << int(MovementType::returned) << "Toor Dal 1kg";
        // The code in the data is "return", though the enum value is called returned. "returned"
        // as text is unknown and falls back to adjustment.
        QTest::newRow("returned is unknown")
            << edited(base, "/group", "returned") << int(MovementType::adjustment) << "Toor Dal 1kg";
        QTest::newRow("adjustment") << edited(base, "/group", "adjustment") << int(MovementType::adjustment) << "Toor Dal 1kg";
        QTest::newRow("no group") << edited(base, "/group", nullptr) << int(MovementType::adjustment) << "Toor Dal 1kg";
        // A group of the wrong type is not an error either: like a missing or unknown one it reads
        // as adjustment.
        QTest::newRow("group a number") << edited(base, "/group", 3) << int(MovementType::adjustment) << "Toor Dal 1kg";
        QTest::newRow("group a list") << edited(base, "/group", Json::array({"sale"})) << int(MovementType::adjustment)
                                      << "Toor Dal 1kg";
        // With a product name at hand the SKU is not needed, so its wrong type goes unnoticed;
        // movementFails covers the same SKU without a name.
        QTest::newRow("name beside a sku that is no text")
            << edited(base, "/sku", 42) << int(MovementType::sale) << "Toor Dal 1kg";
        QTest::newRow("sku without a name") << edited(base, "/product_name", nullptr) << int(MovementType::sale) << "TD1";
        // The SKU stands in for a missing name, and with both gone the product is empty text, not
        // an error.
        QTest::newRow("neither") << edited(edited(base, "/product_name", nullptr), "/sku", nullptr) << int(MovementType::sale)
                                 << "";
    }
    void movementReads()
    {
        QFETCH(Json, json);
        QFETCH(int, type);
        QFETCH(QString, product);
        const StockMovement m = movementFromJson(json);
        QCOMPARE(int(m.type), type);
        QCOMPARE(m.product, product);
        // The rows change only group, name and SKU, so date, time, quantity and reference must
        // come out the same each time. 09:37Z shows as 3:07 PM.
        QCOMPARE(m.date, QStringLiteral("5 Mar 2025"));
        QCOMPARE(m.time, QStringLiteral("3:07 PM"));
        QCOMPARE(m.quantity, -2);
        QCOMPARE(m.reference, QStringLiteral("INV-1"));
    }

    void movementFails()
    {
        // The quantity of a movement must be a JSON integer, so even 2.0 is refused, while the
        // quantity of a till return reads it as 2.
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, movementFromJson(edited(movement(), "/quantity", 2.0)));
        // nullptr makes edited() remove the key, so this is the missing quantity, which has no
        // fallback.
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, movementFromJson(edited(movement(), "/quantity", nullptr)));
        QVERIFY_THROWS_EXCEPTION(RecordFormatException, movementFromJson(edited(movement(), "/created_at", "soon")));
        // With no name to show, the SKU must be text.
        QVERIFY_THROWS_EXCEPTION(
            RecordFormatException, movementFromJson(edited(edited(movement(), "/product_name", nullptr), "/sku", 42)));
    }
};

POS_TEST_GUILESS_MAIN(BackOfficeReadsTest)
#include "back_office_reads_test.moc"
