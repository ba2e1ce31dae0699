#pragma once

#include <QList>
#include <QWidget>

namespace pos {

class FitLabel;

// Four stock totals of the whole catalog: available, reserved, in transit
// and the items not in stock. Tiles flow 4, 2 or 1 to a line.
class InventoryStatsRow : public QWidget {
    Q_OBJECT
public:
    InventoryStatsRow(qint64 available, qint64 reserved, qint64 inTransit, qint64 lowStock, QWidget* parent = nullptr);

    void setTotals(qint64 available, qint64 reserved, qint64 inTransit, qint64 lowStock);
    // Tiles on the first line now.
    int tilesOnFirstLine() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<QWidget*> m_tiles;
    QList<FitLabel*> m_values;
};

} // namespace pos
