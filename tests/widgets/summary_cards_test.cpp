/*
 * Feeds fixed data to the summary, chart and table cards and compares the labels, geometry,
 * colours and chart state that come out. Child widgets are reached by object name, so renaming one
 * in a card breaks a test here. Slots that end in _data supply the rows for the slot of the same
 * name, and the rest build their input in place. Where a check depends on layout, the order is
 * resize, show, process events, then read, because Qt settles geometry in the event loop. The
 * helpers at the top hold sample input and the shared rendering check.
 */
#include "models/payment_share.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "utils/fmt.h"
#include "widgets/list/data_table_card.h"
#include "widgets/cards/donut_chart_card.h"
#include "widgets/controls/fit_label.h"
#include "widgets/cards/insight_card.h"
#include "widgets/cards/line_chart_card.h"
#include "widgets/cards/line_chart_plot.h"
#include "widgets/controls/range_toggle.h"
#include "widgets/cards/stat_card.h"

#include <QImage>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "support/std_metatypes.h"
#include "support/test_main.h"
#include "support/test_waits.h"

using namespace pos;

namespace {

// Collects the text of each matching label in child order, so comparing the result with a list
// checks order and count as well as wording. No match gives an empty list, which the row without
// shares relies on.
QStringList texts(const QWidget& root, const char* name)
{
    QStringList out;
    for (const QLabel* l : root.findChildren<QLabel*>(QString::fromLatin1(name))) {
        out << l->text();
    }
    return out;
}

// Renders the widget offscreen and tells whether anything but the
// background came out.
bool rendersSomething(QWidget& widget)
{
    // Showing the widget and running the event loop first lets its layout settle. Callers that
    // read geometry afterwards depend on this side effect too.
    widget.show();
    QCoreApplication::processEvents();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and leftover bytes would pass for drawn content.
    image.fill(Qt::transparent);
    widget.render(&image);
    // The reference is the pixel at the centre, (280, 150) for a 560 by 300 card. One sampled
    // pixel of another colour is enough to return true.
    const QRgb corner = image.pixel(image.width() / 2, image.height() / 2);
    // A step of 3 both ways reads about one pixel in nine: 18,700 instead of 168,000 for a 560 by
    // 300 card.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != corner) {
                return true;
            }
        }
    }
    return false;
}

// Only the three optional lines vary between tests. The values are matched to the fields of Params
// by position, with the caption "vs yesterday" between trend and note.
StatCard::Params statParams(std::optional<QString> trend, std::optional<QString> note, std::optional<QString> alert)
{
    return {appIcon(AppIcon::cart), AppColors::defaultBlue(), QStringLiteral("Today's Sales"), QStringLiteral("₹12,400"), trend,
        QStringLiteral("vs yesterday"), note, alert};
}

// Tests pick these ranges by index: 0 has a label for each of its seven values, 1 has thirty
// values but three labels, and 2 has neither values nor subtitle. Reordering them changes what the
// clicks on the toggle select.
QList<ChartRange> ranges()
{
    // The round brackets in QList<double>(30, 37) make thirty copies of 37; braces would make a
    // list of the two numbers.
    return {
        {QStringLiteral("7 Days"), QStringLiteral("Daily sales for the last 7 days"), {100, 400, 1000, 50, 0, 20, 300},
            {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
        {QStringLiteral("30 Days"), QStringLiteral("Daily sales for the last 30 days"), QList<double>(30, 37), {"1", "", "3"}},
        {QStringLiteral("1 Year"), QString(), {}, {}},
    };
}

} // namespace

// Each slot builds its own card on the stack, so no state passes from one to the next and any of
// them can be run alone.
class SummaryCardsTest : public QObject {
    Q_OBJECT

private slots:
    // Only a leading minus counts as falling. A rise without a sign and a flat "0%" both take the
    // positive colour and the rising icon.
    void trendColourAndIcon_data()
    {
        QTest::addColumn<QString>("trend");
        QTest::addColumn<bool>("falling");
        QTest::newRow("falling") << "-12%" << true;
        QTest::newRow("signed rise") << "+12%" << false;
        QTest::newRow("unsigned rise") << "12%" << false;
        QTest::newRow("flat") << "0%" << false;
    }
    void trendColourAndIcon()
    {
        QFETCH(QString, trend);
        QFETCH(bool, falling);
        StatCard card(statParams(trend, std::nullopt, std::nullopt));
        auto* text = card.findChild<QLabel*>(QStringLiteral("statTrendText"));
        // QVERIFY leaves the slot when the label is absent, so the next statement does not
        // dereference a null pointer.
        QVERIFY(text);
        QCOMPARE(text->palette().color(QPalette::WindowText), falling ? AppColors::negative() : AppColors::positive());
        // The lookups become booleans, and the pair demands exactly one icon: a card with both or
        // with neither fails one of the two comparisons.
        QCOMPARE(bool(card.findChild<QLabel*>(QStringLiteral("statTrendFalling"))), falling);
        QCOMPARE(bool(card.findChild<QLabel*>(QStringLiteral("statTrendRising"))), !falling);
    }

    void statCardLines_data()
    {
        QTest::addColumn<std::optional<QString>>("trend");
        QTest::addColumn<std::optional<QString>>("note");
        QTest::addColumn<std::optional<QString>>("alert");
        QTest::addColumn<QStringList>("shown");
        // The typed constants matter because QtTest checks each streamed value against its
        // column's type, and a bare nullopt or string literal is not a std::optional<QString>.
        const std::optional<QString> none;
        const std::optional<QString> trend = QStringLiteral("+5%");
        const std::optional<QString> note = QStringLiteral("Same as yesterday");
        const std::optional<QString> alert = QStringLiteral("View returns");
        QTest::newRow("trend wins over note") << trend << note << none << QStringList{"statTrend"};
        QTest::newRow("note alone") << none << note << none << QStringList{"statNote"};
        QTest::newRow("neither") << none << none << none << QStringList{};
        QTest::newRow("alert under trend") << trend << none << alert << QStringList{"statTrend", "statAlert"};
        QTest::newRow("alert alone") << none << none << alert << QStringList{"statAlert"};
    }
    void statCardLines()
    {
        QFETCH(std::optional<QString>, trend);
        QFETCH(std::optional<QString>, note);
        QFETCH(std::optional<QString>, alert);
        QFETCH(QStringList, shown);
        StatCard card(statParams(trend, note, alert));
        card.resize(300, 160);
        card.show();
        QStringList got;
        // Names are tried in a fixed order and the rows list theirs in the same order, so the two
        // lists can be compared directly.
        for (const char* name : {"statTrend", "statNote", "statAlert"}) {
            if (card.findChild<QWidget*>(QString::fromLatin1(name))) {
                got << QString::fromLatin1(name);
            }
        }
        QCOMPARE(got, shown);
        // Only the row with a trend and an alert expects two names, and the comparison above has
        // already proved that both widgets exist.
        if (shown.size() == 2) {
            QVERIFY(card.findChild<QWidget*>("statTrend")->geometry().bottom()
                < card.findChild<QWidget*>("statAlert")->geometry().top());
        }
    }

    void longValueShrinksToFit()
    {
        StatCard::Params p = statParams(std::nullopt, std::nullopt, std::nullopt);
        p.value = QStringLiteral("₹1,23,45,67,890.00 and more");
        StatCard card(p);
        card.resize(200, 140);
        card.show();
        // The scale depends on the width the layout gives the label, so it is read only after
        // pending events have run.
        QCoreApplication::processEvents();
        auto* value = card.findChild<FitLabel*>(QStringLiteral("statValue"));
        QVERIFY(value->scale() < 1);
        // The text's full-size width times the scale must fit the label, with half a pixel for
        // rounding. A text 300 wide in a label 150 wide needs a scale of about 0.5.
        QVERIFY(value->fontMetrics().horizontalAdvance(value->text()) * value->scale() <= value->width() + 0.5);
        // With room again the scale must return to exactly 1: shrinking is not permanent, and
        // spare width does not enlarge the text.
        card.resize(900, 140);
        QCoreApplication::processEvents();
        QCOMPARE(value->scale(), 1.0);
    }

    void insightTilesTwoToARow()
    {
        QList<InsightFeature> features;
        // Five is odd on purpose for the layout: tiles 0 and 1, then 2 and 3, then 4 alone, which
        // must keep the left edge and not be centred.
        for (int i = 0; i < 5; ++i) {
            features << InsightFeature{appIcon(AppIcon::wallet), QStringLiteral("Fact %1").arg(i), QStringLiteral("Detail")};
        }
        InsightCard card({appIcon(AppIcon::cloudSlash), QStringLiteral("Sync Insight"), QStringLiteral("Offline"),
            QStringLiteral("Working offline"), QStringLiteral("Bills are kept and sent later."), features});
        card.resize(420, 600);
        card.show();
        QCoreApplication::processEvents();
        const QList<QWidget*> tiles = card.findChildren<QWidget*>(QStringLiteral("insightFeatureTile"));
        QCOMPARE(tiles.size(), 5);
        const int left = tiles[0]->x();
        QCOMPARE(tiles[4]->x(), left);
        QCOMPARE(tiles[2]->y(), tiles[3]->y());
        QVERIFY(tiles[4]->y() > tiles[2]->y());
        // QRect::right() is x + width - 1, hence the extra 1. With tile 0 at x 0 and 190 wide,
        // right() is 189, and tile 1 at 198 gives 198 - 189 - 1 = 8. The vertical gap below works
        // the same way with bottom().
        QCOMPARE(tiles[1]->x() - tiles[0]->geometry().right() - 1, 8);
        QCOMPARE(tiles[2]->y() - tiles[0]->geometry().bottom() - 1, 8);
        // Tiles keep a width to height ratio of 2.6, rounded to whole pixels: 190 wide gives 73
        // high.
        QCOMPARE(qRound(tiles[0]->width() / 2.6), tiles[0]->height());
        // Green whatever the badge says.
        auto* badge = card.findChild<QLabel*>(QStringLiteral("insightBadge"));
        QCOMPARE(badge->text(), QStringLiteral("Offline"));
        QCOMPARE(badge->palette().color(QPalette::WindowText), AppColors::positive());
    }

    // Percentages are rounded share by share, so three equal parts read 33% each and add up to 99.
    // A total of zero gives 0% for each share, and the legend keeps its rows while the ring counts
    // as empty.
    void donutLegend_data()
    {
        QTest::addColumn<QList<qint64>>("amounts");
        QTest::addColumn<QStringList>("percents");
        QTest::addColumn<bool>("emptyRing");
        QTest::newRow("600 and 400") << QList<qint64>{60000, 40000} << QStringList{"60%", "40%"} << false;
        QTest::newRow("thirds") << QList<qint64>{100, 100, 100} << QStringList{"33%", "33%", "33%"} << false;
        QTest::newRow("single") << QList<qint64>{5000} << QStringList{"100%"} << false;
        QTest::newRow("nothing taken yet") << QList<qint64>{0, 0} << QStringList{"0%", "0%"} << true;
        QTest::newRow("no shares") << QList<qint64>{} << QStringList{} << true;
    }
    void donutLegend()
    {
        QFETCH(QList<qint64>, amounts);
        QFETCH(QStringList, percents);
        QFETCH(bool, emptyRing);
        // Amounts are paired with these methods by index, so a data row may hold at most three
        // amounts unless this list grows.
        const QList<PaymentMethod> methods{PaymentMethod::cash, PaymentMethod::upi, PaymentMethod::card};
        QList<PaymentShare> shares;
        for (int i = 0; i < amounts.size(); ++i) {
            shares << PaymentShare{methods[i], amounts[i]};
        }
        DonutChartCard card(
            QStringLiteral("Payment Method Breakdown"), QStringLiteral("Today's sales by payment method"), shares);
        card.resize(560, 300);
        QCOMPARE(texts(card, "donutLegendPercent"), percents);
        QCOMPARE(card.findChild<QLabel*>("donutTotal")->text(), Fmt::rupeesShort(PaymentShare::total(shares)));
        QCOMPARE(card.findChild<QLabel*>("donutTotalCaption")->text(), QStringLiteral("Total Sales"));
        QCOMPARE(card.isEmptyRing(), emptyRing);
        // The row without shares has no first element to read, so the ring's sections are checked
        // only when there is something to show.
        if (!emptyRing) {
            // One section per share in list order, in the method's colour.
            QCOMPARE(card.ring()->count(), shares.size());
            // The QRgb constructor of QColor ignores alpha and yields an opaque colour, which is
            // what the slice's brush is compared with.
            QCOMPARE(card.ring()->slices().first()->brush().color(), QColor(QRgb(color(shares.first().method).value())));
            QCOMPARE(card.ring()->slices().first()->value(), double(amounts.first()));
        }
        // This call also shows the card and runs its layout, so it has to come before the ring's
        // position is read below.
        QVERIFY(rendersSomething(card));
        // Just clockwise of the top, inside the band: the first section, or
        // the neutral track when nothing was taken.
        QImage image(card.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        card.render(&image);
        const QWidget* ringView = card.findChild<QWidget*>(QStringLiteral("donutRing"));
        // The image covers the whole card, so the ring's origin is translated into card
        // coordinates before a pixel is picked.
        const QRect ring = QRect(ringView->mapTo(&card, QPoint()), ringView->size());
        const int diameter = qMin(ring.width(), ring.height());
        // For a ring view of 200 by 200 at the origin, the centre is (99, 99) and the probe is
        // (103, 17): 4 pixels right of the middle keeps it clear of the last section, and 18 down
        // from the top edge reaches into the band.
        const QPoint probe(ring.center().x() + 4, ring.center().y() - diameter / 2 + 18);
        const QColor expected = emptyRing ? AppColors::border() : QColor(QRgb(color(shares.first().method).value()));
        QCOMPARE(image.pixelColor(probe), expected);
    }

    void donutFollowsNewShares()
    {
        DonutChartCard card(QStringLiteral("Payment Method Breakdown"), QString(), {});
        QVERIFY(card.isEmptyRing());
        card.setShares({{PaymentMethod::cash, 60000}, {PaymentMethod::upi, 40000}});
        QVERIFY(!card.isEmptyRing());
        // The brackets around the list are needed because the preprocessor would split the macro's
        // arguments at the comma inside the braces.
        QCOMPARE(texts(card, "donutLegendPercent"), (QStringList{"60%", "40%"}));
        QCOMPARE(texts(card, "donutLegendLabel"), (QStringList{"Cash", "UPI"}));
        // The shares are in paise and the formatter takes rupees: 60000 + 40000 paise is 1000
        // rupees.
        QCOMPARE(card.findChild<QLabel*>("donutTotal")->text(), Fmt::rupeesShort(1000));
    }

    // The dashboard refills the ring while it is on screen, often twice in
    // a moment (a sync, then the sales): a change in the number of methods
    // must not take slices away from under a running animation.
    void donutOnScreenChangesItsMethods()
    {
        DonutChartCard card(QStringLiteral("Payment Method Breakdown"), QString(), {});
        card.resize(560, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card, test::kWaitMs));
        // The number of shares goes 2, 3, 3, 0, 1, which covers adding a slice, changing values
        // only, emptying the ring and filling it again.
        const QList<QList<PaymentShare>> steps{{{PaymentMethod::cash, 60000}, {PaymentMethod::upi, 40000}},
            {{PaymentMethod::cash, 50000}, {PaymentMethod::upi, 30000}, {PaymentMethod::card, 20000}},
            {{PaymentMethod::cash, 70000}, {PaymentMethod::upi, 20000}, {PaymentMethod::card, 10000}}, {},
            {{PaymentMethod::upi, 10000}}};
        for (const QList<PaymentShare>& shares : steps) {
            card.setShares(shares);
            // Events run once per step without waiting for an animation to end, so the next change
            // can arrive while the previous one is still moving.
            QCoreApplication::processEvents();
        }
        // Only the last step may remain. A slice left over from an earlier step or from the empty
        // ring would raise the count above 1.
        QCOMPARE(card.ring()->count(), 1);
        QCOMPARE(card.ring()->slices().first()->value(), 10000.0);
        QCOMPARE(texts(card, "donutLegendLabel"), (QStringList{"UPI"}));
    }

    void rangeToggleMovesUnderTheTitleBelow560()
    {
        LineChartCard card(QStringLiteral("Sales Trend"), ranges(), appIcon(AppIcon::barChartBase), true);
        // The card's insets and border take 34 of its width.
        card.resize(559 + 34, 360);
        card.show();
        QCoreApplication::processEvents();
        // The limit applies to the content width: 593 - 34 = 559 is one pixel short of 560, so the
        // toggle must leave the header.
        QVERIFY(!card.toggleInHeader());
        auto* toggle = card.findChild<RangeToggle*>(QStringLiteral("rangeToggle"));
        auto* header = card.findChild<QWidget*>(QStringLiteral("lineChartHeader"));
        QVERIFY(!header->isAncestorOf(toggle));
        QVERIFY(toggle->isVisibleTo(&card));
        QVERIFY(toggle->mapTo(&card, QPoint()).y() > header->geometry().bottom());

        // One pixel more, 594 - 34 = 560, already brings the toggle back, so the limit itself
        // belongs to the wide layout.
        card.resize(560 + 34, 360);
        QCoreApplication::processEvents();
        QVERIFY(card.toggleInHeader());
        // Both pointers are fetched again so that the checks hold whether the card moved its
        // widgets or built new ones.
        header = card.findChild<QWidget*>(QStringLiteral("lineChartHeader"));
        toggle = card.findChild<RangeToggle*>(QStringLiteral("rangeToggle"));
        QVERIFY(header->isAncestorOf(toggle));
        QVERIFY(toggle->isVisibleTo(&card));
        // The separate row still exists in the wide layout but must be hidden, or it would leave a
        // gap under the title.
        QVERIFY(!card.findChild<QWidget*>("lineChartToggleRow")->isVisibleTo(&card));

        // Very narrow: the toggle shrinks to the width, never past it. (A
        // window keeps the minimum width it had while the toggle stood beside
        // the title, so this narrows in two steps.)
        card.resize(400, 360);
        QCoreApplication::processEvents();
        card.resize(150, 360);
        QCoreApplication::processEvents();
        QVERIFY(toggle->scale() < 1);
        QVERIFY(toggle->width() <= card.contentWidth());
    }

    void trailingStandsAtTheRightWithoutToggle()
    {
        // The label starts without a parent. Once it sits under the header, as checked below, Qt's
        // parent ownership deletes it together with the card, so the test must not delete it.
        auto* legend = new QLabel(QStringLiteral("Sales"));
        legend->setObjectName(QStringLiteral("legend"));
        LineChartCard card(QStringLiteral("Sales"), ranges().mid(0, 1), appIcon(AppIcon::barChartBase), false, legend);
        card.show();
        // The widths lie on either side of the limit at which a toggle would move, so the trailing
        // widget is shown to stay in the header in both cases.
        for (const int width : {300, 900}) {
            card.resize(width, 300);
            QCoreApplication::processEvents();
            QVERIFY(card.findChild<QWidget*>("lineChartHeader")->isAncestorOf(legend));
            QVERIFY(legend->isVisibleTo(&card));
            QVERIFY(!card.findChild<RangeToggle*>());
        }
    }

    void selectingARangeChangesSubtitleLabelsAndScale()
    {
        LineChartCard card(QStringLiteral("Sales Trend"), ranges(), appIcon(AppIcon::barChartBase), true);
        card.resize(800, 360);
        card.show();
        QCoreApplication::processEvents();
        QCOMPARE(card.findChild<QLabel*>("cardHeaderSubtitle")->text(), QStringLiteral("Daily sales for the last 7 days"));
        // The largest value is exactly 1000 and the axis ends there; a maximum that is already a
        // round step gets no extra headroom.
        QCOMPARE(card.plot()->scale().top, 1000.0);
        QVERIFY(card.plot()->showsMarkers());

        auto* toggle = card.findChild<RangeToggle*>(QStringLiteral("rangeToggle"));
        // The click position is in the toggle's own coordinates, taken from the middle of the
        // second segment, so the test does not depend on label widths.
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->segmentRect(1).center().toPoint());
        QCOMPARE(card.selectedIndex(), 1);
        QCOMPARE(card.findChild<QLabel*>("cardHeaderSubtitle")->text(), QStringLiteral("Daily sales for the last 30 days"));
        // The thirty values are all 37, and the top of the axis is rounded up to 40.
        QCOMPARE(card.plot()->scale().top, 40.0);
        // Three labels were given for thirty points. The fourth reads as an empty string, so the
        // plot fills up the list instead of leaving it short.
        QCOMPARE(card.plot()->pointLabels().mid(0, 4), (QStringList{"1", "", "3", ""}));
        QVERIFY(!card.plot()->showsMarkers());

        // New data keeps the chosen range.
        QList<ChartRange> fresh = ranges();
        // A value of 1001 is just past the 1000 step, so the axis must jump to 2000. That proves
        // the new data was used while index 1 stayed selected.
        fresh[1].values = QList<double>(30, 1001);
        card.setRanges(fresh);
        QCOMPARE(card.selectedIndex(), 1);
        QCOMPARE(card.plot()->scale().top, 2000.0);
        QCOMPARE(card.findChild<RangeToggle*>(QStringLiteral("rangeToggle"))->selected(), 1);

        // A range with no values and no subtitle: the bare title over an empty axis.
        toggle = card.findChild<RangeToggle*>(QStringLiteral("rangeToggle"));
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->segmentRect(2).center().toPoint());
        QCOMPARE(card.selectedIndex(), 2);
        QVERIFY(!card.findChild<QLabel*>("cardHeaderSubtitle"));
        // Without values there is no maximum to scale by, so the axis falls back to a top of 4 and
        // keeps a usable height.
        QCOMPARE(card.plot()->scale().top, 4.0);
        QVERIFY(rendersSomething(card));
    }

    void hoverPicksTheNearestPointWithinTenPixels()
    {
        // The plot is not shown here: resizing alone gives it the size from which the point
        // positions are worked out.
        LineChartPlot plot;
        plot.resize(400, 240);
        plot.setSeries({10, 20, 30}, {});
        const QPointF second = plot.pointAt(1);
        // Offsets of 9 and 10 pixels hit and 11 misses, so the limit is inclusive. Only x is
        // passed in, so the height of the pointer plays no part.
        QCOMPARE(plot.pointNear(second.x() + 9), std::optional<int>(1));
        QCOMPARE(plot.pointNear(second.x() - 10), std::optional<int>(1));
        QCOMPARE(plot.pointNear(second.x() + 11), std::nullopt);
        // A single value stands in the middle of the plot.
        plot.setSeries({5}, {"Today"});
        QCOMPARE(plot.pointAt(0).x(), plot.plotRect().center().x());
    }

    void tableRowsShareTheBody()
    {
        QList<QList<QWidget*>> rows;
        for (int r = 0; r < 3; ++r) {
            rows << QList<QWidget*>{new QLabel(QStringLiteral("INV-%1").arg(r)), new QLabel(QStringLiteral("₹100"))};
        }
        DataTableCard card({appIcon(AppIcon::barChartBase), std::nullopt, QStringLiteral("Recent Bills"),
            {{QStringLiteral("Bill"), 3, Qt::AlignLeft}, {QStringLiteral("Amount"), 1, Qt::AlignRight}}, rows, 300});
        card.resize(600, 400);
        card.show();
        QCoreApplication::processEvents();
        auto* body = card.findChild<QWidget*>(QStringLiteral("dataTableBody"));
        // Only direct children are taken, so that a widget of the same name nested deeper could
        // not be counted as a row.
        const QList<QWidget*> lines = body->findChildren<QWidget*>(QStringLiteral("dataTableRow"), Qt::FindDirectChildrenOnly);
        QCOMPARE(lines.size(), 3);
        for (QWidget* line : lines) {
            // Pixels left over from the division may go to some rows: a body 301 high gives a
            // quotient of 100 and rows of 100 or 101.
            QVERIFY(qAbs(line->height() - body->height() / 3) <= 1);
        }
        // The rule under every row but the last.
        const auto ruleUnder = [&](QWidget* line) {
            // Only the row's own background is rendered. Leaving out DrawChildren keeps the cells
            // from painting over the bottom pixel line, where the rule is sampled at mid-width.
            QImage image(line->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            line->render(&image, {}, {}, QWidget::DrawWindowBackground);
            return image.pixelColor(line->width() / 2, line->height() - 1) == AppColors::border();
        };
        QVERIFY(ruleUnder(lines[0]));
        QVERIFY(ruleUnder(lines[1]));
        QVERIFY(!ruleUnder(lines[2]));
        // Wider than the minimum: columns by flex, the amount at the right.
        const QList<QWidget*> cells = lines[0]->findChildren<QWidget*>(QStringLiteral("dataTableCell"));
        // The first column should be three times the second. Rounding the second by one pixel
        // shifts the product by three, hence the tolerance.
        QVERIFY(qAbs(cells[0]->width() - 3 * cells[1]->width()) <= 3);
        auto* amount = cells[1]->findChild<QLabel*>();
        // The label's geometry is relative to its cell, whose last pixel column is width - 1.
        QVERIFY(qAbs(amount->geometry().right() - (cells[1]->width() - 1)) <= 1);
        QVERIFY(!card.scrollArea()->horizontalScrollBar()->isVisible());
    }

    void narrowTableScrollsSideways()
    {
        DataTableCard card({appIcon(AppIcon::barChartBase), AppColors::amber(), QStringLiteral("Top Selling Products (7 days)"),
            {{QStringLiteral("Product"), 2, Qt::AlignJustify}, {QStringLiteral("Qty"), 1, Qt::AlignHCenter}},
            {{new QLabel(QStringLiteral("Rice")), new QLabel(QStringLiteral("4"))}}, 420});
        // The card is narrower than the table's minimum of 420, so the table must keep its width
        // and scroll instead of squeezing its columns.
        card.resize(300, 260);
        card.show();
        QCoreApplication::processEvents();
        QCOMPARE(card.findChild<QWidget*>(QStringLiteral("dataTable"))->width(), 420);
        QVERIFY(card.scrollArea()->horizontalScrollBar()->isVisible());
        QVERIFY(card.scrollArea()->horizontalScrollBar()->maximum() > 0);
        QVERIFY(rendersSomething(card));
    }

    void emptyTableShowsTheHeadAlone()
    {
        DataTableCard card({appIcon(AppIcon::barChartBase), std::nullopt, QStringLiteral("Recent Bills"),
            {{QStringLiteral("Bill"), 1, Qt::AlignLeft}}, {}, 200});
        card.resize(400, 240);
        card.show();
        QVERIFY(card.findChild<QWidget*>(QStringLiteral("dataTableHead")));
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("dataTableRow")));
    }

    // Flags travel as plain integers, which QtTest can store and print. In Qt, AlignLeading and
    // AlignTrailing have the same values as AlignLeft and AlignRight, so "start" and "end" share
    // their input with "left" and "right".
    void cellAlignment_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("placed");
        QTest::newRow("left") << int(Qt::AlignLeft) << int(Qt::AlignLeft);
        QTest::newRow("center") << int(Qt::AlignHCenter) << int(Qt::AlignHCenter);
        QTest::newRow("right") << int(Qt::AlignRight) << int(Qt::AlignRight);
        QTest::newRow("end") << int(Qt::AlignTrailing) << int(Qt::AlignRight);
        QTest::newRow("start") << int(Qt::AlignLeading) << int(Qt::AlignLeft);
        QTest::newRow("justify") << int(Qt::AlignJustify) << int(Qt::AlignLeft);
        QTest::newRow("absolute right") << int(Qt::AlignAbsolute | Qt::AlignRight) << int(Qt::AlignRight);
    }
    void cellAlignment()
    {
        QFETCH(int, align);
        QFETCH(int, placed);
        // The whole mask is compared, so a leftover AlignAbsolute bit or an added vertical flag
        // would fail even when the side is right.
        QCOMPARE(int(DataTableCard::cellAlignment(Qt::Alignment(align))), placed);
    }

    void eachCardRenders()
    {
        StatCard stat(statParams(QStringLiteral("-3%"), std::nullopt, QStringLiteral("View products")));
        // The size is set before the check because the image is created from the widget's current
        // size.
        stat.resize(280, 150);
        QVERIFY(rendersSomething(stat));
        InsightCard insight({appIcon(AppIcon::cloudSync), QStringLiteral("Sync Insight"), QStringLiteral("Online"),
            QStringLiteral("All caught up"), QStringLiteral("Every bill is uploaded."), {}});
        insight.resize(360, 240);
        QVERIFY(rendersSomething(insight));
        // A single value without labels, and above it an insight card without features, cover the
        // smallest input these cards are given.
        LineChartCard line(QStringLiteral("Sales Trend"), {{QStringLiteral("Today"), QString(), {42}, {}}},
            appIcon(AppIcon::barChartBase), true);
        line.resize(400, 300);
        QVERIFY(rendersSomething(line));
    }
};

// The .moc include has to follow, because the class with Q_OBJECT is declared in a .cpp and its
// generated meta-object code must be compiled with it.
POS_TEST_MAIN(SummaryCardsTest)
#include "summary_cards_test.moc"
