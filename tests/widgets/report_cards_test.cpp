/*
 * Checks the two report cards at two levels: the static sizing and share arithmetic is called
 * directly with boundary values, and then real cards are shown and their child widgets are found
 * by object name to compare texts and positions. Position checks come after the window is exposed,
 * because the layouts must have placed the children by then. Text checks need no window, so the
 * single-channel card is read without being shown.
 */
#include "theme/app_icons.h"
#include "widgets/cards/breakdown_donut_card.h"
#include "widgets/cards/channel_sales_card.h"
#include "widgets/controls/fit_label.h"

#include <QLabel>
#include <QPieSeries>
#include <QtTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// Collects the legend's share texts in child order, so callers can compare them with the slices in
// the order they were passed in.
QStringList shares(const QWidget& card)
{
    QStringList out;
    for (QLabel* l : card.findChildren<QLabel*>(QStringLiteral("breakdownLegendShare"))) {
        out << l->text();
    }
    return out;
}

} // namespace

class ReportCardsTest : public QObject {
    Q_OBJECT

private slots:
    void donutSizes()
    {
        // 1 / 8 is 12.5%, which rounds up to 13; a zero total gives 0 instead of a division by
        // zero.
        QCOMPARE(BreakdownDonutCard::sharePercentOf(1, 8), 13);
        QCOMPARE(BreakdownDonutCard::sharePercentOf(1, 0), 0);
        // The width allows 500 * 0.45 = 225; with only 200 px of height, the height becomes the
        // limit.
        QCOMPARE(BreakdownDonutCard::wideDiameter(500, 300), 225);
        QCOMPARE(BreakdownDonutCard::wideDiameter(500, 200), 200);
        // With three legend rows, 98 of the 400 px go to the legend and 302 remain. A height of
        // 150 would leave too little, so the 120 floor applies, but a width of 100 overrides even
        // that floor.
        QCOMPARE(BreakdownDonutCard::stackedDiameter(380, 400, 3), 302);
        QCOMPARE(BreakdownDonutCard::stackedDiameter(380, 150, 3), 120);
        QCOMPARE(BreakdownDonutCard::stackedDiameter(100, 150, 3), 100);
        // Thickness is 17% of the size, held between 14 and 40: 50 would give 8.5, 100 gives 17
        // and 400 would give 68.
        QCOMPARE(BreakdownDonutCard::ringThickness(50), 14.0);
        QCOMPARE(BreakdownDonutCard::ringThickness(100), 17.0);
        QCOMPARE(BreakdownDonutCard::ringThickness(400), 40.0);
        // A very pale slice colour gets a darker dot in its place.
        QCOMPARE(BreakdownDonutCard::dotColor(QColor(0xE5, 0xE9, 0xF0)), QColor(0xC9, 0xD1, 0xDE));
    }

    void donutShowsShares()
    {
        BreakdownDonutCard card(appIcon(AppIcon::pieChart), QStringLiteral("Sales by Category"),
            {{QStringLiteral("Tea"), Qt::blue, 300}, {QStringLiteral("Rice"), Qt::green, 100}});
        card.resize(600, 400);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card, pos::test::kWaitMs));
        QCOMPARE(shares(card), (QStringList{"75%", "25%"}));
        // Each amount stands inside its legend row, at its right end.
        for (QWidget* amount : card.findChildren<QWidget*>(QStringLiteral("breakdownLegendAmount"))) {
            // geometry() is relative to the parent, and QRect::right() is left + width - 1, hence
            // the - 1 on the row's width.
            QCOMPARE(amount->geometry().right(), amount->parentWidget()->width() - 1);
        }
        QVERIFY(card.isSideBySide());
        QCOMPARE(card.ring()->count(), 2);
        QCOMPARE(card.findChild<FitLabel*>(QStringLiteral("breakdownTotal"))->text(), QStringLiteral("₹400"));

        // All zero: every share 0% and ₹0 in the middle.
        card.setSlices({{QStringLiteral("Tea"), Qt::blue, 0}, {QStringLiteral("Rice"), Qt::green, 0}});
        // No event loop runs between setSlices and this search, so a list of exactly two also
        // shows that no label of the former slices is still under the card.
        QCOMPARE(shares(card), (QStringList{"0%", "0%"}));
        QCOMPARE(card.findChild<FitLabel*>(QStringLiteral("breakdownTotal"))->text(), QStringLiteral("₹0"));
    }

    void narrowDonutStandsAboveTheLegend()
    {
        BreakdownDonutCard card(appIcon(AppIcon::pieChart), QStringLiteral("Payments"),
            {{QStringLiteral("Cash"), Qt::blue, 1}, {QStringLiteral("UPI"), Qt::green, 2}, {QStringLiteral("Card"), Qt::red, 3}});
        card.resize(380, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card, pos::test::kWaitMs));
        QVERIFY(!card.isSideBySide());
        QVERIFY(card.diameter() >= 120);
        const QWidget* ring = card.findChild<QWidget*>(QStringLiteral("breakdownRing"));
        const QWidget* legend = card.findChild<QWidget*>(QStringLiteral("breakdownLegend"));
        QVERIFY(ring->geometry().bottom() < legend->geometry().top());
    }

    void channelTotalsAndShares()
    {
        const QList<ChannelSales> rows{
            {QStringLiteral("Counter"), QIcon(), 3, 9, 1000, 100, 90}, {QStringLiteral("Website"), QIcon(), 1, 2, 3000, 0, 0}};
        const ChannelTotals t = ChannelSalesCard::totalsOf(rows);
        QCOMPARE(t.orders, 4);
        // Net is the fifth value less the sixth plus the seventh: 1000 - 100 + 90 = 990 for
        // Counter, and 3000 for Website.
        QCOMPARE(t.net, 3990.0);
        QCOMPARE(ChannelSalesCard::shareText(ChannelSalesCard::shareOf(1000, 4000)), QStringLiteral("25%"));
        QCOMPARE(ChannelSalesCard::shareText(ChannelSalesCard::shareOf(0, 0)), QStringLiteral("0%"));

        ChannelSalesCard card(rows);
        card.resize(700, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card, pos::test::kWaitMs));
        QStringList texts;
        for (QLabel* l : card.findChildren<QLabel*>(QStringLiteral("channelShareText"))) {
            texts << l->text();
        }
        // The last share belongs to the totals line, which is why two channels give three texts.
        QCOMPARE(texts, (QStringList{"25%", "75%", "100%"}));
        bool shownNet = false;
        // findChild returns one row, here Counter's, so the 990 must appear there and not just
        // somewhere in the card.
        for (QLabel* l : card.findChild<QWidget*>(QStringLiteral("channelRow"))->findChildren<QLabel*>()) {
            shownNet = shownNet || l->text() == QStringLiteral("₹990.00");
        }
        QVERIFY(shownNet);
        // Narrower than the table: it keeps its width and scrolls sideways.
        QVERIFY(card.findChild<QWidget*>(QStringLiteral("channelTable"))->width() >= ChannelSalesCard::minTableWidth);

        // With one channel both its own row and the totals line read 100%.
        ChannelSalesCard single({{QStringLiteral("Counter"), QIcon(), 1, 1, 50, 0, 0}});
        texts.clear();
        for (QLabel* l : single.findChildren<QLabel*>(QStringLiteral("channelShareText"))) {
            texts << l->text();
        }
        QCOMPARE(texts, (QStringList{"100%", "100%"}));
    }
};

POS_TEST_MAIN(ReportCardsTest)
#include "report_cards_test.moc"
