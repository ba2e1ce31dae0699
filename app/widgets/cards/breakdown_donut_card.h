#pragma once

#include "widgets/cards/app_card.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>

class QBoxLayout;
class QChart;
class QChartView;
class QPieSeries;
class QScrollArea;
class QVBoxLayout;

namespace pos {

class FitLabel;

struct DonutSlice {
    QString label;
    QColor color;
    double value = 0; // rupees
};

// A ring of how a total divides (sales by category, by payment mode), with a
// legend of each part's share and amount.
class BreakdownDonutCard : public AppCard {
    Q_OBJECT
public:
    BreakdownDonutCard(const QIcon& icon, const QString& title, const QList<DonutSlice>& slices, QWidget* parent = nullptr);

    void setSlices(const QList<DonutSlice>& slices);
    QList<DonutSlice> slices() const { return m_slices; }
    QPieSeries* ring() const { return m_series; }
    int diameter() const { return m_diameter; }
    bool isSideBySide() const { return m_sideBySide; }

    // A part's share in whole percent, halves away from zero; 0 of a zero total.
    static int sharePercentOf(double value, double total);
    // From an inner width of 400 the ring stands left of the legend.
    static bool sideBySide(int innerWidth) { return innerWidth >= 400; }
    // The ring's diameter beside the legend: 0.45 of the width, within the height.
    static int wideDiameter(int innerWidth, int innerHeight);
    // Above the legend: what the rows leave of the height, 120 at least, and
    // never wider than the card (a card under 120 wide keeps its width).
    static int stackedDiameter(int innerWidth, int innerHeight, int sliceCount);
    static double ringThickness(double diameter);
    // The legend's dot: the pale "Other" colour would vanish on white.
    static QColor dotColor(const QColor& slice);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildLegend();
    void fit();

    QList<DonutSlice> m_slices;
    QScrollArea* m_scroll;
    QWidget* m_body;
    QBoxLayout* m_arrange;
    QWidget* m_ringPart;
    QChart* m_chart;
    QChartView* m_view;
    QPieSeries* m_series;
    QWidget* m_middle;
    FitLabel* m_total;
    QWidget* m_legend;
    QVBoxLayout* m_legendRows;
    int m_diameter = 0;
    bool m_emptyRing = false;
    bool m_sideBySide = true;
};

} // namespace pos
