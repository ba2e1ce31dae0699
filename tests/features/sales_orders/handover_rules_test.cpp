/*
 * Checks the rules for handing over the goods of a sales order: what is billed, which entries are
 * refused, what is sent and what is said afterwards. A HandoverForm is built from an order and a
 * flag for whether a balance may be left on account; its bill, problem and body then work on one
 * HandoverEntry, which holds the fields as typed text. The pricing helpers are tested without the
 * form first. The last test sends bodies to a fake server, where the order's updatedAt, carried
 * along as seen_updated_at, lets a second handover from an old view be refused.
 */
#include "core/api/api_errors.h"
#include "features/sales_orders/handover_bill.h"
#include "features/sales_orders/handover_form.h"

#include <QtTest>

#include "support/await.h"
#include "support/backend_fixture.h"
#include "support/test_main.h"
#include "utils/fmt.h"
#include "utils/json.h"

using namespace pos;

namespace {

// Amounts are in paise and the rate is in basis points, so 1800 is 18 %. The discount belongs to
// the whole ordered line, not to a piece, and done counts the pieces that went out in earlier
// handovers.
SalesOrderItem handoverRulesItem(const char* id, const char* name, qint64 qty, qint64 done, qint64 price, qint64 discount, qint64 bps)
{
    SalesOrderItem i;
    i.id = QString::fromLatin1(id);
    i.name = QString::fromLatin1(name);
    i.quantity = qty;
    i.dispatchedQuantity = done;
    i.unitPriceMinor = price;
    i.discountMinor = discount;
    i.taxRateBps = bps;
    return i;
}

// An empty limit means the customer has no credit terms, while a limit of 0 still counts as having
// them. The 15 credit days turn up again in the owing sentences, and updatedAt in the request
// body.
SalesOrderDetail order(QList<SalesOrderItem> items, bool includesTax = true, std::optional<qint64> limit = std::nullopt)
{
    SalesOrderDetail d;
    d.row.id = QStringLiteral("so_1");
    d.row.number = QStringLiteral("SO-1");
    d.items = std::move(items);
    d.pricesIncludeTax = includesTax;
    d.creditDays = 15;
    d.creditLimitMinor = limit;
    d.updatedAt = QStringLiteral("2026-12-14T05:30:00.1Z");
    return d;
}

// Quantities are matched by position to the form's lines, which leave out lines with nothing left
// to go, and not to the order's items.
HandoverEntry handoverRulesEntry(QStringList quantities, const QString& paid = {}, const QString& method = QStringLiteral("cash"),
    const QString& reference = {}, const QString& vehicle = {})
{
    HandoverEntry e;
    e.quantities = std::move(quantities);
    e.paidNow = paid;
    e.method = method;
    e.reference = reference;
    e.vehicleNumber = vehicle;
    return e;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, so a new case
// is mostly one more row.
class HandoverRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Successive handovers of one line, each priced on what went before.
    void discountShares_data()
    {
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<QList<qint64>>("goes");
        QTest::addColumn<QList<qint64>>("shares");
        // Each share is the rounded-down discount due so far, less what earlier handovers took.
        // For 100 over 3 pieces the running amounts are 33, 66 and 100, which gives 33, 33 and 34;
        // the last handover picks up the remainder.
        QTest::newRow("one at a time") << qint64(100) << QList<qint64>{1, 1, 1} << QList<qint64>{33, 33, 34};
        QTest::newRow("two then one") << qint64(100) << QList<qint64>{2, 1} << QList<qint64>{66, 34};
        QTest::newRow("all at once") << qint64(100) << QList<qint64>{3} << QList<qint64>{100};
        QTest::newRow("no discount") << qint64(0) << QList<qint64>{1, 2} << QList<qint64>{0, 0};
        // Discount times pieces is about 10^21 here, beyond what a qint64 holds, and a double
        // would lose the last digits. The expected shares hold only if the intermediate product is
        // exact.
        QTest::newRow("largest amounts stay exact")
            << qint64(999'999'999'999) << QList<qint64>{999'999'998, 1, 1} << QList<qint64>{999'999'997'999, 1000, 1000};
    }
    void discountShares()
    {
        QFETCH(qint64, discount);
        QFETCH(QList<qint64>, goes);
        QFETCH(QList<qint64>, shares);
        qint64 ordered = 0;
        for (qint64 n : goes) {
            ordered += n;
        }
        qint64 before = 0;
        qint64 sum = 0;
        for (qsizetype i = 0; i < goes.size(); ++i) {
            const qint64 share = discountShare(discount, ordered, before, goes[i]);
            QCOMPARE(share, shares[i]);
            if (discount < 1'000'000) { // a bill the till can price
                // The bill has to take the same share when the earlier pieces come from the item's
                // dispatched count. The tax rate is 0, so the bill's discount is the plain share
                // with no tax taken out of it.
                const SalesOrderDetail d = order({handoverRulesItem("a", "Atta", ordered, before, 1'000'000, discount, 0)});
                QCOMPARE(handoverBill(d, {{QStringLiteral("a"), goes[i]}}).discountMinor, share);
            }
            sum += share;
            before += goes[i];
        }
        // However the line is split, the shares add up to the whole discount: no paisa is lost or
        // given twice.
        QCOMPARE(sum, discount);
    }

    // The same goods are priced in both modes. Inclusive: 2000 less 50 is 1950, which contains
    // 1950 × 18 / 118 = 297 of tax, and the 50 of discount becomes 50 / 1.18 = 42 without tax.
    void billFollowsTheTaxMode_data()
    {
        QTest::addColumn<bool>("includesTax");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("tax");
        QTest::addColumn<qint64>("discount");
        // 2 of 4 at ₹10.00 with ₹1.00 off the line and 18 % GST: a share of
        // 50 paise, stated without tax on an inclusive bill.
        QTest::newRow("inclusive") << true << qint64(1950) << qint64(297) << qint64(42);
        // Exclusive: the tax comes on top, 18 % of 1950 is 351, so the total is 2301 and the
        // discount stays at 50.
        QTest::newRow("exclusive") << false << qint64(2301) << qint64(351) << qint64(50);
    }
    void billFollowsTheTaxMode()
    {
        QFETCH(bool, includesTax);
        QFETCH(qint64, total);
        QFETCH(qint64, tax);
        QFETCH(qint64, discount);
        const SalesOrderDetail d = order(
            {handoverRulesItem("a", "Atta", 4, 0, 1000, 100, 1800), handoverRulesItem("b", "Oil", 2, 2, 500, 0, 1800), handoverRulesItem("c", "Dal", 5, 0, 700, 0, 500)},
            includesTax);
        // Only the first entry makes a bill line. A quantity of 0 and an id the order does not
        // have are both passed over without an error, and so is Oil, which is not asked for.
        const PricedBill bill = handoverBill(d, {{QStringLiteral("a"), 2}, {QStringLiteral("c"), 0}, {QStringLiteral("x"), 9}});
        QCOMPARE(bill.lines.size(), 1);
        QCOMPARE(bill.discountMinor, discount);
        QCOMPARE(bill.totalMinor, total);
        QCOMPARE(bill.taxMinor, tax);
    }

    // A result of -1 stands for any text that is not a whole number from 0 up. The upper bound is
    // not checked here, since it depends on the line and belongs to problem.
    void quantityTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("digits") << "3" << qint64(3);
        QTest::newRow("spaces") << " 2 " << qint64(2);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("minus") << "-1" << qint64(-1);
        QTest::newRow("decimal") << "1.5" << qint64(-1);
        QTest::newRow("letters") << "2a" << qint64(-1);
        // A number too large for qint64 has to be refused as unreadable, not wrapped round to some
        // other quantity.
        QTest::newRow("too long") << "99999999999999999999" << qint64(-1);
    }
    void quantityTexts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(HandoverForm::parseQuantity(text), value);
    }

    // The first failed check speaks; every later one waits.
    void checksInOrder_data()
    {
        QTest::addColumn<QStringList>("quantities");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("limit");
        QTest::addColumn<bool>("mayOwe");
        QTest::addColumn<QString>("problem");
        // Lines: Atta with 3 to go, Oil with 2 to go.
        QTest::newRow("cleared field") << QStringList{"", "2"} << ""
                                       << "cash"
                                       << "" << true << true << "Atta: enter 0 to 3.";
        QTest::newRow("too many, first reported") << QStringList{"4", "9"} << ""
                                                  << "cash"
                                                  << "" << true << true << "Atta: enter 0 to 3.";
        QTest::newRow("second line") << QStringList{"3", "-1"} << ""
                                     << "cash"
                                     << "" << true << true << "Oil: enter 0 to 2.";
        // 0 is a valid entry for a single line, so a handover in which every line is 0 needs a
        // check of its own.
        QTest::newRow("nothing") << QStringList{"0", "0"} << ""
                                 << "cash"
                                 << "" << true << true << "Hand over at least one piece.";
        // 1.005 lies below the total, so the third decimal alone makes it wrong: the amount is
        // refused and not rounded.
        QTest::newRow("paid three decimals") << QStringList{"1", "0"} << "1.005"
                                             << "cash"
                                             << "" << true << true << "Enter what they pay now, up to ₹10.00.";
        QTest::newRow("paid negative") << QStringList{"1", "0"} << "-1"
                                       << "cash"
                                       << "" << true << true << "Enter what they pay now, up to ₹10.00.";
        QTest::newRow("paid too much") << QStringList{"1", "0"} << "10.01"
                                       << "cash"
                                       << "" << true << true << "Enter what they pay now, up to ₹10.00.";
        QTest::newRow("no credit terms") << QStringList{"1", "0"} << ""
                                         << "cash"
                                         << "" << false << false << "This customer has no credit: take the full ₹10.00.";
        // The customer has credit terms here but the form was told that no balance may be left, so
        // the sentence speaks of the user and not of the customer.
        QTest::newRow("may not give credit")
            << QStringList{"1", "0"} << "5"
            << "cash"
            << "" << true << false << "You may not leave it on their account: take the full ₹10.00.";
        // The full amount is paid so that the credit check passes and the reference check is
        // reached. A reference of spaces counts as none.
        QTest::newRow("card without reference") << QStringList{"1", "0"} << "10"
                                                << "card"
                                                << "  " << false << false << "Enter the card machine's or UPI reference.";
        // Even one paisa paid by UPI needs a reference, although the rest may go on account.
        QTest::newRow("upi without reference") << QStringList{"1", "0"} << "0.01"
                                               << "upi"
                                               << "" << true << true << "Enter the card machine's or UPI reference.";
        QTest::newRow("nothing paid needs no reference") << QStringList{"1", "0"} << ""
                                                         << "card"
                                                         << "" << true << true << "";
        QTest::newRow("full in cash") << QStringList{"1", "0"} << "10.00"
                                      << "cash"
                                      << "" << false << false << "";
        QTest::newRow("limit of 0 may owe") << QStringList{"1", "0"} << ""
                                            << "cash"
                                            << "" << true << true << "";
    }
    void checksInOrder()
    {
        QFETCH(QStringList, quantities);
        QFETCH(QString, paid);
        QFETCH(QString, method);
        QFETCH(QString, reference);
        QFETCH(bool, limit);
        QFETCH(bool, mayOwe);
        QFETCH(QString, problem);
        // Atta has 5 - 2 = 3 pieces left and Oil 2. The third item has gone out completely, so the
        // form drops it and the entries need two quantities, not three.
        const SalesOrderDetail d
            = order({handoverRulesItem("a", "Atta", 5, 2, 1000, 0, 0), handoverRulesItem("b", "Oil", 2, 0, 500, 0, 0), handoverRulesItem("c", "Gone", 1, 1, 500, 0, 0)},
                true, limit ? std::optional<qint64>(0) : std::nullopt);
        // With the permission granted, the customer's terms decide: a limit of 0 may owe, a
        // missing limit may not.
        QCOMPARE(HandoverForm::mayOwe(d.creditLimitMinor, true), limit);
        const HandoverForm form(d, mayOwe);
        QCOMPARE(form.lines().size(), 2);
        // The total is handed in, not worked out from the entry. 1000 is what one Atta costs,
        // which is where the ₹10.00 in the sentences comes from.
        const std::optional<QString> got = form.problem(handoverRulesEntry(quantities, paid, method, reference), 1000);
        QCOMPARE(got.value_or(QString()), problem);
    }

    // Whether goods may go depends on the pieces and not on the money. With a total of 0 an empty
    // paid field already covers the bill, so even a form that allows no balance has no objection.
    void handOverNeedsAPieceNotAnAmount()
    {
        // A free line and a wholly discounted one: nothing to pay, still goods.
        const HandoverForm form(
            order({handoverRulesItem("a", "Sample", 2, 0, 0, 0, 0), handoverRulesItem("b", "Gift", 1, 0, 500, 500, 1800)}, false), false);
        const HandoverEntry all = handoverRulesEntry({"2", "1"});
        QCOMPARE(form.bill(all)->totalMinor, 0);
        QVERIFY(form.canHandOver(all));
        QCOMPARE(form.problem(all, 0), std::nullopt);
        // Nothing was paid, so the list is empty and has no payment of 0 in it.
        QVERIFY(form.body(QStringLiteral("u1"), all)["payments"].empty());
        QVERIFY(!form.canHandOver(handoverRulesEntry({"0", "0"})));
        // Texts that cannot be read count as no pieces here; naming the faulty line is left to
        // problem.
        QVERIFY(!form.canHandOver(handoverRulesEntry({"", "x"})));
    }

    // Goods that cannot be priced (a discount above its line) never show or
    // hand over at ₹0.00: the checks stop with a sentence, even with nothing
    // paid.
    void unpricedGoodsDoNotGo()
    {
        // One of two pieces takes half the discount, 2500, against a line worth 100. The amount
        // would be negative, so bill gives no value.
        const HandoverForm form(order({handoverRulesItem("a", "Rice", 2, 0, 100, 5000, 500)}, true, 0), true);
        const HandoverEntry e = handoverRulesEntry({"1"});
        QVERIFY(!form.bill(e));
        // canHandOver looks at the pieces alone and stays true for goods without a price, so it
        // cannot take the place of problem.
        QVERIFY(form.canHandOver(e));
        // The 0 passed as the total agrees with the empty paid field. Without a check for the
        // missing bill this entry would go through as free goods.
        QCOMPARE(form.problem(e, 0), HandoverForm::unpricedMessage());
        QCOMPARE(HandoverForm::unpricedMessage(),
            QStringLiteral("These pieces cannot be priced at the order's prices. Check the order with the office before "
                           "handing it over."));
        // The range checks still come first.
        QCOMPARE(form.problem(handoverRulesEntry({"3"}), 0), QStringLiteral("Rice: enter 0 to 2."));
    }

    void body()
    {
        // 3 at ₹10.00 with ₹1.00 off, one handed over; a second line at 0.
        const HandoverForm form(
            order({handoverRulesItem("i1", "Atta", 3, 0, 1000, 100, 1800), handoverRulesItem("i2", "Oil", 2, 0, 500, 0, 1800)}, true), false);
        const HandoverEntry e = handoverRulesEntry({"1", "0"}, "9.67", "cash", "ignored", "  ");
        const PricedBill bill = *form.bill(e);
        // One piece of three takes 33 of the 100 discount, so 1000 - 33 = 967. Paying 9.67 settles
        // it exactly, which this form requires because it allows no balance.
        QCOMPARE(bill.totalMinor, 967);
        QCOMPARE(Fmt::minor(bill.totalMinor), QStringLiteral("₹9.67"));
        QCOMPARE(form.problem(e, bill.totalMinor), std::nullopt);
        // The dumped text is compared, so the order of the keys counts and an extra key would
        // fail. The line with quantity 0 is still sent, the cash payment drops its reference, and
        // the timestamp goes back exactly as it was received.
        QCOMPARE(QString::fromStdString(form.body(QStringLiteral("u1"), e).dump()),
            QStringLiteral(R"({"cashier_id":"u1","seen_updated_at":"2026-12-14T05:30:00.1Z",)"
                           R"("lines":[{"item_id":"i1","quantity":1},{"item_id":"i2","quantity":0}],)"
                           R"("payments":[{"method":"cash","amount_minor":967}]})"));
        // Card: the trimmed reference; a vehicle number when one is given.
        const HandoverEntry card = handoverRulesEntry({"1", "0"}, "9.67", "card", " R-77 ", " KA01 AB 1234 ");
        QCOMPARE(QString::fromStdString(form.body(QStringLiteral("u1"), card)["payments"].dump()),
            QStringLiteral(R"([{"method":"card","amount_minor":967,"reference":"R-77"}])"));
        QCOMPARE(QString::fromStdString(form.body(QStringLiteral("u1"), card)["vehicle_number"].get<std::string>()),
            QStringLiteral("KA01 AB 1234"));
        // The first entry's vehicle field holds two spaces, which counts as empty, so the key is
        // left out altogether.
        QVERIFY(!form.body(QStringLiteral("u1"), e).contains("vehicle_number"));
    }

    void owingLine_data()
    {
        QTest::addColumn<bool>("mayOwe");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("line");
        QTest::newRow("may not owe") << false << ""
                                     << "They pay the full amount now.";
        QTest::newRow("nothing paid") << true << ""
                                      << "₹10.00 goes on their account, due in 15 days.";
        QTest::newRow("part paid") << true << "4.5"
                                   << "₹5.50 goes on their account, due in 15 days.";
        // The sentence is built from unfinished input too, so text that is no amount counts as
        // nothing paid; refusing it is the work of problem.
        QTest::newRow("not an amount counts 0") << true << "abc"
                                                << "₹10.00 goes on their account, due in 15 days.";
        QTest::newRow("paid in full") << true << "10"
                                      << "Paid in full.";
        // Paying 12 on a total of 10 must not give a negative balance in the sentence.
        QTest::newRow("paid more") << true << "12"
                                   << "Paid in full.";
    }
    void owingLine()
    {
        QFETCH(bool, mayOwe);
        QFETCH(QString, paid);
        QFETCH(QString, line);
        const HandoverForm form(order({handoverRulesItem("a", "Atta", 1, 0, 1000, 0, 0)}, true, 0), mayOwe);
        QCOMPARE(form.owingLine(1000, paid), line);
        QCOMPARE(HandoverForm::gstLine(152), QStringLiteral("GST ₹1.52 included, at the order's prices."));
    }

    void doneText_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("part paid") << R"({"invoice_number":"SINV-1","total_minor":1000,"paid_minor":400})"
                                   << "Invoice SINV-1: ₹10.00.\nPaid now ₹4.00. ₹6.00 on their account.";
        QTest::newRow("nothing paid") << R"({"invoice_number":"SINV-1","total_minor":1000,"paid_minor":0})"
                                      << "Invoice SINV-1: ₹10.00.\n₹10.00 on their account.";
        // Without an invoice number the order number takes its place. With nothing left to owe,
        // the part about the account is dropped.
        QTest::newRow("paid in full") << R"({"order_number":"ORD-7","total_minor":1000,"paid_minor":1000})"
                                      << "Invoice ORD-7: ₹10.00.\nPaid now ₹10.00.";
        QTest::newRow("bare answer") << R"({})"
                                     << "The handover is booked.";
        // The sentence is put together from the fields that are present. An empty object still
        // confirms the booking, while null further down gets a sentence of its own.
        QTest::newRow("no total") << R"({"invoice_number":"SINV-1","paid_minor":400})"
                                  << "Invoice SINV-1.\nPaid now ₹4.00.";
        // The total is text and not a number, so it is left out; it is neither converted nor
        // treated as an error.
        QTest::newRow("total not a number") << R"({"invoice_number":"SINV-1","total_minor":"10"})"
                                            << "Invoice SINV-1.";
        QTest::newRow("no readable answer") << "null"
                                            << "The handover is booked. Its answer could not be read: the order is read again.";
    }
    void doneText()
    {
        QFETCH(QString, answer);
        QFETCH(QString, text);
        QCOMPARE(HandoverForm::doneText(Json::parse(answer.toStdString())), text);
    }

    // Against the server: the handover moves the order on, and a second one
    // from the same (now stale) view is refused as stale.
    void staleHandoverIsRefused()
    {
        test::BackendFixture b;
        b.signIn();
        b.backend.seedDemo();
        const SalesOrderDetail d = SalesOrderDetail::fromJson(test::await(b.api->salesOrderDetail(QStringLiteral("so_001"))));
        const HandoverForm form(d, true);
        const HandoverEntry e = handoverRulesEntry({"5", "0"});
        const Json answer = test::await(b.api->dispatchSalesOrder(d.row.id, form.body(QStringLiteral("u1"), e)));
        // The amount the form works out before sending has to be the one the server books, or the
        // user would collect a different sum from the invoice.
        QCOMPARE(qint64(answer["total_minor"].get<long long>()), form.bill(e)->totalMinor);
        const auto sent = b.backend.requestsTo("POST", "/terminal/sales-orders/so_001/dispatch");
        QCOMPARE(int(sent.size()), 1);
        // The request has no idempotency key. What stops the repeat below is the seen_updated_at
        // in its body, which no longer matches the order.
        QVERIFY(!sent[0].header("idempotency-key"));
        const SalesOrderDetail after = SalesOrderDetail::fromJson(test::await(b.api->salesOrderDetail(QStringLiteral("so_001"))));
        QVERIFY(after.updatedAt != d.updatedAt);
        QCOMPARE(after.row.status, QStringLiteral("PARTIALLY_DISPATCHED"));
        QCOMPARE(after.items.at(0).dispatchedQuantity, 5);

        std::exception_ptr failure;
        try {
            test::await(b.api->dispatchSalesOrder(d.row.id, form.body(QStringLiteral("u1"), e)));
        } catch (...) {
            // The exception is kept as a pointer because isStale and failureMessage take it in
            // that form, outside the catch block.
            failure = std::current_exception();
        }
        QVERIFY(failure);
        QVERIFY(HandoverForm::isStale(failure));
        // The refused attempt left no second handover behind.
        QCOMPARE(b.backend.snapshot().salesOrderHandovers.size(), std::size_t(1));

        // Other failures: the server's message, else the fixed sentence.
        b.backend.forceAnswer("POST", "/terminal/sales-orders/so_001/dispatch", 422,
            Json::parse(R"({"error":{"code":"stale","message":"Not enough stock."}})"));
        std::exception_ptr refused;
        try {
            test::await(b.api->dispatchSalesOrder(d.row.id, form.body(QStringLiteral("u1"), e)));
        } catch (...) {
            refused = std::current_exception();
        }
        // The 422 answer has the code "stale" in its body and still does not count as stale, so
        // the code alone does not decide it.
        QVERIFY(!HandoverForm::isStale(refused));
        QCOMPARE(HandoverForm::failureMessage(refused), QStringLiteral("Not enough stock."));
        // The body is plain text and not the usual error object, so there is no server message to
        // show and the fixed sentence has to step in.
        b.backend.forceAnswer("POST", "/terminal/sales-orders/so_001/dispatch", 500, std::string("oops"));
        std::exception_ptr broken;
        try {
            test::await(b.api->dispatchSalesOrder(d.row.id, form.body(QStringLiteral("u1"), e)));
        } catch (...) {
            broken = std::current_exception();
        }
        QCOMPARE(HandoverForm::failureMessage(broken), QStringLiteral("The server did not accept it."));
        // This comes last because the cases above need a running server. Once it has stopped, the
        // same call fails as a network error and gets the sentence about the connection.
        b.backend.stop();
        std::exception_ptr offline;
        try {
            test::await(b.api->dispatchSalesOrder(d.row.id, form.body(QStringLiteral("u1"), e)));
        } catch (...) {
            offline = std::current_exception();
        }
        QVERIFY(isNetworkError(offline));
        QCOMPARE(HandoverForm::failureMessage(offline),
            QStringLiteral("Handing over needs a connection to the server. Try again when online."));
    }
};

POS_TEST_GUILESS_MAIN(HandoverRulesTest)
#include "handover_rules_test.moc"
