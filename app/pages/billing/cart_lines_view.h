#pragma once

#include <QTableView>

namespace pos {

class CartLinesModel;

// The bill table: fixed 84-high rows drawn by a delegate (a view builds
// only the rows on screen), the quantity stepper and the line menu button
// drawn in their cells and hit-tested here.
class CartLinesView final : public QTableView {
    Q_OBJECT
public:
    explicit CartLinesView(CartLinesModel* model, QWidget* parent = nullptr);

    static constexpr int rowHeight = 84;
    static constexpr int headerHeight = 46;
    // Narrow enough for the cart card beside the checkout on a 1280-wide
    // till, so the bill never scrolls sideways there. Narrower (a 1024-wide
    // till), "#", then Discount, then Price give way; the line, its
    // quantity and its total stay.
    static constexpr int minimumTableWidth = 560;
    static QList<bool> shownColumns(int width);

    // The stepper's buttons and the menu button inside a cell.
    static QRect minusRect(const QRect& cell);
    static QRect plusRect(const QRect& cell);
    static QRect menuRect(const QRect& cell);

    // Scrolls the row into view, rows just inserted included.
    void showRow(int row);

signals:
    void rowTapped(const QString& variantId);
    void minusTapped(const QString& variantId);
    void plusTapped(const QString& variantId);
    void menuTapped(const QString& variantId, const QPoint& globalPos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fitColumns();
};

} // namespace pos
