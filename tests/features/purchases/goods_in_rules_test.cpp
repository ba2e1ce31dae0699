/*
 * Checks the rules that turn a purchase order, a goods receipt or a list of supplier bills into a
 * request, without any backend or window. Each flow has two steps: JSON is read into lines that
 * carry a limit, such as pieces still to come or an amount owed, and then the typed texts are held
 * against those lines. The result is a plan with either an error to show or a body to send.
 * Amounts are typed in rupees and sent in paise, so "250.50" goes out as 25050.
 */
#include "features/purchases/pay_bills_rules.h"
#include "features/purchases/receive_goods_rules.h"
#include "features/purchases/return_goods_rules.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// An order of a plain line (5 ordered, 2 in), a serialised one (3, none in)
// and one fully received.
Json goodsInOrderJson()
{
    // Salt has 5 - 2 = 3 to come. Phone has no received_quantity, which counts as 0, and its 3.9
    // is cut to 3. Oil has 4 - 4 = 0 and drops out of the receivable lines.
    return Json::parse(R"({"id":"po_1","po_number":"PO-0001","items":[
        {"id":"l1","name":"Salt","quantity":5,"received_quantity":2},
        {"id":"l2","name":"Phone","quantity":3.9,"serialization_type":"SERIAL"},
        {"id":"l3","name":"Oil","quantity":4,"received_quantity":4,"serialization_type":"NONE"}]})");
}

// Entries are keyed by line id. Oil needs none because it is not receivable, and Salt gets blank
// serials because it is not serialised.
QMap<QString, GoodsInEntry> receiveTyped(const QString& salt, const QString& phones, const QString& serials)
{
    return {{QStringLiteral("l1"), {salt, {}}}, {QStringLiteral("l2"), {phones, serials}}};
}

} // namespace

// A slot runs once for each row of the slot with the same name plus "_data". QFETCH finds a column
// by the variable's name and type, so both have to change together.
class GoodsInRulesTest : public QObject {
    Q_OBJECT

private slots:
    void serialsSplitAtSpacesAndCommas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        // A run of separators counts as one, and the comma at the end adds no empty piece. An
        // empty piece would otherwise count as a serial number.
        QTest::newRow("mixed") << QStringLiteral("A1, A2  A3,") << QStringList{"A1", "A2", "A3"};
        QTest::newRow("lines and tabs") << QStringLiteral("\n A1\tA2\n") << QStringList{"A1", "A2"};
        QTest::newRow("blank") << QStringLiteral("  ,, ") << QStringList{};
    }
    void serialsSplitAtSpacesAndCommas()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QCOMPARE(splitSerials(text), pieces);
    }

    void receivableLinesAreWhatIsStillToCome()
    {
        const QList<ReceiveLine> lines = receivableLines(goodsInOrderJson());
        QCOMPARE(lines.size(), 2);
        // The third value is the most that can still be received, the fourth tells whether serials
        // are needed.
        QCOMPARE(lines[0], (ReceiveLine{"l1", "Salt", 3, false}));
        QCOMPARE(lines[1], (ReceiveLine{"l2", "Phone", 3, true}));
        // An order without items gives an empty list, not a failure.
        QVERIFY(receivableLines(Json::parse(R"({"id":"po_2"})")).isEmpty());
    }

    void receiveChecks_data()
    {
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("phones");
        QTest::addColumn<QString>("serials");
        QTest::addColumn<QString>("freight");
        QTest::addColumn<QString>("error");
        // Blank is not the same as 0 when receiving: "0" skips the line, while a blank is refused.
        // The phones stay at 0 in these rows so that only Salt can fail.
        QTest::newRow("blank quantity") << ""
                                        << "0"
                                        << ""
                                        << ""
                                        << "Salt: enter 0 to 3.";
        // One more than the 3 still to come, although 4 is below the 5 ordered.
        QTest::newRow("above what is left") << "4"
                                            << "0"
                                            << ""
                                            << ""
                                            << "Salt: enter 0 to 3.";
        QTest::newRow("negative") << "-1"
                                  << "0"
                                  << ""
                                  << ""
                                  << "Salt: enter 0 to 3.";
        // A typed fraction is refused, unlike a fraction in the order's JSON, which is cut to a
        // whole number.
        QTest::newRow("a fraction") << "1.5"
                                    << "0"
                                    << ""
                                    << ""
                                    << "Salt: enter 0 to 3.";
        // "A1, A2" splits into two pieces while the quantity says 3, and for a serialised line the
        // two have to match.
        QTest::newRow("two serials for three") << "0"
                                               << "3"
                                               << "A1, A2"
                                               << ""
                                               << "Phone: scan or type 3 serial numbers / IMEIs.";
        // With quantity 0 the typed serial is not held against the line. The plan gets past the
        // line checks and fails only because nothing is received at all.
        QTest::newRow("nothing received") << "0"
                                          << "0"
                                          << "A1"
                                          << ""
                                          << "Receive at least one piece.";
        // Salt is 1 here so that the quantities pass and the freight check is reached. 1.005 is
        // not rounded, since it has no exact value in paise.
        QTest::newRow("three decimals of freight") << "1"
                                                   << "0"
                                                   << ""
                                                   << "1.005"
                                                   << "Enter freight as an amount.";
        QTest::newRow("freight in words") << "1"
                                          << "0"
                                          << ""
                                          << "ten"
                                          << "Enter freight as an amount.";
    }
    void receiveChecks()
    {
        QFETCH(QString, salt);
        QFETCH(QString, phones);
        QFETCH(QString, serials);
        QFETCH(QString, freight);
        QFETCH(QString, error);
        // The lines come from the order itself, so the limit 3 in the messages follows from its
        // numbers.
        const GoodsInPlan plan
            = receiveGoodsPlan(receivableLines(goodsInOrderJson()), receiveTyped(salt, phones, serials), QString(), freight);
        QCOMPARE(plan.error, std::optional<QString>(error));
    }

    void receiveBody()
    {
        const QList<ReceiveLine> lines = receivableLines(goodsInOrderJson());
        const GoodsInPlan all = receiveGoodsPlan(
            lines, receiveTyped(" 3 ", "3", "A1, A2  A3,"), QStringLiteral("  INV-77 "), QStringLiteral("1,250.5"));
        // A refused plan should fail here, before its body is compared.
        QVERIFY(all.sends());
        // Freight "1,250.5" loses its comma and becomes 1250.50 × 100 = 125050. Quantity and bill
        // number are trimmed. Parsing the expected text and dumping it again removes its line
        // breaks, so only the content is compared.
        QCOMPARE(all.body.dump(),
            Json::parse(R"({"lines":[{"po_item_id":"l1","quantity":3},
            {"po_item_id":"l2","quantity":3,"serial_numbers":["A1","A2","A3"]}],
            "additional_costs_minor":125050,"supplier_invoice_number":"INV-77"})")
                .dump());
        // "0" skips a line whatever its serials hold; blank bill and freight.
        const GoodsInPlan some
            = receiveGoodsPlan(lines, receiveTyped("2", "0", "junk"), QStringLiteral("   "), QStringLiteral(" "));
        // A blank bill number leaves its key out altogether, whereas blank freight is sent as 0.
        // Phone is missing from the lines because its quantity is 0.
        QCOMPARE(
            some.body.dump(), Json::parse(R"({"lines":[{"po_item_id":"l1","quantity":2}],"additional_costs_minor":0})").dump());
    }

    void returnableLinesAndTheirNote()
    {
        const Json receipt = Json::parse(R"({"grn_number":"GRN-0001","items":[
            {"id":"g1","name":"Salt","quantity":5,"returned_quantity":1,"landed_unit_cost_minor":2400},
            {"id":"g2","name":"Phone","quantity":2,"serial_numbers":["A1","A2"]},
            {"id":"g3","name":"Oil","quantity":2,"returned_quantity":2}]})");
        // Salt can still go back with 5 - 1 = 4 pieces, Oil with 2 - 2 = 0 is left out. Phone
        // counts as serialised because the receipt lists its serial numbers, and its missing cost
        // reads as 0.
        const QList<ReturnLine> lines = returnableLines(receipt);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], (ReturnLine{"g1", "Salt", 4, 2400, false}));
        QCOMPARE(lines[1], (ReturnLine{"g2", "Phone", 2, 0, true}));
        // The cost of 2400 paise is shown as ₹24.00.
        QCOMPARE(returnLineNote(lines[0]), QStringLiteral("Up to 4 · ₹24.00 each"));
    }

    void returnChecksAndBody_data()
    {
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("phones");
        QTest::addColumn<QString>("serials");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("error"); // empty: sends `body`
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("every quantity at 0") << "0"
                                             << "0"
                                             << ""
                                             << "Damaged"
                                             << "Return at least one piece." << QByteArray();
        // Returning is more lenient than receiving: a text that is no number counts as 0 and skips
        // the line, so the error is about the whole return and not about Salt.
        QTest::newRow("not a number counts 0") << "two"
                                               << "0"
                                               << ""
                                               << "Damaged"
                                               << "Return at least one piece." << QByteArray();
        // -1 does parse as a number, so it is held against the range 0 to 4 and does not count as
        // 0.
        QTest::newRow("negative") << "-1"
                                  << "0"
                                  << ""
                                  << "Damaged"
                                  << "Salt: enter 0 to 4." << QByteArray();
        QTest::newRow("above returnable") << "5"
                                          << "0"
                                          << ""
                                          << "Damaged"
                                          << "Salt: enter 0 to 4." << QByteArray();
        // One piece of Salt gets the plan past the quantity checks. The reason is trimmed before
        // it is tested, so spaces count as none.
        QTest::newRow("reason of spaces") << "1"
                                          << "0"
                                          << ""
                                          << "   "
                                          << "Say why the goods go back." << QByteArray();
        // Two phones with one serial still go out: a return does not compare the number of serials
        // with the quantity. The "x" leaves Salt out and the reason is sent trimmed.
        QTest::newRow("serials not counted")
            << "x"
            << "2"
            << "A1"
            << " Wrong model "
            << ""
            << QByteArray(R"({"lines":[{"grn_item_id":"g2","quantity":2,"serial_numbers":["A1"]}],"reason":"Wrong model"})");
        // A lone comma splits into no pieces, and then the serial_numbers key is left out, not
        // sent as an empty list.
        QTest::newRow("no serials typed") << "1"
                                          << "1"
                                          << " , "
                                          << "Damaged"
                                          << ""
                                          << QByteArray(R"({"lines":[{"grn_item_id":"g1","quantity":1},)"
                                                        R"({"grn_item_id":"g2","quantity":1}],"reason":"Damaged"})");
    }
    void returnChecksAndBody()
    {
        QFETCH(QString, salt);
        QFETCH(QString, phones);
        QFETCH(QString, serials);
        QFETCH(QString, reason);
        QFETCH(QString, error);
        QFETCH(QByteArray, body);
        const QList<ReturnLine> lines = {ReturnLine{"g1", "Salt", 4, 2400, false}, ReturnLine{"g2", "Phone", 2, 0, true}};
        // Salt is not serialised, so the text "ignored" must not reach the body. The row "no
        // serials typed" would show it, because its g1 line is expected without serial_numbers.
        const QMap<QString, GoodsInEntry> typed{
            {QStringLiteral("g1"), {salt, QStringLiteral("ignored")}}, {QStringLiteral("g2"), {phones, serials}}};
        const GoodsInPlan plan = returnGoodsPlan(lines, typed, reason);
        // An empty error marks a row that sends. The other rows have an empty body, which is not
        // valid JSON, so they have to leave before it is parsed.
        if (!error.isEmpty()) {
            QCOMPARE(plan.error, std::optional<QString>(error));
            return;
        }
        QVERIFY(plan.sends());
        QCOMPARE(plan.body.dump(), Json::parse(body.toStdString()).dump());
    }

    // Lines are told apart by their id: without one, or with one twice,
    // nothing is booked, since two lines would share one input.
    void linesWithoutTheirOwnIdAreRefused_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("refused");
        QTest::newRow("distinct") << QStringList{"l1", "l2"} << false;
        // No lines at all means no clash of ids, so the id check has nothing to refuse.
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("one without") << QStringList{"l1", ""} << true;
        QTest::newRow("two without") << QStringList{"", ""} << true;
        QTest::newRow("one id twice") << QStringList{"l1", "l1"} << true;
    }
    void linesWithoutTheirOwnIdAreRefused()
    {
        QFETCH(QStringList, ids);
        QFETCH(bool, refused);
        QList<ReceiveLine> receiving;
        QList<ReturnLine> returning;
        QMap<QString, GoodsInEntry> received;
        QMap<QString, GoodsInEntry> returned;
        for (const QString& id : ids) {
            receiving.append(ReceiveLine{id, "Salt", 3, false});
            returning.append(ReturnLine{id, "Salt", 3, 100, false});
            // For "l1" twice the second insert replaces the first. The map then holds one entry
            // for two lines, which is the shared input the check guards against.
            received.insert(id, {QStringLiteral("1"), {}});
            returned.insert(id, {QStringLiteral("1"), {}});
        }
        const GoodsInPlan in = receiveGoodsPlan(receiving, received, QString(), QString());
        const GoodsInPlan out = returnGoodsPlan(returning, returned, QStringLiteral("Damaged"));
        QCOMPARE(receiveLinesProblem(receiving).has_value(), refused);
        QCOMPARE(returnLinesProblem(returning).has_value(), refused);
        if (refused) {
            // The plan passes on the same sentence as the id check. The typed quantity of 1 is
            // valid on its own, so nothing else can be the cause.
            QCOMPARE(in.error, receiveLinesProblem(receiving));
            QCOMPARE(out.error, returnLinesProblem(returning));
            // Compares only the first 20 characters, so the rest of the sentence can change
            // without breaking the test.
            QCOMPARE(in.error->left(20), QStringLiteral("The lines of this or"));
        } else if (!ids.isEmpty()) {
            // Asked only when there are lines, since an empty list passes the id check but has no
            // pieces to book.
            QVERIFY(in.sends() && out.sends());
        }
    }

    // A name is shown as it comes, even one that looks like a placeholder.
    void namesHoldingPlaceholdersStayWhole()
    {
        // Chained QString::arg() calls would go wrong with this name. Once it is put into "%1:
        // enter 0 to %2.", the next arg(3) would fill the %1 inside the name and give "Mix 3 %2
        // 50%: enter 0 to %2."
        const QString name = QStringLiteral("Mix %1 %2 50%");
        // Each of the three plans breaks a different rule to get its message: 9 is above the limit
        // of 3, 2 pieces come with one serial, and a return of 5 is above 4.
        const GoodsInPlan in
            = receiveGoodsPlan({ReceiveLine{"l1", name, 3, false}}, {{QStringLiteral("l1"), {QStringLiteral("9"), {}}}}, {}, {});
        QCOMPARE(*in.error, name + QStringLiteral(": enter 0 to 3."));
        const GoodsInPlan serials = receiveGoodsPlan(
            {ReceiveLine{"l1", name, 3, true}}, {{QStringLiteral("l1"), {QStringLiteral("2"), QStringLiteral("A1")}}}, {}, {});
        QCOMPARE(*serials.error, name + QStringLiteral(": scan or type 2 serial numbers / IMEIs."));
        const GoodsInPlan out = returnGoodsPlan(
            {ReturnLine{"g1", name, 4, 100, false}}, {{QStringLiteral("g1"), {QStringLiteral("5"), {}}}}, QStringLiteral("x"));
        QCOMPARE(*out.error, name + QStringLiteral(": enter 0 to 4."));
    }

    void openBillsAndTheirTexts()
    {
        // Only g1 and g2 are owed anything. The others hold 0, no amount and a negative amount,
        // and all three drop out.
        const QList<Json> bills = {Json::parse(R"({"id":"g1","owed_minor":100000,"grn_number":"GRN-1","due_date":"2025-04-01"})"),
            Json::parse(R"({"id":"g0","owed_minor":0,"grn_number":"GRN-0"})"), Json::parse(R"({"id":"gx","grn_number":"GRN-X"})"),
            Json::parse(R"({"id":"gn","owed_minor":-5,"grn_number":"GRN-N"})"),
            Json::parse(R"({"id":"g2","owed_minor":25050.9,"grn_number":"GRN-2","supplier_invoice_number":"SB/77",)"
                        R"("due_date":"2025-03-01","payment_state":"overdue"})")};
        const QList<OpenBill> open = openBills(bills);
        QCOMPARE(open.size(), 2);
        QCOMPARE(open[0], (OpenBill{"g1", "GRN-1", 100000, "2025-04-01", false}));
        // The supplier's own bill number is preferred to the receipt number as the label. 25050.9
        // is cut to 25050, not rounded up, and "overdue" sets the flag.
        QCOMPARE(open[1], (OpenBill{"g2", "SB/77", 25050, "2025-03-01", true}));
        // Has no currency sign and no thousands comma, unlike the notes below. Five paise need the
        // padding to read 0.05.
        QCOMPARE(owedAmountText(123450), QStringLiteral("1234.50"));
        QCOMPARE(owedAmountText(5), QStringLiteral("0.05"));
        QCOMPARE(openBillNote(open[1]), QStringLiteral("Owes ₹250.50 · due 2025-03-01 (overdue)"));
        QCOMPARE(openBillNote(open[0]), QStringLiteral("Owes ₹1,000.00 · due 2025-04-01"));

        // The suggested texts have to parse back to the amounts they came from: 100000 + 25050 =
        // 125050, shown as ₹1,250.50.
        const QMap<QString, QString> full{{"g1", owedAmountText(100000)}, {"g2", owedAmountText(25050)}};
        QCOMPARE(payButtonLabel(payTotal(open, full)), QStringLiteral("Pay ₹1,250.50"));
        // The running total counts a text it cannot read as 0, so only the 10 rupees remain, as
        // 1000 paise. The plan for sending is stricter and refuses such a text.
        QCOMPARE(payTotal(open, {{"g1", "abc"}, {"g2", "10"}}), 1000);
        QCOMPARE(payTotal(open, {}), 0);
        QCOMPARE(billPaymentMethods().first().first, QStringLiteral("BANK_TRANSFER"));
    }

    void payChecksAndBody_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QByteArray>("body");
        // Each bill may be paid up to exactly what is owed. The amount at the top is the sum of
        // the allocations, 100000 + 25050.
        QTest::newRow("both in full") << "1000.00"
                                      << "250.50"
                                      << "BANK_TRANSFER"
                                      << " UTR123 "
                                      << ""
                                      << QByteArray(R"({"amount_minor":125050,"method":"BANK_TRANSFER","reference":"UTR123",)"
                                                    R"("allocations":[{"grn_id":"g1","amount_minor":100000},)"
                                                    R"({"grn_id":"g2","amount_minor":25050}]})");
        // 1000.01 is 100001 paise, a single paisa above what is owed.
        QTest::newRow("above owed") << "1000.01"
                                    << "0"
                                    << "CASH"
                                    << ""
                                    << "GRN-1: enter up to ₹1,000.00." << QByteArray();
        // The second amount ends in the letter O. The first one is valid, so the error names the
        // second bill, by its supplier's number.
        QTest::newRow("does not parse") << "10"
                                        << "1O"
                                        << "CASH"
                                        << ""
                                        << "SB/77: enter up to ₹250.50." << QByteArray();
        QTest::newRow("nothing paid") << ""
                                      << "0"
                                      << "CASH"
                                      << ""
                                      << "Enter what you are paying." << QByteArray();
        // The reference is trimmed first, so two spaces count as none. UPI needs one, cash does
        // not.
        QTest::newRow("no reference for UPI") << "5"
                                              << ""
                                              << "UPI"
                                              << "  "
                                              << "Enter the reference (UTR, card slip …)." << QByteArray();
        // The blank first amount leaves g1 out of the allocations, and the blank reference leaves
        // its key out.
        QTest::newRow("cash without reference")
            << ""
            << "250.50"
            << "CASH"
            << ""
            << "" << QByteArray(R"({"amount_minor":25050,"method":"CASH","allocations":[{"grn_id":"g2","amount_minor":25050}]})");
        QTest::newRow("cash keeps a reference")
            << "1"
            << ""
            << "CASH"
            << "slip 9"
            << ""
            << QByteArray(
                   R"({"amount_minor":100,"method":"CASH","reference":"slip 9","allocations":[{"grn_id":"g1","amount_minor":100}]})");
    }
    void payChecksAndBody()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, method);
        QFETCH(QString, reference);
        QFETCH(QString, error);
        QFETCH(QByteArray, body);
        // The same two bills that openBillsAndTheirTexts() reads from JSON, built by hand so that
        // a fault in the reading does not show up here.
        const QList<OpenBill> open
            = {OpenBill{"g1", "GRN-1", 100000, "2025-04-01", false}, OpenBill{"g2", "SB/77", 25050, "2025-03-01", true}};
        const GoodsInPlan plan = payBillsPlan(open, {{"g1", first}, {"g2", second}}, method, reference);
        if (!error.isEmpty()) {
            QCOMPARE(plan.error, std::optional<QString>(error));
            return;
        }
        QVERIFY(plan.sends());
        QCOMPARE(plan.body.dump(), Json::parse(body.toStdString()).dump());
    }
};

POS_TEST_GUILESS_MAIN(GoodsInRulesTest)
#include "goods_in_rules_test.moc"
