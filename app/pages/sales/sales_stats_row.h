#pragma once

#include "models/sales_stats.h"

#include <QList>
#include <QWidget>

namespace pos {

class StatCard;

// The four total tiles of the sales history, 4, 2 or 1 to a row by width.
class SalesStatsRow : public QWidget {
    Q_OBJECT
public:
    explicit SalesStatsRow(QWidget* parent = nullptr);

    void setStats(const SalesStats& stats);

    static constexpr int tileHeight = 96;
    static constexpr int gap = 16;
    // The tiles' height at this width.
    static int heightFor(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    SalesStats m_stats;
    QList<QWidget*> m_tiles;
};

} // namespace pos
