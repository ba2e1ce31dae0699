#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

namespace pos {

// A compact row of segments, one per range; the selected one is filled with
// the brand primary. Pressing any segment, the selected one too, reports its
// position. Can be scaled down (never up) to a narrower width.
class RangeToggle : public QWidget {
    Q_OBJECT
public:
    RangeToggle(const QStringList& labels, int selected, std::function<void(int)> onChanged, QWidget* parent = nullptr);

    int selected() const { return m_selected; }
    void setSelected(int index);
    // The widest the toggle may be drawn; it shrinks to fit, never grows.
    void setMaximumDrawWidth(int width);
    double scale() const;
    // Segment `index` in widget coordinates (after scaling).
    QRectF segmentRect(int index) const;
    // The unscaled size.
    QSize naturalSize() const;

    QSize sizeHint() const override;
    // May be squeezed across: the card then scales it down to its width.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QList<double> segmentWidths() const;

    QStringList m_labels;
    int m_selected;
    std::function<void(int)> m_onChanged;
    int m_maxWidth = -1;
    QColor m_primary;
};

} // namespace pos
