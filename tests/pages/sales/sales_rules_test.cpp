/*
 * Checks the pure rules behind the sales page and the day-close dialog: figures, sentences,
 * rounding, tile counts and detail rows. The dayclose checks mostly start from one worked day and
 * compare the rows or text built from it, while the salespage checks pass counts, widths or small
 * order records. Two of the tests are table driven, with a _data slot that supplies the rows.
 * Nothing here needs a widget, a backend or a clock.
 */
#include "pages/sales/day_close_rules.h"
#include "pages/sales/sales_rules.h"
#include "utils/fmt.h"

#include <QtTest>

#include "support/test_main.h"

using namespace pos;

// Lets Tone be used as a test data column and fetched back. It has to stand outside any namespace
// and before the first such use.
Q_DECLARE_METATYPE(pos::Tone)

namespace {

// The refunds worked example: 250 cash of 400 + 250 refunded, 10,000 cash.
DayTotals refundedDay()
{
    // The amounts are in minor units: 10000 cash less the 250 refunded leaves 9750 expected, or
    // ₹97.50. Several expectations below are worked out from these numbers, so changing one here
    // means changing them too.
    DayTotals t;
    t.day = QDateTime(QDate(2026, 1, 15), QTime(0, 0));
    t.bills = 4;
    t.totalMinor = 16000;
    t.cashMinor = 10000;
    t.cardMinor = 3000;
    t.upiMinor = 2000;
    return t.withCashRefunds(250);
}

// Keeps the rows' order, so comparing with a list checks which rows are there and in what
// sequence.
QStringList labelsOf(const QList<dayclose::FigureRow>& rows)
{
    QStringList out;
    for (const auto& r : rows) {
        out << r.label;
    }
    return out;
}

QStringList labelsOf(const QList<std::pair<QString, QString>>& rows)
{
    QStringList out;
    for (const auto& r : rows) {
        out << r.first;
    }
    return out;
}

} // namespace

class SalesRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt pairs this slot with differenceLine by name, and the column names must match those given
    // to QFETCH. The tone in rows with an empty text only fills the column, as it is never
    // compared.
    void differenceLine_data()
    {
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("text"); // empty: no line
        QTest::addColumn<Tone>("tone");
        QTest::newRow("matches") << "97.50"
                                 << "Matches the cash on the bills." << Tone::success;
        QTest::newRow("matches, one decimal") << "97.5"
                                              << "Matches the cash on the bills." << Tone::success;
        // 9500 - 9750 = -250: the word "Short" carries the direction and the amount is written
        // without a sign. In the next row 10000 gives 250 over.
        QTest::newRow("short") << "95" << QStringLiteral("Short by ") + Fmt::minor(250) << Tone::attention;
        QTest::newRow("over") << "100" << QStringLiteral("Over by ") + Fmt::minor(250) << Tone::attention;
        // An unreadable amount gives no line, just like an empty field, so no wrong difference
        // appears while someone is typing.
        QTest::newRow("not an amount") << "₹97.5" << QString() << Tone::neutral;
        QTest::newRow("empty") << "" << QString() << Tone::neutral;
    }

    void differenceLine()
    {
        QFETCH(QString, counted);
        QFETCH(QString, text);
        QFETCH(Tone, tone);
        const auto line = dayclose::differenceLine(refundedDay(), counted);
        // Line and text must be present or absent together. The guard below then keeps an absent
        // line from being dereferenced.
        QCOMPARE(line.has_value(), !text.isEmpty());
        if (line) {
            QCOMPARE(line->text, text);
            QCOMPARE(line->tone, tone);
        }
    }

    void figureRowsShowOnlyWhatThereIs()
    {
        const DayTotals refunded = refundedDay();
        QCOMPARE(Fmt::minor(refunded.expectedCashMinor()), QStringLiteral("₹97.50"));
        const auto rows = dayclose::figureRows(refunded);
        QCOMPARE(labelsOf(rows),
            QStringList({"Total sales", "Cash", "Card", "UPI", "Cash refunds (returns)", "Cash expected in the drawer"}));
        // The refund is negative in the list, so the rows add up from Cash to the expected amount:
        // 10000 - 250 = 9750.
        QCOMPARE(rows[4].amountMinor, -250);
        QCOMPARE(rows[5].amountMinor, 9750);
        QVERIFY(rows[5].strong && rows[0].strong && !rows[1].strong);

        // withCashRefunds gives back a changed copy and leaves the const day as it was. Zero
        // refunds remove both the refund row and the expected-cash row, which would only repeat
        // Cash.
        DayTotals plain = refunded.withCashRefunds(0);
        // This field alone brings in the "Other" row, which is missing from the list above.
        plain.otherMinor = 1200;
        QCOMPARE(labelsOf(dayclose::figureRows(plain)), QStringList({"Total sales", "Cash", "Card", "UPI", "Other"}));
    }

    void dayCloseSentences()
    {
        QCOMPARE(dayclose::billsLine(0), QStringLiteral("0 bills on this till today"));
        QCOMPARE(dayclose::billsLine(1), QStringLiteral("1 bill on this till today"));
        // Zero gives no value instead of a sentence about 0 bills, so the dialog has nothing to
        // show.
        QCOMPARE(dayclose::unsentWarning(0), std::nullopt);
        QCOMPARE(dayclose::unsentWarning(1),
            QStringLiteral("1 bill has not reached the server yet. You can still close; the office will see it."));
        QCOMPARE(dayclose::unsentWarning(3),
            QStringLiteral("3 bills have not reached the server yet. You can still close; the office will see it."));
        QCOMPARE(dayclose::closedText(0), QStringLiteral("The day is closed and sent to the office."));
        QCOMPARE(dayclose::closedText(1),
            QStringLiteral("The day is closed. 1 bill is still waiting to upload; the office can see that."));
        QCOMPARE(dayclose::closedText(2),
            QStringLiteral("The day is closed. 2 bills are still waiting to upload; the office can see that."));
        DayTotals waiting;
        QCOMPARE(dayclose::waitingWarning(waiting), std::nullopt);
        waiting.waitingReturns = 2;
        QCOMPARE(dayclose::waitingWarning(waiting),
            QStringLiteral("2 returns or exchanges have no answer from the office yet; the till keeps sending them."));
        // The sentence about cash is added only once there is an amount. With two returns it says
        // "them", where the text for a single one says "it".
        waiting.waitingCashMinor = 26500;
        QCOMPARE(dayclose::waitingWarning(waiting),
            QStringLiteral("2 returns or exchanges have no answer from the office yet; the till keeps sending them. The "
                           "₹265.00 in cash taken for them is counted above."));
        QCOMPARE(dayclose::title(refundedDay()), QStringLiteral("Close the day · ") + Fmt::date(refundedDay().day));
        // Three cases are told apart: a known amount that is complete gives no warning, a default
        // value with no amount says the refunds could not be read, and an amount with the flag set
        // says some may be missing.
        QCOMPARE(dayclose::refundsWarning(CashRefunds{250, false}), std::nullopt);
        QVERIFY(dayclose::refundsWarning(CashRefunds{}).value_or(QString()).contains(QStringLiteral("could not be read")));
        QVERIFY(dayclose::refundsWarning(CashRefunds{250, true}).value_or(QString()).contains(QStringLiteral("may be missing")));
    }

    void shares_data()
    {
        QTest::addColumn<qint64>("group");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("caption");
        // A total of zero must give 0% and not divide by zero. The ll suffix makes the values
        // match the qint64 columns, as Qt checks the type of the data put into a row.
        QTest::newRow("no orders") << 0ll << 0ll << "0 orders (0%)";
        QTest::newRow("1 of 3") << 1ll << 3ll << "1 order (33%)";
        QTest::newRow("2 of 3") << 2ll << 3ll << "2 orders (67%)";
        // 1 of 8 is 12.5% and must become 13. This row pins the rule, since rounding halves to the
        // even number would give 12; the 37.5% of the next row becomes 38 either way.
        QTest::newRow("half up") << 1ll << 8ll << "1 order (13%)";
        QTest::newRow("3 of 8") << 3ll << 8ll << "3 orders (38%)";
        QTest::newRow("all") << 5ll << 5ll << "5 orders (100%)";
    }

    void shares()
    {
        QFETCH(qint64, group);
        QFETCH(qint64, total);
        QFETCH(QString, caption);
        QCOMPARE(salespage::groupCaption(group, total), caption);
    }

    void pageTexts()
    {
        QCOMPARE(salespage::subtitle(0), QStringLiteral("Orders of this branch: counter, website and WhatsApp"));
        QCOMPARE(
            salespage::subtitle(1), QStringLiteral("Orders of this branch · 1 bill is waiting to upload and not listed yet"));
        QCOMPARE(
            salespage::subtitle(4), QStringLiteral("Orders of this branch · 4 bills are waiting to upload and not listed yet"));
        // The second count is optional and adds its own part. With both present the bills come
        // first, and each part picks singular or plural by itself.
        QCOMPARE(salespage::subtitle(0, 1),
            QStringLiteral("Orders of this branch · 1 return or exchange is waiting for the office's answer"));
        QCOMPARE(salespage::subtitle(2, 3),
            QStringLiteral("Orders of this branch · 2 bills are waiting to upload and not listed yet · 3 returns or exchanges "
                           "are waiting for the office's answer"));
        QCOMPARE(salespage::ordersText(1), QStringLiteral("1 order"));
        QCOMPARE(salespage::ordersText(0), QStringLiteral("0 orders"));
        QCOMPARE(salespage::emptyText(true, true), QStringLiteral("Orders load when the till is online."));
        // The second flag runs opposite to the one in returnspage::emptyText: here false gives the
        // loading text, there true does.
        QCOMPARE(salespage::emptyText(false, false), QStringLiteral("Loading orders…"));
        QCOMPARE(salespage::emptyText(false, true), QStringLiteral("No orders match."));
        // Both limits belong to the wider layout: 900 still gives four tiles and 560 still gives
        // two, while one less drops to the next step. There is no step with three.
        QCOMPARE(salespage::tilesPerRow(900), 4);
        QCOMPARE(salespage::tilesPerRow(899), 2);
        QCOMPARE(salespage::tilesPerRow(560), 2);
        QCOMPARE(salespage::tilesPerRow(559), 1);
    }

    void shownOrder()
    {
        SalesOrder a;
        a.id = QStringLiteral("a");
        SalesOrder b;
        b.id = QStringLiteral("b");
        QCOMPARE(salespage::shownOrderId({a, b}, std::nullopt), QStringLiteral("a"));
        QCOMPARE(salespage::shownOrderId({a, b}, QStringLiteral("b")), QStringLiteral("b"));
        // An order that is no longer listed falls back to the first one, as if nothing had been
        // chosen. An empty list gives no id, whatever was chosen.
        QCOMPARE(salespage::shownOrderId({a, b}, QStringLiteral("gone")), QStringLiteral("a"));
        QCOMPARE(salespage::shownOrderId({}, QStringLiteral("a")), std::nullopt);
    }

    void detailRows()
    {
        // Starts with the optional fields unset to show which rows remain: Tax and Paid stay at
        // zero, while Phone, Notes, Discount and Refunded are left out.
        OrderDetail d;
        d.channel = QStringLiteral("kiosk");
        d.paymentStatus = QStringLiteral("pending");
        d.placedAt = QDateTime(QDate(2026, 1, 5), QTime(15, 7));
        d.totalMinor = 1000;
        QCOMPARE(labelsOf(salespage::orderFacts(d)), QStringList({"Customer", "Placed", "Channel", "Payment Status"}));
        QCOMPARE(salespage::orderFacts(d)[0].second, QStringLiteral("Walk-in Customer"));
        QCOMPARE(salespage::orderFacts(d)[1].second, QStringLiteral("5 Jan 2026, 3:07 PM"));
        // The unknown channel is passed through unchanged, whereas the payment status "pending" is
        // put into words as "Unpaid".
        QCOMPARE(salespage::orderFacts(d)[2].second, QStringLiteral("kiosk"));
        QCOMPARE(salespage::orderFacts(d)[3].second, QStringLiteral("Unpaid"));
        QCOMPARE(labelsOf(salespage::orderAmounts(d)), QStringList({"Subtotal", "Tax", "Total", "Paid"}));

        // The added rows take fixed places among the others, so positions shift: index 1 of the
        // amounts was Tax and is now Discount.
        d.customerName = QStringLiteral("Ravi");
        d.customerPhone = QStringLiteral("9876543210");
        d.notes = QStringLiteral("Gift wrap");
        d.discountMinor = 500;
        d.refundedMinor = 200;
        QCOMPARE(labelsOf(salespage::orderFacts(d)),
            QStringList({"Customer", "Phone", "Placed", "Channel", "Payment Status", "Notes"}));
        QCOMPARE(labelsOf(salespage::orderAmounts(d)), QStringList({"Subtotal", "Discount", "Tax", "Total", "Paid", "Refunded"}));
        // The discount is stored as a positive 500, and the minus is put in front as text.
        QCOMPARE(salespage::orderAmounts(d)[1].second, QStringLiteral("- ") + Fmt::minor(500));
    }
};

POS_TEST_MAIN(SalesRulesTest)
#include "sales_rules_test.moc"
