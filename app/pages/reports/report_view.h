#pragma once

#include "features/reports/report_data.h"

#include <QWidget>

class QBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace pos {

class BreakdownDonutCard;
class ChannelSalesCard;
class LineChartCard;

// One report laid out under the page's header: the KPI tiles, the trend,
// the two breakdowns and the channels. From 1150 by 900 all of it fits one
// screen; below, it is a scrolling column.
class ReportView : public QWidget {
    Q_OBJECT
public:
    // `header` is placed on top and kept.
    ReportView(QWidget* header, QWidget* parent = nullptr);

    void setReport(const ReportData& data);
    bool isOneScreen() const { return m_oneScreen; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QWidget* m_header;
    QWidget* m_kpis = nullptr;
    QWidget* m_chartsRow;
    QBoxLayout* m_charts;
    LineChartCard* m_trend = nullptr;
    QWidget* m_legend = nullptr;
    BreakdownDonutCard* m_categories = nullptr;
    BreakdownDonutCard* m_payments = nullptr;
    ChannelSalesCard* m_channels = nullptr;
    int m_channelHeight = 0;
    bool m_oneScreen = false;
    bool m_arranged = false;
};

} // namespace pos
