/*
 * Checks the amounts, rules and texts behind a sales return screen without a server, a database or
 * a window. Bills, catalog entries and priced totals are built by the helpers below, handed to a
 * ReturnForm and read back as amounts, a problem sentence or the finished request. Where money is
 * tested, the form is opened on a bill first, then given quantities, then picks with a priced
 * total, since the amounts build on one another. The search for replacement items and the static
 * text functions are tested apart from the form.
 */
#include "features/catalog/catalog_search_index.h"
#include "features/returns/replacement_hits.h"
#include "features/returns/return_form.h"
#include "features/returns/return_taker.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// Builds one bill line; what may still come back is what was bought less what came back before.
// The unit refund is a whole-number division, so 3 units for 1000 give 333 each and leave 1 over,
// the remainder the share tests are about. A quantity of 0 skips the division.
BillLine billLine(const QString& id, qint64 qty, qint64 total, qint64 tax, qint64 returned = 0)
{
    BillLine l;
    l.orderItemId = id;
    l.sku = QStringLiteral("SKU-") + id;
    l.name = QStringLiteral("Item ") + id;
    l.quantity = qty;
    l.returnedQuantity = returned;
    l.returnableQuantity = qty - returned;
    l.unitRefundMinor = qty ? total / qty : 0;
    l.serialized = false;
    l.lineTotalMinor = total;
    l.taxMinor = tax;
    return l;
}

// Builds a bill with an open window around the given lines. The default refundable amount of
// 1,000,000 lies far above the line totals used here, so the cap shows only where a test passes a
// smaller one.
ReturnBill bill(QList<BillLine> lines, qint64 refundable = 1'000'000, bool exchanges = true, bool hasPhone = false)
{
    ReturnBill b;
    b.orderId = QStringLiteral("ord_1");
    b.billNumber = QStringLiteral("BLR01-T1-000001");
    b.placedAt = QDateTime(QDate(2026, 12, 10), QTime(10, 0));
    b.refundableMinor = refundable;
    b.windowOpen = true;
    b.windowDays = 7;
    b.closesOn = QDate(2026, 12, 17);
    b.exchangesEnabled = exchanges;
    b.storeCreditEnabled = true;
    if (hasPhone) {
        b.customerPhone = QStringLiteral("+919876543210");
    }
    b.lines = std::move(lines);
    return b;
}

// Builds a catalog entry named after its id, with the SKU in upper case. Leaving out the stock
// means not counted, which differs from a stock of 0: the first has no level row and is still
// offered, the second is sold out and drops out of the search.
CatalogEntry returnFormEntry(const QString& id, qint64 price, std::optional<qint64> stock = {}, QStringList barcodes = {})
{
    CatalogRow row;
    row.id = id;
    row.sku = QStringLiteral("SKU-") + id.toUpper();
    row.name = QStringLiteral("Tea ") + id;
    row.priceMinor = price;
    row.taxRateBps = 500;
    row.trackStock = stock.has_value();
    std::optional<StockRow> level;
    if (stock) {
        level = StockRow();
        level->variantId = id;
        level->available = *stock;
    }
    return CatalogEntry(row, level, barcodes);
}

PricedBill pricedAt(qint64 total)
{
    PricedBill p;
    p.totalMinor = total;
    p.subtotalMinor = total;
    return p;
}

} // namespace

// A slot with a _data partner is a table-driven test: Qt Test runs it once per row, and QFETCH
// reads the columns by name, so a column and the variable fetched from it must agree in spelling
// and type.
class ReturnFormTest : public QObject {
    Q_OBJECT

private slots:
    // The rows walk through one line unit by unit: 333 + 333 + 334 = 1000, so returning the units
    // one at a time pays back exactly the line total. The tax of 100 is inside that total and is
    // not added on top.
    void lineShare_data()
    {
        QTest::addColumn<qint64>("returned");
        QTest::addColumn<qint64>("chosen");
        QTest::addColumn<qint64>("share");
        // A line of 3 units, 1000 with 100 of tax.
        QTest::newRow("first unit") << qint64(0) << qint64(1) << qint64(333);
        QTest::newRow("second unit") << qint64(1) << qint64(1) << qint64(333);
        QTest::newRow("last unit takes the rest") << qint64(2) << qint64(1) << qint64(334);
        QTest::newRow("all three") << qint64(0) << qint64(3) << qint64(1000);
        QTest::newRow("nothing chosen") << qint64(0) << qint64(0) << qint64(0);
    }
    void lineShare()
    {
        QFETCH(qint64, returned);
        QFETCH(qint64, chosen);
        QFETCH(qint64, share);
        QCOMPARE(ReturnForm::lineShare(billLine(QStringLiteral("a"), 3, 1000, 100, returned), chosen), share);
        // A line bought 0 times adds nothing.
        QCOMPARE(ReturnForm::lineShare(billLine(QStringLiteral("z"), 0, 1000, 100), 1), qint64(0));
    }

    // Quantities clamp to what may come back; the value follows, capped at
    // what the bill can still pay back.
    void valueAndCap()
    {
        ReturnForm form(false);
        form.open(bill({billLine(QStringLiteral("a"), 3, 1000, 100), billLine(QStringLiteral("b"), 2, 500, 0, 1)}, 900));
        form.setQuantity(QStringLiteral("a"), 1);
        QCOMPARE(form.value(), qint64(333));
        QCOMPARE(form.credit(), qint64(333));
        // From 1, a step of 5 asks for 6 and stops at the 3 units bought.
        form.step(QStringLiteral("a"), 5);
        QCOMPARE(form.quantity(QStringLiteral("a")), qint64(3));
        QVERIFY(!form.canMore(QStringLiteral("a")));
        form.step(QStringLiteral("b"), 2);
        QCOMPARE(form.quantity(QStringLiteral("b")), qint64(1)); // one came back before
        // All of a is 1000, and one of the two units of b is 500 / 2 = 250. The value keeps the
        // full 1250, while credit and refund stop at the 900 the bill can still pay.
        QCOMPARE(form.value(), qint64(1250));
        QCOMPARE(form.credit(), qint64(900));
        QCOMPARE(form.refund(), qint64(900));
        form.setQuantity(QStringLiteral("a"), -4);
        QCOMPARE(form.quantity(QStringLiteral("a")), qint64(0));
        QVERIFY(!form.canLess(QStringLiteral("a")));
        // The order the lines were first touched is the order sent.
        QCOMPARE(form.request().quantities.first().first, QStringLiteral("a"));
        // A write-off mark stays at 0.
        form.setWrittenOff(QStringLiteral("a"), true);
        QVERIFY(form.writtenOff(QStringLiteral("a")));
        QVERIFY(form.anyChosen());
        form.setQuantity(QStringLiteral("b"), 0);
        QVERIFY(!form.anyChosen());
        QVERIFY(!form.canBook());
    }

    // The rows set a replacement total against a credit of 1000. The credit pays the smaller of
    // the two: a total of 1500 uses 1000 and leaves 500 due, one of 400 uses 400 and leaves 600 to
    // refund. No row has both a due amount and a refund.
    void exchangeMoney_data()
    {
        QTest::addColumn<bool>("exchange");
        QTest::addColumn<qint64>("replacement");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("due");
        QTest::addColumn<qint64>("refund");
        // Credit of 1000 (all three units).
        QTest::newRow("costs more") << true << qint64(1500) << qint64(1000) << qint64(500) << qint64(0);
        QTest::newRow("costs less") << true << qint64(400) << qint64(400) << qint64(0) << qint64(600);
        QTest::newRow("costs the same") << true << qint64(1000) << qint64(1000) << qint64(0) << qint64(0);
        QTest::newRow("back to a return") << false << qint64(1500) << qint64(0) << qint64(0) << qint64(1000);
    }
    void exchangeMoney()
    {
        QFETCH(bool, exchange);
        QFETCH(qint64, replacement);
        QFETCH(qint64, used);
        QFETCH(qint64, due);
        QFETCH(qint64, refund);
        ReturnForm form(true);
        form.open(bill({billLine(QStringLiteral("a"), 3, 1000, 100)}));
        form.setQuantity(QStringLiteral("a"), 3);
        form.add(returnFormEntry(QStringLiteral("t1"), 100));
        // The pick itself costs 100, yet the amounts follow the total handed in here: the form
        // takes its money from the priced bill, not from its own sum over the picks.
        form.setPriced(pricedAt(replacement));
        form.setExchange(exchange);
        QCOMPARE(form.used(), used);
        QCOMPARE(form.due(), due);
        QCOMPARE(form.refund(), refund);
        // Back to a return the picks stay, but are not booked.
        QCOMPARE(form.picks().size(), 1);
        QCOMPARE(form.request().picks.size(), exchange ? 1 : 0);
        // A payment goes into the request only when the customer owes something, so an exchange
        // covered by the credit sends no payment of 0.
        QCOMPARE(form.request().payments.isEmpty(), due < 1);
    }

    // The bill decides over the form: one started as an exchange falls back to a plain return when
    // the bill has exchanges switched off, and switching it on by hand has no effect either.
    void businessWithoutExchanges()
    {
        ReturnForm form(true);
        form.open(bill({billLine(QStringLiteral("a"), 1, 100, 0)}, 100, false));
        QVERIFY(!form.exchange());
        form.setExchange(true);
        QVERIFY(!form.exchange());
        QCOMPARE(ReturnForm::title(false, form.exchange()), QStringLiteral("Sales return"));
    }

    // The checks in order; the first that fails speaks.
    void checks_data()
    {
        // The first four rows leave a later field wrong as well, so the expected sentence also
        // shows which check comes first: note, mobile, picks, then reference. Blanks alone count
        // as missing in the note, the mobile and the reference.
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("payMethod");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("problem");
        const QString noNote = QStringLiteral("Say why the item is coming back.");
        const QString noMobile = QStringLiteral("Enter the customer's mobile number for store credit or an exchange.");
        const QString noPick = QStringLiteral("Add the replacement items.");
        const QString noRef = QStringLiteral("Enter the card machine's reference for card and UPI payments.");
        QTest::newRow("other, blank note first") << "other"
                                                 << "  "
                                                 << "" << false << "card"
                                                 << "" << noNote;
        QTest::newRow("mobile next") << "other"
                                     << "torn"
                                     << " " << false << "card"
                                     << "" << noMobile;
        QTest::newRow("bad mobile") << "defective"
                                    << ""
                                    << "12345" << false << "card"
                                    << "" << QStringLiteral("Enter a valid 10-digit mobile number.");
        QTest::newRow("no replacement") << "defective"
                                        << ""
                                        << "9876543210" << false << "card"
                                        << "" << noPick;
        QTest::newRow("card without reference") << "defective"
                                                << ""
                                                << "9876543210" << true << "card"
                                                << " " << noRef;
        QTest::newRow("cash needs none") << "defective"
                                         << ""
                                         << "9876543210" << true << "cash"
                                         << ""
                                         << "";
        QTest::newRow("all given") << "defective"
                                   << ""
                                   << "9876543210" << true << "upi"
                                   << "R1"
                                   << "";
    }
    void checks()
    {
        QFETCH(QString, reason);
        QFETCH(QString, note);
        QFETCH(QString, mobile);
        QFETCH(bool, pick);
        QFETCH(QString, payMethod);
        QFETCH(QString, reference);
        QFETCH(QString, problem);
        ReturnForm form(true);
        form.open(bill({billLine(QStringLiteral("a"), 1, 100, 0)}));
        form.setQuantity(QStringLiteral("a"), 1);
        form.reason = reason;
        form.note = note;
        form.mobile = mobile;
        form.payMethod = payMethod;
        form.cardReference = reference;
        if (pick) {
            form.add(returnFormEntry(QStringLiteral("t1"), 500));
            // The item costs 500 against a credit of 100 for the one unit, so 400 is due and
            // appears as the single payment checked below.
            form.setPriced(pricedAt(500));
        }
        QCOMPARE(form.problem().value_or(QString()), problem);
        if (problem.isEmpty()) {
            const ReturnRequest r = form.request();
            QCOMPARE(r.customerPhone, std::optional<QString>(QStringLiteral("+919876543210")));
            QCOMPARE(r.payments.size(), 1);
            QCOMPARE(r.payments.first().amountMinor, qint64(400));
            QCOMPARE(r.payments.first().reference.has_value(), payMethod != QLatin1String("cash"));
        }
    }

    // A bill with a phone never asks for one, and sends none of its own.
    void knownCustomer()
    {
        ReturnForm form(false);
        form.open(bill({billLine(QStringLiteral("a"), 1, 100, 0)}, 100, true, true));
        // Store credit needs a known customer, and the phone on the bill settles that, so the
        // unusable 12 typed next is neither checked nor sent.
        form.refundMode = QStringLiteral("store_credit");
        QVERIFY(!form.needsCustomer());
        form.mobile = QStringLiteral("12");
        // No unit has been chosen here and problem() is still empty: it judges the fields, while
        // an empty choice shows in anyChosen() and canBook().
        QVERIFY(!form.problem());
        QVERIFY(!form.request().customerPhone);
        ReturnForm walkIn(false);
        walkIn.open(bill({billLine(QStringLiteral("a"), 1, 100, 0)}));
        QVERIFY(!walkIn.needsCustomer());
        walkIn.refundMode = QStringLiteral("store_credit");
        QVERIFY(walkIn.needsCustomer());
    }

    // Over "Tea t0" .. "Tea t9", the first `soldOut` with none to sell, t1
    // with 2 and the barcode 890111, the rest not counted.
    void replacementSearch_data()
    {
        // Names match in part and without regard to case, SKUs without regard to case, barcodes
        // only when whole; a single letter finds nothing.
        QTest::addColumn<int>("soldOut");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("one letter") << 1 << QStringLiteral(" t ") << QStringList();
        QTest::newRow("six at most, sold out left out")
            << 1 << QStringLiteral("TEA") << QStringList{"t1", "t2", "t3", "t4", "t5", "t6"};
        QTest::newRow("sku") << 1 << QStringLiteral("sku-t9") << QStringList{"t9"};
        QTest::newRow("whole barcode") << 1 << QStringLiteral(" 890111 ") << QStringList{"t1"};
        QTest::newRow("part of a barcode") << 1 << QStringLiteral("89011") << QStringList();
        // Here t0 to t7 are sold out, t1 among them. Eight is more than the limit of six, so
        // counting sold-out entries towards it would leave an empty result; t8 and t9 are found
        // because the others are dropped first.
        QTest::newRow("more sold out than six") << 8 << QStringLiteral("tea") << QStringList{"t8", "t9"};
        QTest::newRow("no match") << 1 << QStringLiteral("coffee") << QStringList();
    }
    void replacementSearch()
    {
        QFETCH(int, soldOut);
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        QList<CatalogEntry> entries;
        for (int i = 0; i < 10; ++i) {
            const std::optional<qint64> stock = i < soldOut ? std::optional<qint64>(0)
                : i == 1                                    ? std::optional<qint64>(2)
                                                            : std::nullopt;
            entries.append(
                returnFormEntry(QStringLiteral("t%1").arg(i), 100, stock, i == 1 ? QStringList{"890111"} : QStringList()));
        }
        QStringList found;
        for (const CatalogEntry& e : replacementHits(CatalogSearchIndex(entries), text)) {
            found << e.id();
        }
        QCOMPARE(found, ids);
    }

    // A tap adds past the stock, the plus stops at it.
    void replacementPicks()
    {
        // With a stock of 2 the pick goes 1, 2, 2, 3 and then down: add() makes the first piece,
        // moreOfPick() stops at 2, a second add() raises the same pick to 3, and lessOfPick() at 1
        // removes the pick altogether instead of leaving one of 0.
        const CatalogEntry t1 = returnFormEntry(QStringLiteral("t1"), 100, 2);
        QCOMPARE(ReturnForm::hitDetail(t1), QStringLiteral("SKU-T1 · 2 in stock"));
        QCOMPARE(ReturnForm::hitDetail(returnFormEntry(QStringLiteral("t2"), 100)), QStringLiteral("SKU-T2 · not counted"));
        ReturnForm form(true);
        form.open(bill({billLine(QStringLiteral("a"), 1, 100, 0)}));
        form.add(t1);
        QVERIFY(form.canMoreOfPick(0));
        form.moreOfPick(0);
        QCOMPARE(form.picks().first().qty, 2);
        QVERIFY(!form.canMoreOfPick(0));
        form.moreOfPick(0);
        QCOMPARE(form.picks().first().qty, 2);
        form.add(t1);
        QCOMPARE(form.picks().first().qty, 3);
        QVERIFY(!form.canMoreOfPick(0));
        form.lessOfPick(0);
        form.lessOfPick(0);
        form.lessOfPick(0);
        QVERIFY(form.picks().isEmpty());
    }

    void texts()
    {
        ReturnBill b = bill({});
        QCOMPARE(ReturnForm::windowLine(b), std::make_pair(QStringLiteral("Returns accepted until 17 Dec 2026."), false));
        b.windowOpen = false;
        QCOMPARE(ReturnForm::windowLine(b), std::make_pair(QStringLiteral("The return window closed on 17 Dec 2026."), true));
        // Zero days wins over the closed window, so no closing date is shown for a business that
        // takes no returns.
        b.windowDays = 0;
        QCOMPARE(ReturnForm::windowLine(b),
            std::make_pair(QStringLiteral("This business does not take returns on counter bills."), true));
        QCOMPARE(ReturnForm::lineDetail(billLine(QStringLiteral("a"), 3, 3000, 0, 1)),
            QStringLiteral("SKU-a · bought 3 · 1 returned · ₹10.00 each"));
        QCOMPARE(ReturnForm::giveBackLabel(QStringLiteral("cash")), QStringLiteral("Give back (Cash)"));
        // Amounts are in minor units. The sentence drops a last 0 but keeps at least one decimal:
        // 12050 becomes 120.5, 15000 becomes 150.0, and 5 needs both decimals as 0.05.
        QCOMPARE(takeFromCustomerMessage(12050), QStringLiteral("Take 120.5 from the customer for the replacement."));
        QCOMPARE(takeFromCustomerMessage(15000), QStringLiteral("Take 150.0 from the customer for the replacement."));
        QCOMPARE(takeFromCustomerMessage(15001), QStringLiteral("Take 150.01 from the customer for the replacement."));
        QCOMPARE(takeFromCustomerMessage(5), QStringLiteral("Take 0.05 from the customer for the replacement."));
    }
};

POS_TEST_GUILESS_MAIN(ReturnFormTest)
#include "return_form_test.moc"
