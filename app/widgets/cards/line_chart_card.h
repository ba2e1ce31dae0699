#pragma once

#include "widgets/cards/app_card.h"

#include <QIcon>
#include <QPointer>
#include <QStringList>

class QVBoxLayout;

namespace pos {

class CardHeader;
class LineChartPlot;
class RangeToggle;

// One selectable range of a money series.
struct ChartRange {
    QString label;
    // Under the title while the range is selected; empty shows none.
    QString subtitle;
    // Rupees, oldest first.
    QList<double> values;
    // The x-axis text by position; an empty text leaves it unlabelled.
    QStringList labels;
};

// A money series over time in a card, with a choice among ranges of it.
class LineChartCard : public AppCard {
    Q_OBJECT
public:
    // Without the toggle, `trailing` (a legend, say) stands at the header's right.
    LineChartCard(const QString& title, const QList<ChartRange>& ranges, const QIcon& icon, bool showRangeToggle,
        QWidget* trailing = nullptr, QWidget* parent = nullptr);

    // New data; the selected range stays selected while it exists.
    void setRanges(const QList<ChartRange>& ranges);
    int selectedIndex() const { return m_index; }
    LineChartPlot* plot() const { return m_plot; }
    // Whether the toggle is beside the title now (else under it, or absent).
    bool toggleInHeader() const { return m_toggleBeside; }

    // The header has room for the toggle at its right from 560 wide.
    static bool toggleBeside(int headerWidth) { return headerWidth >= 560; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void select(int index);
    void rebuildHeader();
    void fitToggle();

    QString m_title;
    QList<ChartRange> m_ranges;
    QIcon m_icon;
    bool m_showToggle;
    QPointer<QWidget> m_trailing;
    int m_index = 0;
    bool m_toggleBeside = true;

    QWidget* m_content;
    QVBoxLayout* m_column;
    CardHeader* m_header = nullptr;
    RangeToggle* m_toggle = nullptr;
    QWidget* m_toggleRow = nullptr;
    LineChartPlot* m_plot;
};

} // namespace pos
