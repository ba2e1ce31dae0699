/*
 * Checks the functions behind the sales orders page and its form by calling them directly, with no
 * widget and no backend. The salesorders functions turn orders, rights and failures into labels,
 * tabs and request parts; the soform functions turn a draft into a quote body, a save body or the
 * first problem that stops the save. Small builders make the input, and each expected value is
 * written out in full. Request bodies are compared as dumped text, so an extra key or a changed
 * key order fails as well. Amounts are whole minor units, 100 to the rupee.
 */
#include "core/api/request_failure.h"
#include "pages/sales_orders/sales_order_form_rules.h"
#include "pages/sales_orders/sales_orders_rules.h"
#include "utils/json.h"

#include <QtTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// The quantity is passed as the raw text of the field, because reading it is part of what the form
// rules do. The variant also serves as the name.
EditableLine salesOrdersRulesLineOf(const QString& variant, const QString& qty)
{
    EditableLine line;
    line.product.variantId = variant;
    line.product.name = variant;
    line.qty = qty;
    return line;
}

// The limit decides between credit and paying at billing: nullopt is no limit, which differs from
// a limit of 0. The 15 credit days are set in both cases, so a text without a limit also shows
// that the days alone count for nothing.
BusinessAccountRow accountOf(std::optional<qint64> limit, const QString& status = QStringLiteral("active"))
{
    BusinessAccountRow a;
    a.id = QStringLiteral("acc_1");
    a.accountCode = QStringLiteral("BA-1");
    a.legalName = QStringLiteral("Kaveri Traders");
    a.gstin = QStringLiteral("29ABCDE1234F1Z5");
    a.creditLimitMinor = limit;
    a.creditDays = 15;
    a.status = status;
    return a;
}

// Sets just the three quantities that the handover texts are worked out from: ordered, already
// gone, and held for this order.
SalesOrderItem itemOf(qint64 quantity, qint64 dispatched, qint64 reserved)
{
    SalesOrderItem item;
    item.quantity = quantity;
    item.dispatchedQuantity = dispatched;
    item.reservedQuantity = reserved;
    return item;
}

// With a status it builds a failure that carries a response; without one, a connection error that
// has none. It is wrapped as an exception_ptr because that is what failureText() takes, which also
// lets a test hand it an exception of another type.
std::exception_ptr failureWith(std::optional<int> status)
{
    std::optional<ApiResponse> response;
    if (status) {
        // The optional has to hold a response before the status can be set through it.
        response = ApiResponse{};
        response->status = *status;
    }
    return std::make_exception_ptr(
        RequestFailure(status ? RequestFailure::Kind::BadResponse : RequestFailure::Kind::ConnectionError, ApiRequest{}, response,
            QStringLiteral("failed")));
}

} // namespace

class SalesOrdersRulesTest : public QObject {
    Q_OBJECT

private slots:
    void actionsByStatusAndRights_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("approve");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("labels");
        // Makes the expected list from plain literals. An empty list means that no step is
        // offered.
        const auto L = [](std::initializer_list<const char*> l) {
            QStringList out;
            for (const char* s : l) {
                out << QString::fromUtf8(s);
            }
            return out;
        };
        // The approve right governs confirming, and the cancel right governs both "Cancel" and
        // "Close short". A quotation and a draft allow the same steps but word the first one
        // differently.
        QTest::newRow("quotation, all rights") << "QUOTATION" << true << true << L({"Confirm as order", "Cancel"});
        QTest::newRow("draft, all rights") << "DRAFT" << true << true << L({"Confirm", "Cancel"});
        QTest::newRow("draft, no approve") << "DRAFT" << false << true << L({"Cancel"});
        QTest::newRow("confirmed") << "CONFIRMED" << true << true << L({"Cancel"});
        QTest::newRow("partly handed over") << "PARTIALLY_DISPATCHED" << true << true << L({"Close short"});
        QTest::newRow("partly, no cancel right") << "PARTIALLY_DISPATCHED" << true << false << L({});
        QTest::newRow("quotation, no cancel right") << "QUOTATION" << true << false << L({"Confirm as order"});
        QTest::newRow("handed over") << "DISPATCHED" << true << true << L({});
        // A status that the till does not know offers no step, even with all rights, so nobody can
        // act on an order whose state is unclear.
        QTest::newRow("unknown status") << "ON_THE_MOON" << true << true << L({});
    }
    void actionsByStatusAndRights()
    {
        QFETCH(QString, status);
        QFETCH(bool, approve);
        QFETCH(bool, cancel);
        QFETCH(QStringList, labels);
        QStringList got;
        // The labels are gathered in the order returned, so the comparison also fixes that
        // confirming comes before cancelling.
        for (const salesorders::OrderAction& a : salesorders::orderActions(status, approve, cancel)) {
            got << a.label;
        }
        QCOMPARE(got, labels);
    }

    void handOverOnlyForOpenOrdersAndTheRight()
    {
        SalesOrderRow row;
        // Both halves are needed. An open order without the right is refused, and so is the right
        // on an order that is finished or still a quotation.
        for (const auto& [status, right, may] : std::initializer_list<std::tuple<const char*, bool, bool>>{
                 {"CONFIRMED", true, true}, {"PARTIALLY_DISPATCHED", true, true}, {"CONFIRMED", false, false},
                 {"DISPATCHED", true, false}, {"QUOTATION", true, false}}) {
            row.status = QString::fromLatin1(status);
            QCOMPARE(salesorders::mayHandOver(row, right), may);
        }
    }

    void chipsCountOnlyWhatTheServerCounted()
    {
        // Only the open tab has a count, so the other three show their bare names. As the list is
        // compared whole, it also fixes the order of the tabs.
        const QMap<QString, qint64> counts{{QStringLiteral("open"), 3}};
        QStringList labels;
        for (const salesorders::Tab& tab : salesorders::tabs()) {
            labels << salesorders::chipLabel(tab, counts);
        }
        QCOMPARE(labels,
            (QStringList{QStringLiteral("To hand over (3)"), QStringLiteral("Quotations & drafts"), QStringLiteral("Handed over"),
                QStringLiteral("All")}));
    }

    void shownOrderFallsBackToTheFirstRow()
    {
        SalesOrderRow a;
        a.id = QStringLiteral("a");
        SalesOrderRow b;
        b.id = QStringLiteral("b");
        // A chosen order stays shown while the list holds it. Once it is gone, or when nothing was
        // chosen, the first row takes its place, and an empty list gives nothing even though an id
        // was asked for.
        QCOMPARE(salesorders::shownOrderId({a, b}, QStringLiteral("b")), std::optional<QString>(QStringLiteral("b")));
        QCOMPARE(salesorders::shownOrderId({a, b}, QStringLiteral("gone")), std::optional<QString>(QStringLiteral("a")));
        QCOMPARE(salesorders::shownOrderId({a, b}, std::nullopt), std::optional<QString>(QStringLiteral("a")));
        QCOMPARE(salesorders::shownOrderId({}, QStringLiteral("a")), std::nullopt);
    }

    void rowTexts()
    {
        SalesOrderRow row;
        row.number = QStringLiteral("SO-1");
        row.legalName = QStringLiteral("Lakshmi Hotel");
        row.accountCode = QStringLiteral("BA-0001");
        // The subtitle counts units, not lines: 4 of the 30 units have gone.
        row.units = 30;
        row.dispatchedUnits = 4;
        QCOMPARE(salesorders::rowTitle(row), QStringLiteral("SO-1 · Lakshmi Hotel"));
        QCOMPARE(salesorders::rowSubtitle(row), QStringLiteral("BA-0001 · 4 of 30 handed over"));
        // The customer's own reference goes between the account code and the count. Before it was
        // set, the text above had neither the "PO" part nor a spare separator.
        row.customerPoRef = QStringLiteral("LH/118");
        QCOMPARE(salesorders::rowSubtitle(row), QStringLiteral("BA-0001 · PO LH/118 · 4 of 30 handed over"));
    }

    void switchedOffOnlyOn403()
    {
        QCOMPARE(
            salesorders::failureText(failureWith(403)), QStringLiteral("Sales orders are not switched on for this business."));
        // The empty optional stands for a failure with no response at all, which reads the same as
        // a 500 or a 401.
        for (const std::optional<int> other : {std::optional<int>(500), std::optional<int>(401), std::optional<int>()}) {
            QCOMPARE(salesorders::failureText(failureWith(other)), QStringLiteral("Sales orders load when the till is online."));
        }
        // An exception that is not a RequestFailure, such as one thrown on an answer of the wrong
        // shape, has no status to look at. It has to end in the general text and not escape.
        QCOMPARE(salesorders::failureText(std::make_exception_ptr(std::runtime_error("bad shape"))),
            QStringLiteral("Sales orders load when the till is online."));
    }

    void itemHandoverTexts_data()
    {
        QTest::addColumn<qint64>("dispatched");
        QTest::addColumn<qint64>("reserved");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warning");
        // The quantity is 10 in each row. Here 10 - 4 = 6 are still to go, 2 are held, and 6 - 2 =
        // 4 are not on the shelf.
        QTest::newRow("some not on the shelf") << qint64(4) << qint64(2) << "6 of 10 to go (4 not on the shelf)" << true;
        QTest::newRow("all held") << qint64(4) << qint64(6) << "6 of 10 to go" << false;
        // With 9 held for the 6 still to go, the difference would be -3. It counts as nothing
        // missing, so neither the bracket nor the warning appears.
        QTest::newRow("more held than owed") << qint64(4) << qint64(9) << "6 of 10 to go" << false;
        // Nothing is reserved, yet nothing is to go either, so a reserve of 0 is no shortage here.
        QTest::newRow("all handed over") << qint64(10) << qint64(0) << "All 10 handed over" << false;
    }
    void itemHandoverTexts()
    {
        QFETCH(qint64, dispatched);
        QFETCH(qint64, reserved);
        QFETCH(QString, text);
        QFETCH(bool, warning);
        const SalesOrderItem item = itemOf(10, dispatched, reserved);
        QCOMPARE(salesorders::itemHandoverText(item), text);
        // The warning goes with the bracketed text: it is set in just the row that names units not
        // on the shelf.
        QCOMPARE(salesorders::itemShort(item), warning);
    }

    void itemPriceLineWithoutSku()
    {
        SalesOrderItem item;
        // Prices are in minor units, so 24500 reads as ₹245.00.
        item.unitPriceMinor = 24500;
        QCOMPARE(salesorders::itemPriceLine(item), QStringLiteral(" · ₹245.00 each"));
    }

    void termsAndCredit()
    {
        SalesOrderDetail order;
        // Credit days without a limit do not make credit terms, so the order still reads as paid
        // in full on handover.
        order.creditDays = 30;
        QCOMPARE(salesorders::termsText(order), QStringLiteral("Pays in full on handover"));
        order.credit.blockedReason = QStringLiteral("Over the limit");
        order.credit.availableMinor = 5000;
        // Without a limit the block is not shown; what is left is.
        QCOMPARE(salesorders::creditLine(order),
            std::optional<salesorders::CreditLine>(
                salesorders::CreditLine{QStringLiteral("Credit left"), QStringLiteral("₹50.00")}));
        // A limit of 0 is still a limit. It switches the terms to credit, and the block reason now
        // goes ahead of the ₹50.00 that is left, with the third field of the credit line set.
        order.creditLimitMinor = 0;
        QCOMPARE(salesorders::termsText(order), QStringLiteral("Credit, 30 days"));
        QCOMPARE(salesorders::creditLine(order),
            std::optional<salesorders::CreditLine>(
                salesorders::CreditLine{QStringLiteral("Credit"), QStringLiteral("Over the limit"), true}));
        // With neither a reason nor an amount there is no line at all, although the limit is still
        // set.
        order.credit = AccountCredit{};
        QCOMPARE(salesorders::creditLine(order), std::nullopt);
    }

    void invoicesAndStatusBar()
    {
        QCOMPARE(salesorders::invoiceValue({QStringLiteral("SINV-1"), 98000, QStringLiteral("paid")}),
            QStringLiteral("₹980.00 · paid"));
        // A partly paid invoice is not shown as such: it reads "on account" after the full amount.
        QCOMPARE(salesorders::invoiceValue({QStringLiteral("SINV-2"), 100, QStringLiteral("partly_paid")}),
            QStringLiteral("₹1.00 · on account"));
        SalesOrderRow open;
        open.status = QStringLiteral("CONFIRMED");
        open.totalMinor = 1000;
        SalesOrderRow quote;
        quote.status = QStringLiteral("QUOTATION");
        quote.totalMinor = 5000;
        const QString toHandOver = QStringLiteral("open");
        QCOMPARE(salesorders::statusBarLabel({}, toHandOver), QStringLiteral("0 orders to hand over"));
        // On "all" the footer still speaks of the orders to hand over, so the quotation is listed
        // but not counted, and the wording is singular for one.
        QCOMPARE(salesorders::statusBarLabel({open, quote}, QStringLiteral("all")), QStringLiteral("1 order to hand over"));
        // Two open orders of 1000 make 2000. The quotation's 5000 is left out, in line with the
        // count above.
        QCOMPARE(salesorders::statusBarTotalMinor({open, quote, open}, QStringLiteral("all")), qint64(2000));
        // Another tab's footer says what it lists, never "0 to hand over"
        // beside a tab that counts some.
        QCOMPARE(salesorders::statusBarLabel({quote}, QStringLiteral("quotes")), QStringLiteral("1 quotation or draft"));
        QCOMPARE(salesorders::statusBarLabel({quote, quote}, QStringLiteral("quotes")), QStringLiteral("2 quotations & drafts"));
        // On its own tab the quotations are what gets added up: 5000 + 5000 = 10000.
        QCOMPARE(salesorders::statusBarTotalMinor({quote, quote}, QStringLiteral("quotes")), qint64(10000));
        SalesOrderRow done;
        done.status = QStringLiteral("DISPATCHED");
        QCOMPARE(salesorders::statusBarLabel({done}, QStringLiteral("done")), QStringLiteral("1 order handed over or closed"));
    }

    void stepsAndCreation()
    {
        // The id is percent-encoded, so the space becomes %20 and the question mark %3F. Left as
        // it is, the question mark would end the path and start a query.
        QCOMPARE(salesorders::stepPath(QStringLiteral("so 1?x"), QStringLiteral("confirm")),
            QStringLiteral("/sales-orders/so%201%3Fx/confirm"));
        QCOMPARE(salesorders::stepBody(QStringLiteral("cancel"), QStringLiteral("  changed mind ")).dump(),
            std::string(R"({"reason":"changed mind"})"));
        // A step without a reason sends an empty object, not null and not an empty reason.
        QCOMPARE(salesorders::stepBody(QStringLiteral("confirm"), std::nullopt).dump(), std::string("{}"));
        QCOMPARE(salesorders::stepQuestion(QStringLiteral("close-short"), QStringLiteral("SO-1")).title,
            QStringLiteral("Close SO-1 short?"));
        // The status in the answer to a creation picks the tab to show. An answer without one
        // falls back to the quotations, as a draft does.
        QCOMPARE(salesorders::tabOfCreated(Json{{"id", "x"}, {"status", "CONFIRMED"}}), QStringLiteral("open"));
        QCOMPARE(salesorders::tabOfCreated(Json{{"id", "x"}, {"status", "DRAFT"}}), QStringLiteral("quotes"));
        QCOMPARE(salesorders::tabOfCreated(Json{{"id", "x"}}), QStringLiteral("quotes"));
        // A confirmed quotation is followed to the orders to hand over.
        QCOMPARE(salesorders::tabAfterStep(QStringLiteral("confirm"), QStringLiteral("quotes")),
            std::optional<QString>(QStringLiteral("open")));
        // No value means that the page stays on its tab. The "all" tab goes on holding the order
        // after a confirm, so there is nothing to follow there.
        QCOMPARE(salesorders::tabAfterStep(QStringLiteral("confirm"), QStringLiteral("all")), std::nullopt);
        QCOMPARE(salesorders::tabAfterStep(QStringLiteral("cancel"), QStringLiteral("quotes")), std::nullopt);
        QCOMPARE(salesorders::tabAfterStep(QStringLiteral("close-short"), QStringLiteral("open")), std::nullopt);
    }

    // --- The order form's rules ---------------------------------------------

    void blankOrZeroQuantitiesLeaveTheQuoteButStopTheSave()
    {
        soform::SalesOrderDraft draft;
        draft.account = accountOf(std::nullopt);
        // Only the first quantity is usable, and its spaces are ignored. The blank, zero and
        // negative lines drop out of the quote, so prices can show while the form is half filled,
        // but the save still stops on them.
        draft.lines = {salesOrdersRulesLineOf(QStringLiteral("v1"), QStringLiteral(" 3 ")), salesOrdersRulesLineOf(QStringLiteral("v2"), QString()),
            salesOrdersRulesLineOf(QStringLiteral("v3"), QStringLiteral("0")), salesOrdersRulesLineOf(QStringLiteral("v4"), QStringLiteral("-2"))};
        QCOMPARE(soform::quoteBody(draft)->dump(),
            std::string(R"({"customer_account_id":"acc_1","items":[{"variant_id":"v1","quantity":3}]})"));
        QCOMPARE(soform::saveProblem(draft), std::optional<QString>(QStringLiteral("Every line needs a quantity.")));
        draft.lines = {salesOrdersRulesLineOf(QStringLiteral("v2"), QStringLiteral("0"))};
        // A quote needs at least one usable line and an account. Missing either gives no body at
        // all, so there is nothing to ask a price for.
        QCOMPARE(soform::quoteBody(draft), std::nullopt);
        draft.account.reset();
        draft.lines = {salesOrdersRulesLineOf(QStringLiteral("v1"), QStringLiteral("1"))};
        QCOMPARE(soform::quoteBody(draft), std::nullopt);
    }

    void checksRunInOrder()
    {
        soform::SalesOrderDraft draft;
        // This draft has two problems, no customer and a blank quantity, and the customer is named
        // first. The user sees one problem at a time.
        draft.lines = {salesOrdersRulesLineOf(QStringLiteral("v1"), QString())};
        QCOMPARE(soform::saveProblem(draft), std::optional<QString>(QStringLiteral("Pick the business customer.")));
        draft.account = accountOf(std::nullopt);
        // With the customer set, an empty list is reported as a missing product. The quantity
        // message would make no sense without a line.
        draft.lines.clear();
        QCOMPARE(soform::saveProblem(draft), std::optional<QString>(QStringLiteral("Add a product.")));
        draft.lines = {salesOrdersRulesLineOf(QStringLiteral("v1"), QStringLiteral("2"))};
        QCOMPARE(soform::saveProblem(draft), std::nullopt);
    }

    void saveBodyExactly()
    {
        soform::SalesOrderDraft draft;
        draft.account = accountOf(std::nullopt);
        // The kind is not set up to here, so the body below also shows that a draft starts as a
        // quotation.
        draft.lines = {salesOrdersRulesLineOf(QStringLiteral("v1"), QStringLiteral("2")), salesOrdersRulesLineOf(QStringLiteral("v2"), QStringLiteral("12"))};
        draft.poRef = QStringLiteral("  LH/PO/9 ");
        draft.notes = QStringLiteral(" deliver by noon ");
        draft.validUntil = QDate(2027, 1, 5);
        // The lines go under "lines" here but under "items" in the quote body. The texts are
        // trimmed and the day is written year first with leading zeros.
        QCOMPARE(soform::saveBody(draft).dump(),
            std::string(R"({"kind":"quotation","customer_account_id":"acc_1","lines":[{"variant_id":"v1","quantity":2},)"
                        R"({"variant_id":"v2","quantity":12}],"customer_po_ref":"LH/PO/9","notes":"deliver by noon",)"
                        R"("valid_until":"2027-01-05"})"));
        // A sales order never sends the picked day; spaces alone send nothing.
        draft.kind = QStringLiteral("order");
        draft.poRef = QStringLiteral("   ");
        draft.notes = QStringLiteral("\t ");
        // The day picked earlier is still in the draft, which is what gives its absence from this
        // body a meaning. The blank reference and notes lose their keys instead of going out as
        // empty strings.
        QCOMPARE(soform::saveBody(draft).dump(),
            std::string(R"({"kind":"order","customer_account_id":"acc_1","lines":[{"variant_id":"v1","quantity":2},)"
                        R"({"variant_id":"v2","quantity":12}]})"));
        // Back to a quotation, but with no day picked: the key is left out and not sent as null.
        draft.kind = QStringLiteral("quotation");
        draft.validUntil.reset();
        QVERIFY(!soform::saveBody(draft).contains("valid_until"));
    }

    void formTexts()
    {
        QCOMPARE(soform::formTitle(QStringLiteral("order")), QStringLiteral("New sales order"));
        QCOMPARE(soform::saveLabel(QStringLiteral("quotation")), QStringLiteral("Save quotation"));
        QCOMPARE(soform::validUntilLabel(QDate(2027, 3, 9)), QStringLiteral("Valid until 2027-03-09"));
        QCOMPARE(soform::accountOption(accountOf(std::nullopt)), QStringLiteral("Kaveri Traders (BA-1)"));
        // Without a limit the line says "pays at billing" and does not mention the 15 days that
        // the account carries.
        QCOMPARE(soform::accountLine(accountOf(std::nullopt)), QStringLiteral("29ABCDE1234F1Z5 · pays at billing"));
        // The limit of 10000000 minor units is ₹1,00,000.00, with the digits grouped by lakh. A
        // missing tax number reads "Unregistered", and a hold is added at the end where it stands
        // out.
        BusinessAccountRow held = accountOf(10000000, QStringLiteral("on_hold"));
        held.gstin.reset();
        QCOMPARE(soform::accountLine(held), QStringLiteral("Unregistered · credit ₹1,00,000.00, 15 days · ON HOLD"));
        // The range starts on the given day and ends on the same date a year later. The day
        // offered first is 15 days on: 15 December gives 30 December.
        const soform::ValidityDays days = soform::validityDays(QDate(2026, 12, 15));
        QCOMPARE(days.first, QDate(2026, 12, 15));
        QCOMPARE(days.last, QDate(2027, 12, 15));
        QCOMPARE(days.shown, QDate(2026, 12, 30));
    }

    void quoteLineMarksNormalPrices()
    {
        Json line = {{"name", "Atta 5 kg"}, {"quantity", 10}, {"unit_price_minor", 24500}, {"price_source", "price_list"}};
        // The price is for one unit, not for the ten on the line. A price from the customer's list
        // carries no mark.
        QCOMPARE(soform::quoteLineLabel(line), QStringLiteral("Atta 5 kg × 10 @ ₹245.00"));
        line["price_source"] = "catalog";
        QCOMPARE(soform::quoteLineLabel(line), QStringLiteral("Atta 5 kg × 10 @ ₹245.00 (normal price)"));
        // A line that does not say where its price came from is marked like a catalog price, so a
        // special price is never implied without the server naming it.
        line.erase("price_source");
        QCOMPARE(soform::quoteLineLabel(line), QStringLiteral("Atta 5 kg × 10 @ ₹245.00 (normal price)"));
    }
};

POS_TEST_MAIN(SalesOrdersRulesTest)
#include "sales_orders_rules_test.moc"
