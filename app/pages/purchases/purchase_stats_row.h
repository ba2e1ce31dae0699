#pragma once

#include "features/purchases/purchase_data.h"

#include <QWidget>
#include <array>

class QGridLayout;

namespace pos {

// The four figures over the purchases list, each with its count or its
// share of all orders: four tiles a line on a wide page, two, or one.
class PurchaseStatsRow : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseStatsRow(QWidget* parent = nullptr);

    void setStats(const PurchaseStats& stats);
    int perLine() const { return m_perLine; }

    static constexpr int tileHeight = 96;
    static constexpr int gap = 16;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    std::array<QWidget*, 4> m_tiles{};
    QGridLayout* m_grid;
    int m_perLine = 0;
};

} // namespace pos
