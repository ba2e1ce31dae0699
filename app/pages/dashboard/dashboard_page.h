#pragma once

#include "core/providers/async_state.h"
#include "features/dashboard/dashboard_data.h"
#include "widgets/seams/steps_per_turn.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace pos {

class DonutChartCard;
class LineChartCard;
class ProviderContainer;
class SyncInsight;

// The page the till opens on: the day's figures, the sales trend, the
// payment split, the recent bills, the best sellers and the sync state.
// It only reads. Everything on one screen from 1150 wide, else one
// scrolling column.
class DashboardPage : public QWidget {
    Q_OBJECT
public:
    explicit DashboardPage(ProviderContainer& container, QWidget* parent = nullptr);

    bool isWideLayout() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showState(const AsyncState<DashboardData>& state);
    void fill(const DashboardData& data);
    void buildFirst(int stage);
    void revealNext();
    void place(bool reveal = true);
    void fillStatCards();
    QList<QWidget*> parts() const;
    static QWidget* holder(const QString& name);
    static void replaceIn(QWidget* holder, QWidget* content);

    ProviderContainer& m_container;
    std::optional<DashboardData> m_data;
    // The first figures, while their parts are built one turn at a time.
    std::optional<DashboardData> m_arriving;
    StepsPerTurn m_building{this}; // the first figures' parts, then showing them
    bool m_wide = false;
    int m_perRow = 0;

    QStackedWidget* m_stack;
    QWidget* m_loading;
    QLabel* m_error;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    QPointer<QWidget> m_arrangement; // the wide box or the scrolling column

    QWidget* m_stats;
    LineChartCard* m_trend = nullptr;
    DonutChartCard* m_donut = nullptr;
    QWidget* m_bills;
    QWidget* m_tops;
    SyncInsight* m_sync = nullptr;
};

} // namespace pos
