/*
 * Checks how a purchase order is shown and acted on, and how a new one is put together, with plain
 * values and JSON only. Status and permissions decide which steps are offered, the billing part
 * decides whether paying is, and a chosen step becomes a path and a body. A new order starts as a
 * draft of typed texts and ends as the same kind of plan that receiving goods uses, with an error
 * or a body. Amounts arrive and leave in paise and are turned into rupees only for display.
 */
#include "features/purchases/new_purchase_plan.h"
#include "features/purchases/purchase_actions_rules.h"
#include "features/purchases/supplier_choices.h"
#include "utils/fmt.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

// Registers the list with Qt's meta types so that a test table can hold it in a column. It has to
// stand outside any namespace and before the first use, hence the full name pos::PurchaseStep.
Q_DECLARE_METATYPE(QList<pos::PurchaseStep>)

namespace {

// Sets only the fields the order checks and the body use. The rate is in basis points, so 500
// means 5 %, and it is sent unchanged.
Product purchaseActionsRulesProduct(const char* id, const char* name, qint64 rateBps)
{
    Product p;
    p.variantId = QString::fromLatin1(id);
    p.name = QString::fromLatin1(name);
    p.taxRateBps = rateBps;
    return p;
}

// The draft has a supplier from the start, so a test for a missing one has to reset it.
NewPurchaseDraft draftOf(QList<NewPurchaseLine> lines, const QString& freight = {}, const QString& notes = {})
{
    NewPurchaseDraft d;
    d.supplierId = QStringLiteral("sup_1");
    d.lines = std::move(lines);
    d.freight = freight;
    d.notes = notes;
    return d;
}

} // namespace

class PurchaseActionsRulesTest : public QObject {
    Q_OBJECT

private slots:
    void stepsFollowStatusAndPermissions_data()
    {
        using S = PurchaseStep;
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QList<PurchaseStep>>("steps");
        const QStringList all{"procurement:approve", "procurement:create", "procurement:receive"};
        // The receive permission adds nothing here, because a draft cannot be received before it
        // is approved.
        QTest::newRow("draft, all") << "DRAFT" << all << QList<S>{S::approve, S::cancel};
        // Cancelling a draft goes with the create permission, approving does not.
        QTest::newRow("draft, create alone") << "DRAFT" << QStringList{"procurement:create"} << QList<S>{S::cancel};
        QTest::newRow("approved, all") << "APPROVED" << all << QList<S>{S::receive, S::cancel};
        // Once goods have come in, closing short takes the place of cancelling. It is offered with
        // the approve permission alone.
        QTest::newRow("part received, approve alone")
            << "PARTIALLY_RECEIVED" << QStringList{"procurement:approve"} << QList<S>{S::closeShort};
        QTest::newRow("part received, receive alone")
            << "PARTIALLY_RECEIVED" << QStringList{"procurement:receive"} << QList<S>{S::receive};
        QTest::newRow("part received, all") << "PARTIALLY_RECEIVED" << all << QList<S>{S::receive, S::closeShort};
        QTest::newRow("received") << "RECEIVED" << all << QList<S>{};
        // A status that is missing or not known offers no step, even to someone who holds all
        // three permissions.
        QTest::newRow("no status") << "" << all << QList<S>{};
        QTest::newRow("lower case is another status") << "draft" << all << QList<S>{};
        QTest::newRow("nobody's permissions") << "DRAFT" << QStringList{} << QList<S>{};
    }
    void stepsFollowStatusAndPermissions()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, held);
        QFETCH(QList<PurchaseStep>, steps);
        // Lists are compared in order, so the sequence in which the steps are offered is part of
        // the rule.
        QCOMPARE(purchaseSteps(status, held), steps);
    }

    void payOnlyWhileSomethingIsOwed_data()
    {
        QTest::addColumn<QString>("billing");
        QTest::addColumn<bool>("offered");
        QTest::newRow("owed") << R"({"owed_minor":100})" << true;
        QTest::newRow("zero") << R"({"owed_minor":0})" << false;
        QTest::newRow("negative") << R"({"owed_minor":-500})" << false;
        QTest::newRow("absent") << R"({"paid_minor":500})" << false;
        // The amount is cut to whole paise before the test, so 0.9 becomes 0 and nothing is owed.
        QTest::newRow("a fraction of a paisa") << R"({"owed_minor":0.9})" << false;
    }
    void payOnlyWhileSomethingIsOwed()
    {
        QFETCH(QString, billing);
        QFETCH(bool, offered);
        const PurchaseBilling b = purchaseBilling(Json{{"billing", Json::parse(billing.toStdString())}});
        QCOMPARE(offersPay(b, true), offered);
        // Without the second argument no amount owed leads to an offer, so the "owed" row is
        // refused here too.
        QVERIFY(!offersPay(b, false));
    }

    void billedIsBilledLessReturned()
    {
        const PurchaseBilling b = purchaseBilling(Json::parse(
            R"({"billing":{"billed_minor":100000,"returned_minor":10000,"paid_minor":2500.7,"owed_minor":87500,"overdue":"yes"}})"));
        // 100000 billed less 10000 returned leaves 90000 paise, shown as ₹900.00. What was paid
        // plays no part in it.
        QCOMPARE(Fmt::minor(b.netBilledMinor()), QStringLiteral("₹900.00"));
        QCOMPARE(b.paidMinor, 2500);
        // Only the value true marks the amount owed as overdue.
        QVERIFY(!b.overdue);
        QVERIFY(purchaseBilling(Json::parse(R"({"billing":{"overdue":true}})")).overdue);
        // An order without a billing part reads as all defaults, so a draft needs no special case.
        QCOMPARE(purchaseBilling(Json::parse(R"({"status":"DRAFT"})")), PurchaseBilling{});
    }

    void receiptRowsRead_data()
    {
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        // The returned and owed parts are left out when they are 0, while the paid part stays even
        // at ₹0.00, as the last row shows.
        QTest::newRow("nothing returned or owed")
            << R"({"id":"g1","grn_number":"GRN-0001","total_minor":50000,"paid_minor":50000,"payment_state":"paid"})"
            << "GRN-0001"
            << "₹500.00 · paid ₹500.00";
        // The receipt's full total comes first and the return is listed beside it, not taken off:
        // 1,000.00 - 100.00 - 0.00 gives the 900.00 owed. The due date is attached to that amount.
        QTest::newRow("returned and owed, with the supplier's bill")
            << R"({"id":"g2","grn_number":"GRN-0002","supplier_invoice_number":"SB/77","total_minor":100000,
                  "returned_minor":10000,"paid_minor":0,"owed_minor":90000,"due_date":"2025-04-01"})"
            << "GRN-0002 · bill SB/77"
            << "₹1,000.00 · ₹100.00 returned · paid ₹0.00 · owes ₹900.00, due 2025-04-01";
        // A null must not end up in the title as text. The missing amounts count as 0.
        QTest::newRow("a null bill number is none") << R"({"id":"g3","grn_number":"GRN-0003","supplier_invoice_number":null})"
                                                    << "GRN-0003"
                                                    << "₹0.00 · paid ₹0.00";
    }
    void receiptRowsRead()
    {
        QFETCH(QString, receipt);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        const PurchaseReceiptRow row = purchaseReceiptRow(Json::parse(receipt.toStdString()));
        QCOMPARE(row.title, title);
        QCOMPARE(row.detail, detail);
    }

    void billStatesHaveTheirPills()
    {
        QCOMPARE(billStateLook(QStringLiteral("paid")), (StatusLook{QStringLiteral("Paid"), Tone::success}));
        QCOMPARE(billStateLook(QStringLiteral("part_paid")), (StatusLook{QStringLiteral("Part paid"), Tone::warning}));
        QCOMPARE(billStateLook(QStringLiteral("unpaid")), (StatusLook{QStringLiteral("Unpaid"), Tone::neutral}));
        QCOMPARE(billStateLook(QStringLiteral("overdue")), (StatusLook{QStringLiteral("Overdue"), Tone::danger}));
        // A state that is not known shows its own text in the neutral tone, so a new one from the
        // backend stays visible.
        QCOMPARE(billStateLook(QStringLiteral("disputed")), (StatusLook{QStringLiteral("disputed"), Tone::neutral}));
        // Without a payment_state there is no look at all, which differs from the neutral look of
        // an unknown state.
        QVERIFY(!purchaseReceiptRow(Json::parse(R"({"id":"g"})")).state);
        // The receipts list keeps its order and skips what is not a receipt.
        const QList<Json> receipts = purchaseReceipts(Json::parse(R"({"receipts":[{"id":"b"},7,{"id":"a"}]})"));
        // The 7 is dropped and the rest stay unsorted, so "a" is at index 1 behind "b".
        QCOMPARE(receipts.size(), 2);
        QCOMPARE(receipts[1]["id"].get<std::string>(), std::string("a"));
    }

    void stepsGoToTheOrdersOwnPath()
    {
        QCOMPARE(purchaseStepPath(QStringLiteral("po_1"), QStringLiteral("close-short")),
            QStringLiteral("/purchases/po_1/close-short"));
        // The id is escaped as one path segment. A bare "?" would start the query and cut
        // "/approve" off the path.
        QCOMPARE(purchaseStepPath(QStringLiteral("po 1?x"), QStringLiteral("approve")),
            QStringLiteral("/purchases/po%201%3Fx/approve"));
        // A step without a reason still sends an object, an empty one, and not a null or a blank
        // reason.
        QCOMPARE(purchaseStepBody(std::nullopt).dump(), std::string("{}"));
        QCOMPARE(purchaseStepBody(QStringLiteral("Wrong rate")).dump(), std::string(R"({"reason":"Wrong rate"})"));
    }

    void newOrderChecksInOrder_data()
    {
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("freight");
        QTest::addColumn<QString>("error");
        // Both the supplier and the lines are missing here, which shows which check comes first.
        QTest::newRow("no supplier beats no line") << false << 0 << "1"
                                                   << "1"
                                                   << ""
                                                   << "Pick a supplier.";
        QTest::newRow("no line") << true << 0 << "1"
                                 << "1"
                                 << ""
                                 << "Add a product.";
        // A blank cost is refused, although a cost of 0 passes: leaving it open is not the same as
        // entering a free item.
        QTest::newRow("blank cost") << true << 1 << "1"
                                    << ""
                                    << ""
                                    << "Tata Salt: enter a quantity and a cost.";
        QTest::newRow("three decimals") << true << 1 << "1"
                                        << "12.345"
                                        << ""
                                        << "Tata Salt: enter a quantity and a cost.";
        QTest::newRow("a sign") << true << 1 << "1"
                                << "-5"
                                << ""
                                << "Tata Salt: enter a quantity and a cost.";
        QTest::newRow("quantity 0") << true << 1 << "0"
                                    << "5"
                                    << ""
                                    << "Tata Salt: enter a quantity and a cost.";
        QTest::newRow("quantity of words") << true << 1 << "two"
                                           << "5"
                                           << ""
                                           << "Tata Salt: enter a quantity and a cost.";
        // Quantity and freight are both wrong, and the line is reported first.
        QTest::newRow("the line beats the freight") << true << 1 << ""
                                                    << "5"
                                                    << "x"
                                                    << "Tata Salt: enter a quantity and a cost.";
        // The line is valid here, so the freight is reached. A currency sign is not part of an
        // amount.
        QTest::newRow("freight not an amount") << true << 1 << "2"
                                               << "5"
                                               << "₹10"
                                               << "Enter freight as an amount.";
        QTest::newRow("cost 0 passes") << true << 1 << "2"
                                       << "0"
                                       << ""
                                       << "";
    }
    void newOrderChecksInOrder()
    {
        QFETCH(bool, supplier);
        QFETCH(int, lines);
        QFETCH(QString, quantity);
        QFETCH(QString, cost);
        QFETCH(QString, freight);
        QFETCH(QString, error);
        // Starts without lines, and the loop adds as many as the row asks for. With 0 lines the
        // quantity and cost columns are not used.
        NewPurchaseDraft d = draftOf({}, freight);
        if (!supplier) {
            d.supplierId.reset();
        }
        for (int i = 0; i < lines; ++i) {
            d.lines.append({purchaseActionsRulesProduct("var_salt", "Tata Salt", 0), quantity, cost});
        }
        const GoodsInPlan plan = newPurchasePlan(d);
        // A plan that passes has no error, which reads as the empty string in the last row.
        QCOMPARE(plan.error.value_or(QString()), error);
    }

    // Keys in order; the tax rate is the catalog's; blank freight is 0 and a
    // note of spaces is not sent.
    void newOrderBodyExactly()
    {
        // " 12 " is trimmed, and "1,550.5" loses its comma and becomes 1550.50 × 100 = 155050
        // paise.
        const GoodsInPlan plan
            = newPurchasePlan(draftOf({{purchaseActionsRulesProduct("var_oil", "Oil", 500), QStringLiteral(" 12 "), QStringLiteral("1,550.5")},
                                          {purchaseActionsRulesProduct("var_soap", "Soap", 1800), QStringLiteral("1"), QStringLiteral("0")}},
                QStringLiteral("  "), QStringLiteral("   ")));
        QVERIFY(plan.sends());
        // The dump is compared with a literal text, so the order of the keys counts, and so does a
        // key that should not be there, such as notes.
        QCOMPARE(plan.body.dump(),
            std::string(R"({"supplier_id":"sup_1","lines":[)"
                        R"({"variant_id":"var_oil","quantity":12,"unit_cost_minor":155050,"tax_rate_bps":500},)"
                        R"({"variant_id":"var_soap","quantity":1,"unit_cost_minor":0,"tax_rate_bps":1800}],)"
                        R"("additional_costs_minor":0})"));
        // The counterpart with both optional fields filled: 250 rupees of freight become 25000
        // paise, and the note is sent without its outer spaces.
        const GoodsInPlan noted
            = newPurchasePlan(draftOf({{purchaseActionsRulesProduct("var_oil", "Oil", 500), QStringLiteral("1"), QStringLiteral("1")}},
                QStringLiteral("250"), QStringLiteral(" Rush ")));
        QCOMPARE(noted.body["additional_costs_minor"].get<long long>(), 25000LL);
        QCOMPARE(noted.body["notes"].get<std::string>(), std::string("Rush"));
    }

    void suppliersReadAsNameAndCode()
    {
        const QList<SupplierChoice> choices = supplierChoices(Json::parse(
            R"({"suppliers":[{"id":"s2","name":"Deccan Mobiles","code":"SUP-002"},{"id":"s1","name":"Sri Balaji","code":"SUP-001"}]})"));
        // The choices keep the order of the answer, so s2 stays ahead of s1 although both name and
        // id... sort differently only in part: the id alone would put s1 first.
        QCOMPARE(choices, (QList<SupplierChoice>{{"s2", "Deccan Mobiles (SUP-002)"}, {"s1", "Sri Balaji (SUP-001)"}}));
        // An answer without a suppliers list gives no choices and does not fail.
        QVERIFY(supplierChoices(Json::parse(R"({"counts":{}})")).isEmpty());
    }
};

POS_TEST_GUILESS_MAIN(PurchaseActionsRulesTest)
#include "purchase_actions_rules_test.moc"
