/*
 * Shows payment amounts as a ring with a legend beside it. Data enters through setShares, which
 * either moves the slices already there or refills the series, then sets the total, rebuilds the
 * legend from the stored shares and sizes the hole. The constructor builds the view, the total
 * label and the legend column first and calls setShares last, because it writes to all three.
 * Later size changes of the view reach fitHole through the event filter.
 */
#include "widgets/cards/donut_chart_card.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "utils/fmt.h"
#include "widgets/cards/card_header.h"
#include "widgets/cards/chart_math.h"
#include "widgets/cards/ring_chart.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/elided_label.h"

#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>

namespace pos {

namespace {

// Slices and legend dots both take their colour from here, so a method looks the same in either
// place.
QColor methodColor(PaymentMethod method) { return QColor(QRgb(color(method).value())); }

} // namespace

DonutChartCard::DonutChartCard(
    const QString& title, const QString& subtitle, const QList<PaymentShare>& shares, QWidget* parent) :
    AppCard(nullptr, {20, 20, 20, 20}, AppColors::card(), AppColors::border(), parent),
    m_chart(new QChart),
    m_series(new QPieSeries)
{
    setObjectName(QStringLiteral("donutChartCard"));
    auto* content = new QWidget;
    auto* column = bareColumn(content, 0);
    column->addWidget(new CardHeader(appIcon(AppIcon::checkCircleOutline), title, subtitle));
    column->addSpacing(12);

    // The ring gets 5 parts and the legend 6 of what the 16 gap leaves: a row 456 wide splits into
    // 200 and 240.
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // The ring, with the total laid over its middle.
    auto* ringPart = new QWidget(content);
    auto* stack = new QGridLayout(ringPart);
    stack->setContentsMargins(0, 0, 0, 0);
    m_view = ringChartView(m_chart, m_series, ringPart);
    m_view->setObjectName(QStringLiteral("donutRing"));
    // With no minimum and an ignored size hint, the view takes whatever its cell offers, and the
    // ring is fitted to that afterwards.
    m_view->setMinimumSize(0, 0);
    m_view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    stack->addWidget(m_view, 0, 0);
    auto* middle = new QWidget(ringPart);
    // This widget shares cell 0,0 with the chart view and lies over it, so it has to let mouse
    // events through to the ring.
    middle->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* middleColumn = bareColumn(middle, 0);
    middleColumn->addStretch(1);
    m_total = new QLabel(middle);
    m_total->setObjectName(QStringLiteral("donutTotal"));
    m_total->setAlignment(Qt::AlignCenter);
    AppTextStyles::figure().withSize(20).applyTo(m_total);
    middleColumn->addWidget(m_total);
    auto* caption = new QLabel(QStringLiteral("Total Sales"), middle);
    caption->setObjectName(QStringLiteral("donutTotalCaption"));
    caption->setAlignment(Qt::AlignCenter);
    AppTextStyles::caption().applyTo(caption);
    middleColumn->addWidget(caption);
    middleColumn->addStretch(1);
    stack->addWidget(middle, 0, 0);
    // Both parts ignore their size hints so the width splits 5 to 6 exactly.
    ringPart->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(ringPart, 5);
    row->addSpacing(16);

    m_legend = new QWidget(content);
    m_legend->setObjectName(QStringLiteral("donutLegend"));
    m_legend->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_legendLines = bareColumn(m_legend, 0);
    row->addWidget(m_legend, 6);
    column->addLayout(row, 1);
    setChild(content);
    // The hole depends on the view's size, which the layout sets, so the view's own resizes are
    // watched rather than the card's.
    m_view->installEventFilter(this);
    setShares(shares);
}

void DonutChartCard::setShares(const QList<PaymentShare>& shares)
{
    m_shares = shares;
    const qint64 total = PaymentShare::totalMinor(shares);
    // A day with nothing taken has no proportions: the ring stays an empty
    // neutral track rather than dividing by the zero total.
    qint64 drawn = 0;
    // A pie cannot show a negative part, so such an amount becomes a zero slice: 500 and -200 give
    // values 500 and 0, with drawn at 500. The clamped sum, not the total, decides whether the
    // ring is empty.
    QList<RingPart> parts;
    for (const PaymentShare& s : shares) {
        drawn += qMax<qint64>(0, s.amountMinor);
        parts.append({label(s.method), double(qMax<qint64>(0, s.amountMinor)), methodColor(s.method)});
    }
    const bool empty = drawn <= 0;
    // Slices are reused by position, so labels and colours are rewritten along with the values.
    // The count alone is not enough of a test: an empty ring holds one track section, which would
    // match a list of one share.
    if (!empty && !m_emptyRing && m_series->count() == parts.size()) {
        // The same methods with new amounts: a ring on screen moves to them,
        // one not yet shown is drawn at once.
        m_chart->setAnimationOptions(isVisible() ? QChart::SeriesAnimations : QChart::NoAnimation);
        const QList<QPieSlice*> shown = m_series->slices();
        for (qsizetype i = 0; i < parts.size(); ++i) {
            shown[i]->setLabel(parts[i].label);
            shown[i]->setValue(parts[i].value);
            shown[i]->setBrush(parts[i].color);
        }
    } else {
        // Qt Charts crashes when slices go while an animation of them runs.
        m_chart->setAnimationOptions(QChart::NoAnimation);
        fillRing(m_series, parts, empty);
    }
    // Set after the branch above, which still needs to know what the previous ring was.
    m_emptyRing = empty;
    m_total->setText(Fmt::rupeesShort(double(total) / 100.0));
    rebuildLegend();
    fitHole();
}

// Works from m_shares, so setShares has to store the new list before calling this.
void DonutChartCard::rebuildLegend()
{
    // takeAt hands over the layout item but does not delete its widget, so both are deleted. The
    // stretches have no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_legendLines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const qint64 total = PaymentShare::totalMinor(m_shares);
    // This stretch and the one after the loop share the spare height, which centres the lines
    // beside the ring.
    m_legendLines->addStretch(1);
    for (const PaymentShare& s : m_shares) {
        auto* line = new QWidget(m_legend);
        line->setObjectName(QStringLiteral("donutLegendLine"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 6, 0, 6);
        row->setSpacing(0);
        auto* swatch = new QLabel(line);
        swatch->setFixedSize(14, 14);
        swatch->setPixmap(filledDot(methodColor(s.method), 14));
        row->addWidget(swatch);
        row->addSpacing(10);
        auto* name = new ElidedLabel(label(s.method), line);
        name->setObjectName(QStringLiteral("donutLegendLabel"));
        AppTextStyles::body().applyTo(name);
        row->addWidget(name, 1);
        auto* amount = new QLabel(Fmt::rupeesShort(s.amount()), line);
        amount->setObjectName(QStringLiteral("donutLegendAmount"));
        AppTextStyles::body().applyTo(amount);
        row->addWidget(amount);
        auto* percent = new QLabel(sharePercentText(s.amountMinor, total), line);
        percent->setObjectName(QStringLiteral("donutLegendPercent"));
        // One fixed width for the percentages also keeps the right edges of the amounts aligned
        // from line to line.
        percent->setFixedWidth(44);
        percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AppTextStyles::muted().applyTo(percent);
        row->addWidget(percent);
        m_legendLines->addWidget(line);
    }
    m_legendLines->addStretch(1);
}

bool DonutChartCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Resize) {
        fitHole();
    }
    return AppCard::eventFilter(watched, event);
}

void DonutChartCard::fitHole()
{
    // The ring fills the smaller side; the hole is what a 36 wide band leaves.
    const double diameter = qMin(m_view->width(), m_view->height());
    // The hole size is a fraction of the diameter: 200 across gives 1 - 72 / 200 = 0.64. At 72 or
    // less the bands would meet, so the ring becomes a full disc; the same test keeps a view of
    // zero size from dividing by zero.
    m_series->setHoleSize(diameter > 2 * ringThickness ? 1.0 - 2 * ringThickness / diameter : 0.0);
}

} // namespace pos
