/*
 * Keeps a header, an optional range toggle and a plot in step with the selected range. Both
 * setRanges and select rebuild the header and then pass the range's values to the plot. The toggle
 * stands in the header or in a row under it, depending on the content width, and rebuildHeader
 * moves it between the two. A resize rebuilds the header only when that place changes; otherwise
 * it just fits the toggle to the new width.
 */
#include "widgets/cards/line_chart_card.h"

#include "theme/app_colors.h"
#include "widgets/cards/card_header.h"
#include "widgets/cards/line_chart_plot.h"
#include "widgets/controls/range_toggle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos {

LineChartCard::LineChartCard(const QString& title, const QList<ChartRange>& ranges, const QIcon& icon, bool showRangeToggle,
    QWidget* trailing, QWidget* parent) :
    AppCard(nullptr, {16, 16, 16, 16}, AppColors::card(), AppColors::border(), parent),
    m_title(title),
    m_ranges(ranges),
    m_icon(icon),
    m_showToggle(showRangeToggle),
    m_trailing(trailing),
    m_content(new QWidget),
    m_column(new QVBoxLayout(m_content)),
    m_plot(new LineChartPlot(m_content))
{
    setObjectName(QStringLiteral("lineChartCard"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The card holds the trailing widget until a header takes it. When the toggle is shown, the
    // trailing widget stays hidden here.
    if (m_trailing) {
        m_trailing->setParent(this);
        m_trailing->hide();
    }
    if (m_showToggle) {
        m_toggleRow = new QWidget(m_content);
        m_toggleRow->setObjectName(QStringLiteral("lineChartToggleRow"));
        auto* row = new QVBoxLayout(m_toggleRow);
        row->setContentsMargins(0, 12, 0, 0);
        row->setSpacing(0);
    }
    m_column->addSpacing(16);
    m_column->addWidget(m_plot, 1);
    setChild(m_content);
    // Has to be known before setRanges, whose header rebuild places the toggle by it.
    m_toggleBeside = toggleBeside(contentWidth());
    setRanges(m_ranges);
}

void LineChartCard::setRanges(const QList<ChartRange>& ranges)
{
    m_ranges = ranges;
    // Index 2 with only two new ranges falls back to 0. An empty list also ends at 0, and value()
    // below then yields an empty range, so the plot gets no values.
    if (m_index >= m_ranges.size()) {
        m_index = 0;
    }
    if (m_showToggle) {
        // The labels may have changed with the data.
        QStringList labels;
        for (const ChartRange& r : m_ranges) {
            labels << r.label;
        }
        if (m_toggle) {
            // Leaves the header or row at once, but is deleted only back in the event loop, so
            // toggle code still on the call stack can finish.
            m_toggle->setParent(nullptr);
            m_toggle->deleteLater();
        }
        m_toggle = new RangeToggle(
            labels, m_index, [this](int i) { select(i); }, this);
    }
    rebuildHeader();
    const ChartRange range = m_ranges.value(m_index);
    m_plot->setSeries(range.values, range.labels);
}

// Reached through the toggle's callback, so m_toggle exists here. An index outside the ranges
// changes nothing.
void LineChartCard::select(int index)
{
    if (index < 0 || index >= m_ranges.size()) {
        return;
    }
    m_index = index;
    m_toggle->setSelected(index);
    rebuildHeader();
    const ChartRange& range = m_ranges[m_index];
    m_plot->setSeries(range.values, range.labels);
}

void LineChartCard::rebuildHeader()
{
    // The trailing part and the toggle outlive the header they stand in.
    if (m_trailing) {
        m_trailing->setParent(this);
        m_trailing->hide();
    }
    if (m_toggle) {
        m_toggle->setParent(this);
        m_toggle->hide();
    }
    delete m_header;

    QWidget* trailing = nullptr;
    if (!m_showToggle) {
        trailing = m_trailing;
    } else if (m_toggleBeside) {
        trailing = m_toggle;
        m_toggle->setMaximumDrawWidth(-1);
    }
    const QString subtitle = m_ranges.value(m_index).subtitle;
    m_header = new CardHeader(
        m_icon, m_title, subtitle.isEmpty() ? std::nullopt : std::optional(subtitle), trailing, std::nullopt, m_content);
    m_header->setObjectName(QStringLiteral("lineChartHeader"));
    m_column->insertWidget(0, m_header);
    // Changing the parent hides a widget, so it has to be shown again.
    if (trailing) {
        trailing->show();
    }
    if (m_toggleRow) {
        if (!m_toggleBeside) {
            // The header fixed its width while it stood there; here it may shrink.
            m_toggle->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            m_toggleRow->layout()->addWidget(m_toggle);
            m_toggleRow->layout()->setAlignment(m_toggle, Qt::AlignLeft);
            m_toggle->show();
            fitToggle();
        }
        // True on the first rebuild only; position 1 is right under the header just inserted at 0.
        if (m_column->indexOf(m_toggleRow) < 0) {
            m_column->insertWidget(1, m_toggleRow);
        }
        m_toggleRow->setVisible(!m_toggleBeside);
    }
}

void LineChartCard::fitToggle()
{
    if (m_toggle && !m_toggleBeside) {
        m_toggle->setMaximumDrawWidth(contentWidth());
    }
}

void LineChartCard::resizeEvent(QResizeEvent* event)
{
    AppCard::resizeEvent(event);
    const bool beside = toggleBeside(contentWidth());
    // Going from 559 to 560 wide moves the toggle and rebuilds; going from 600 to 700 does not, so
    // dragging the window edge does not recreate the header at each step.
    if (m_showToggle && beside != m_toggleBeside) {
        m_toggleBeside = beside;
        rebuildHeader();
    } else {
        m_toggleBeside = beside;
        fitToggle();
    }
}

} // namespace pos
