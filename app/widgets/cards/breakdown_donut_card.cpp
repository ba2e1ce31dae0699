/*
 * Shows how a total divides as a ring with the total in its hole, beside or above a scrolling
 * legend. setSlices() is the way in for data: it updates or refills the pie series, writes the
 * total, rebuilds the legend rows and ends in fit(). fit() alone decides the geometry, from the
 * size of the scroll area's viewport and the number of slices, and runs again when the card or
 * that viewport is resized. Amounts arrive in rupees and are turned into whole paise before shares
 * are worked out.
 */
#include "widgets/cards/breakdown_donut_card.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/cards/card_header.h"
#include "widgets/cards/chart_math.h"
#include "widgets/cards/ring_chart.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"
#include "widgets/controls/fit_label.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace pos {

namespace {

constexpr int legendRowHeight = 30;

qint64 breakdownPaise(double rupees) { return std::llround(rupees * 100.0); }

} // namespace

int BreakdownDonutCard::sharePercentOf(double value, double total)
{
    return sharePercent(breakdownPaise(value), breakdownPaise(total));
}

int BreakdownDonutCard::wideDiameter(int innerWidth, int innerHeight)
{
    // An area of 500 by 180 would allow 225 by width, so the height decides and the ring is 180.
    return qMax(0, qMin(int(innerWidth * 0.45), innerHeight));
}

int BreakdownDonutCard::stackedDiameter(int innerWidth, int innerHeight, int sliceCount)
{
    // The 8 is the gap fit() sets between ring and legend when stacked. With 400 of height and 4
    // slices, 272 is left for the ring; with 250 and 6 slices only 62 is left, so the ring takes
    // 120 and the body scrolls.
    const int room = innerHeight - legendRowHeight * sliceCount - 8;
    return qMax(0, qMin(qMax(room, 120), innerWidth));
}

// 17% of the diameter within fixed limits: 200 gives 34, 60 is raised to 14 and 300 is held at 40.
double BreakdownDonutCard::ringThickness(double diameter) { return qBound(14.0, diameter * 0.17, 40.0); }

QColor BreakdownDonutCard::dotColor(const QColor& slice)
{
    return slice == AppColors::border() ? QColor(0xC9, 0xD1, 0xDE) : slice;
}

BreakdownDonutCard::BreakdownDonutCard(
    const QIcon& icon, const QString& title, const QList<DonutSlice>& slices, QWidget* parent) :
    AppCard(nullptr, {20, 20, 20, 20}, AppColors::card(), AppColors::border(), parent),
    m_chart(new QChart),
    m_series(new QPieSeries)
{
    setObjectName(QStringLiteral("breakdownDonutCard"));
    auto* content = new QWidget;
    auto* column = bareColumn(content, 12);
    column->addWidget(new CardHeader(icon, title));

    m_scroll = new QScrollArea(content);
    m_scroll->setObjectName(QStringLiteral("breakdownScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // Lets the card's own painted background show through the scroll area and its body.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_body = new QWidget;
    m_arrange = new QBoxLayout(QBoxLayout::LeftToRight, m_body);
    m_arrange->setContentsMargins(0, 0, 0, 0);
    m_arrange->setSpacing(16);

    // The ring, with the total laid over its hole.
    m_ringPart = new QWidget(m_body);
    m_ringPart->setObjectName(QStringLiteral("breakdownRing"));
    auto* stack = new QGridLayout(m_ringPart);
    stack->setContentsMargins(0, 0, 0, 0);
    m_view = ringChartView(m_chart, m_series, m_ringPart);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stack->addWidget(m_view, 0, 0);
    m_middle = new QWidget(m_ringPart);
    // The total lies over the chart view in the same grid cell, so mouse events must pass through
    // it to reach the ring.
    m_middle->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* middleColumn = bareColumn(m_middle, 0);
    middleColumn->addStretch(1);
    m_total = new FitLabel(QString(), m_middle);
    m_total->setObjectName(QStringLiteral("breakdownTotal"));
    m_total->setAlignment(Qt::AlignHCenter);
    AppTextStyles::figure().withSize(18).applyTo(m_total);
    middleColumn->addWidget(m_total, 0, Qt::AlignHCenter);
    auto* caption = new QLabel(QStringLiteral("Total Sales"), m_middle);
    caption->setAlignment(Qt::AlignCenter);
    AppTextStyles::caption().applyTo(caption);
    middleColumn->addWidget(caption, 0, Qt::AlignHCenter);
    middleColumn->addStretch(1);
    stack->addWidget(m_middle, 0, 0);
    m_arrange->addWidget(m_ringPart, 0, Qt::AlignCenter);

    m_legend = new QWidget(m_body);
    m_legend->setObjectName(QStringLiteral("breakdownLegend"));
    m_legendRows = bareColumn(m_legend, 0);
    m_arrange->addWidget(m_legend, 1, Qt::AlignVCenter);
    m_scroll->setWidget(m_body);
    column->addWidget(m_scroll, 1);
    setChild(content);
    // The room is known once the scroll area has its size, after the card's.
    m_scroll->viewport()->installEventFilter(this);
    // Must stay last: setSlices() ends in fit(), which uses the scroll area, the arrangement, the
    // legend and the total label built above.
    setSlices(slices);
}

bool BreakdownDonutCard::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport can change width while the card does not, for instance when the vertical scroll
    // bar appears, so resizeEvent() alone is not enough. The event is only observed and still goes
    // on to the base class.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        fit();
    }
    return AppCard::eventFilter(watched, event);
}

void BreakdownDonutCard::setSlices(const QList<DonutSlice>& slices)
{
    m_slices = slices;
    double total = 0;
    for (const DonutSlice& s : slices) {
        total += s.value;
    }
    const int wanted = total <= 0 ? 1 : int(slices.size());
    // Slices are matched by position, so equal counts are enough to reuse them, even with other
    // labels or colours. m_emptyRing prevents reuse after a zero total, when the ring does not
    // stand for the given parts.
    if (total > 0 && m_series->count() == wanted && !m_emptyRing) {
        // The same parts with new amounts: the ring moves to them.
        m_chart->setAnimationOptions(isVisible() ? QChart::SeriesAnimations : QChart::NoAnimation);
        const QList<QPieSlice*> shown = m_series->slices();
        for (int i = 0; i < wanted; ++i) {
            shown[i]->setLabel(slices[i].label);
            // QPieSlice turns a negative value positive, so without the clamp a negative amount
            // would be drawn as a real part. The total and the legend keep the sign.
            shown[i]->setValue(qMax(0.0, slices[i].value));
            shown[i]->setBrush(slices[i].color);
        }
    } else {
        // Qt Charts cannot take slices away while an animation runs.
        m_chart->setAnimationOptions(QChart::NoAnimation);
        m_emptyRing = total <= 0;
        QList<RingPart> parts;
        for (const DonutSlice& s : slices) {
            parts.append({s.label, qMax(0.0, s.value), s.color});
        }
        fillRing(m_series, parts, m_emptyRing);
    }
    m_total->setText(Fmt::rupeesShort(total));
    rebuildLegend();
    fit();
}

void BreakdownDonutCard::rebuildLegend()
{
    // takeAt() hands over the layout item but does not delete the widget it holds, so both are
    // deleted here.
    while (QLayoutItem* item = m_legendRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    double total = 0;
    for (const DonutSlice& s : m_slices) {
        total += s.value;
    }
    for (const DonutSlice& s : m_slices) {
        auto* row = new QWidget(m_legend);
        row->setObjectName(QStringLiteral("breakdownLegendRow"));
        row->setFixedHeight(legendRowHeight);
        auto* line = bareRow(row, 8);
        auto* dot = new QLabel(row);
        dot->setFixedSize(10, 10);
        dot->setPixmap(filledDot(dotColor(s.color), 10));
        line->addWidget(dot);
        auto* name = new ElidedLabel(s.label, row);
        name->setObjectName(QStringLiteral("breakdownLegendLabel"));
        AppTextStyles::body().applyTo(name);
        line->addWidget(name, 1);
        // Each share is rounded by itself, so the column need not add up to 100: three equal parts
        // show 33% each.
        auto* share = new QLabel(QString::number(sharePercentOf(s.value, total)) + u'%', row);
        share->setObjectName(QStringLiteral("breakdownLegendShare"));
        share->setFixedWidth(40);
        share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AppTextStyles::muted().applyTo(share);
        line->addWidget(share);
        auto* amount = new FitLabel(Fmt::rupees(s.value), row);
        amount->setObjectName(QStringLiteral("breakdownLegendAmount"));
        amount->setAlignment(Qt::AlignRight);
        amount->setFixedWidth(96);
        amount->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        AppTextStyles::bodyStrong().applyTo(amount);
        line->addWidget(amount);
        m_legendRows->addWidget(row);
    }
}

void BreakdownDonutCard::resizeEvent(QResizeEvent* event)
{
    AppCard::resizeEvent(event);
    fit();
}

void BreakdownDonutCard::fit()
{
    const int width = m_scroll->viewport()->width();
    const int height = m_scroll->viewport()->height();
    m_sideBySide = sideBySide(width);
    m_diameter = m_sideBySide ? wideDiameter(width, height) : stackedDiameter(width, height, int(m_slices.size()));
    m_arrange->setDirection(m_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_arrange->setSpacing(m_sideBySide ? 16 : 8);
    // Beside the ring the legend is centred by height; stacked, having no alignment lets it fill
    // the full width.
    m_arrange->setAlignment(m_legend, m_sideBySide ? Qt::AlignVCenter : Qt::Alignment());
    m_ringPart->setFixedSize(m_diameter, m_diameter);
    const double thickness = ringThickness(m_diameter);
    // The hole is given as a fraction of the diameter: 200 with a thickness of 34 gives 1 - 68 /
    // 200 = 0.66. Below a diameter of 28 the minimum thickness would make this negative, hence the
    // bounds, and a zero diameter must not reach the division.
    m_series->setHoleSize(m_diameter > 0 ? qBound(0.0, 1.0 - 2.0 * thickness / m_diameter, 1.0) : 0.0);
    // Four fifths of the hole's width, since a round hole is narrower above and below its middle:
    // 132 leaves 105 for the figure.
    m_total->setFixedWidth(qMax(0, int((m_diameter - 2 * thickness) * 0.8)));
}

} // namespace pos
