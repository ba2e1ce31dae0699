/*
 * Checks the words and choices the returns page shows by calling the returnspage functions
 * directly on hand-built values, with no widget, database or backend involved. Small builders
 * supply the exchanges and refund lines, and the slots compare the returned text, tab, id or pair
 * exactly. In detailTexts one record is filled and changed step by step, so its checks depend on
 * the order they stand in.
 */
#include "pages/returns/returns_rules.h"
#include "utils/fmt.h"

#include <QtTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// The sign of the difference matters: callers pass a negative value for money owed to the customer
// and zero for an even swap. Amounts are in minor units, so 2500 is ₹25.00.
TillReturn exchangeOf(qint64 difference)
{
    TillReturn r;
    r.kind = QStringLiteral("exchange");
    r.status = QStringLiteral("completed");
    r.differenceMinor = difference;
    return r;
}

// The order is amount, how the money goes back, then how the bill was paid. An empty paidBy stands
// for a payment method that is not known.
RefundLine refund(qint64 amount, const char* payout, const char* paidBy)
{
    return RefundLine{amount, QString::fromLatin1(payout), QString::fromLatin1(paidBy)};
}

} // namespace

class ReturnsRulesTest : public QObject {
    Q_OBJECT

private slots:
    void tabs()
    {
        // A tab name is honoured only when that tab is offered: "purchase" falls back to the sales
        // return tab without the third tab, and opens it once the flag adds it.
        const QList<ReturnsTab> without = returnspage::offeredTabs(false);
        QCOMPARE(without, QList<ReturnsTab>({ReturnsTab::salesReturn, ReturnsTab::exchange}));
        QCOMPARE(returnspage::shownTab(QStringLiteral("purchase"), without), ReturnsTab::salesReturn);
        const QList<ReturnsTab> with = returnspage::offeredTabs(true);
        QCOMPARE(with.size(), 3);
        QCOMPARE(returnspage::shownTab(QStringLiteral("purchase"), with), ReturnsTab::purchaseReturn);
        QCOMPARE(returnspage::shownTab(QStringLiteral("exchange"), without), ReturnsTab::exchange);

        // The first count belongs to sales returns and the second to exchanges. Purchase returns
        // carry no count, and a zero count is still written as (0).
        const ReturnCounts counts{3, 1};
        QCOMPARE(returnspage::tabText(ReturnsTab::salesReturn, counts), QStringLiteral("Sales Return (3)"));
        QCOMPARE(returnspage::tabText(ReturnsTab::exchange, counts), QStringLiteral("Exchange (1)"));
        QCOMPARE(returnspage::tabText(ReturnsTab::purchaseReturn, counts), QStringLiteral("Purchase Return"));
        QCOMPARE(returnspage::tabText(ReturnsTab::salesReturn, {}), QStringLiteral("Sales Return (0)"));
    }

    void chosenRowFallsBackToTheFirst()
    {
        const QStringList ids{QStringLiteral("a"), QStringLiteral("b")};
        QCOMPARE(returnspage::chosenId(ids, QStringLiteral("b")), QStringLiteral("b"));
        // An id that has left the list is treated like no choice at all. Only an empty list gives
        // no id, even when one was chosen.
        QCOMPARE(returnspage::chosenId(ids, QStringLiteral("z")), QStringLiteral("a"));
        QCOMPARE(returnspage::chosenId(ids, std::nullopt), QStringLiteral("a"));
        QCOMPARE(returnspage::chosenId({}, QStringLiteral("a")), std::nullopt);
        // The first flag wins: with both set, the offline text is shown instead of "Loading…".
        QCOMPARE(returnspage::emptyText(true, true), QStringLiteral("Returns load when the till is online."));
        QCOMPARE(returnspage::emptyText(false, true), QStringLiteral("Loading…"));
        QCOMPARE(returnspage::emptyText(false, false), QStringLiteral("Nothing here for this period."));
        // The argument is the full number of items, of which one is already named, so 3 gives "+2
        // more" and 1 gives an empty string.
        QCOMPARE(returnspage::moreItems(1), QString());
        QCOMPARE(returnspage::moreItems(3), QStringLiteral("+2 more"));
    }

    void detailTexts()
    {
        TillReturn plain;
        plain.kind = QStringLiteral("return");
        plain.items = {ReturnedLine{QStringLiteral("Tea"), QStringLiteral("T-1"), 1, 500, true}};
        QCOMPARE(returnspage::returnedHeading(plain), QStringLiteral("Returned Item"));
        QCOMPARE(returnspage::returnedLineNote(plain.items[0]), QStringLiteral("SKU: T-1  |  Written off"));
        QCOMPARE(returnspage::differenceCaption(plain), std::nullopt);
        // The missing SKU leaves its label in place with a blank after it. The second line also
        // turns the heading plural, as an empty list does below.
        plain.items.append(ReturnedLine{QStringLiteral("Rice"), {}, 1, 500, false});
        QCOMPARE(returnspage::returnedHeading(plain), QStringLiteral("Returned Items"));
        QCOMPARE(returnspage::returnedLineNote(plain.items[1]), QStringLiteral("SKU:   |  Back in stock"));
        plain.items.clear();
        QCOMPARE(returnspage::returnedHeading(plain), QStringLiteral("Returned Items"));

        // The amount comes back without its sign, -2500 as 2500, so the caption has to carry the
        // direction. Zero takes the "Customer Paid" caption, and a plain return has no caption at
        // all.
        const auto difference = returnspage::differenceCaption(exchangeOf(-2500));
        QCOMPARE(difference, std::optional(std::pair{QStringLiteral("Difference"), qint64(2500)}));
        QCOMPARE(
            returnspage::differenceCaption(exchangeOf(0)), std::optional(std::pair{QStringLiteral("Customer Paid"), qint64(0)}));

        plain.refunds = {refund(12000, "cash", "upi"), refund(3000, "store_credit", "card"), refund(500, "upi", "")};
        QCOMPARE(returnspage::refundLines(plain),
            QStringList({Fmt::minor(12000) + QStringLiteral(" cash · paid by upi"),
                Fmt::minor(3000) + QStringLiteral(" store credit · paid by card"),
                Fmt::minor(500) + QStringLiteral(" upi · paid by other")}));
        TillReturn swap = exchangeOf(0);
        // The same three refunds on an exchange give two lines, because the store credit one is
        // left out there.
        swap.refunds = plain.refunds;
        QCOMPARE(returnspage::refundLines(swap).size(), 2);
        QVERIFY(!returnspage::refundLines(swap).join('|').contains(QStringLiteral("store credit")));

        plain.orderChannel = QStringLiteral("whatsapp");
        plain.createdAt = QDateTime(QDate(2026, 2, 3), QTime(9, 5));
        QCOMPARE(returnspage::footer(plain), QStringLiteral("WhatsApp bill · taken 3 Feb 2026, 9:05 AM"));
        // A channel without a display name is shown as it came, while "whatsapp" above is
        // respelled. The name of the person is added only when there is one.
        plain.orderChannel = QStringLiteral("kiosk");
        plain.createdByName = QStringLiteral("Asha");
        QCOMPARE(returnspage::footer(plain), QStringLiteral("kiosk bill · taken 3 Feb 2026, 9:05 AM by Asha"));
        plain.reasonCode = QStringLiteral("size_fit");
        plain.reasonNote = QStringLiteral("too small");
        QCOMPARE(returnspage::reasonText(plain), QStringLiteral("Size or fit — too small"));
        // The phone is shown even though no customer name is set; the walk-in wording fills the
        // name's place.
        plain.customerPhone = QStringLiteral("9876543210");
        QCOMPARE(returnspage::customerText(plain), QStringLiteral("Walk-in Customer · 9876543210"));

        PurchaseReturnRow row;
        QCOMPARE(returnspage::purchaseFooter(row), QStringLiteral("Sent back from the office (Procurement in the portal)."));
        row.createdByName = QStringLiteral("Office");
        QCOMPARE(
            returnspage::purchaseFooter(row), QStringLiteral("Sent back from the office (Procurement in the portal) by Office."));
    }
};

POS_TEST_MAIN(ReturnsRulesTest)
#include "returns_rules_test.moc"
