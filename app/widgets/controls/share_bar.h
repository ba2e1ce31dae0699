#pragma once

#include <QColor>
#include <QWidget>

namespace pos {

// A thin rounded bar filled from the left to a share (0 to 1) of its width,
// over a track: a category's or a channel's part of the whole.
class ShareBar : public QWidget {
    Q_OBJECT
public:
    ShareBar(double share, const QColor& fill, const QColor& track, QWidget* parent = nullptr);

    // The colours anew (the brand changed).
    void setColors(const QColor& fill, const QColor& track);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_share;
    QColor m_fill;
    QColor m_track;
};

} // namespace pos
