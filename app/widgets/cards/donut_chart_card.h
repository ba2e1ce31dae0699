#pragma once

#include "models/payment_share.h"
#include "widgets/cards/app_card.h"

class QChart;
class QChartView;
class QLabel;
class QPieSeries;
class QVBoxLayout;

namespace pos {

// How the day's takings divide among the payment methods: a ring with the
// total in its middle and a legend of amounts and percentages.
class DonutChartCard : public AppCard {
    Q_OBJECT
public:
    DonutChartCard(const QString& title, const QString& subtitle, const QList<PaymentShare>& shares, QWidget* parent = nullptr);

    // New takings; the ring moves to them.
    void setShares(const QList<PaymentShare>& shares);
    QList<PaymentShare> shares() const { return m_shares; }

    // The ring's sections (an empty ring holds one neutral track section).
    QPieSeries* ring() const { return m_series; }
    // Whether the ring shows the neutral track because nothing was taken.
    bool isEmptyRing() const { return m_emptyRing; }

    static constexpr double ringThickness = 36;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitHole();
    void rebuildLegend();

    QList<PaymentShare> m_shares;
    QChart* m_chart;
    QChartView* m_view;
    QPieSeries* m_series;
    QLabel* m_total;
    QWidget* m_legend;
    QVBoxLayout* m_legendLines;
    bool m_emptyRing = false;
};

} // namespace pos
