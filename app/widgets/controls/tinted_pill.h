#pragma once

#include "widgets/controls/elided_label.h"

#include <QColor>

class QPainter;

namespace pos {

// A short state in a coloured pill ("Online", "B2B"): the text in the
// colour over a 12 % tint of it, one line with an ellipsis.
class TintedPill : public ElidedLabel {
    Q_OBJECT
public:
    TintedPill(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }

    // The same pill painted at the left of `within`, centred across it, for
    // lists that paint their cells; the text is cut with an ellipsis.
    static void paintPill(QPainter& painter, const QRect& within, const QString& text, const QColor& color, const QFont& base);

protected:
    TintedPill(const QString& text, const QColor& color, int cornerRadius, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_radius;
};

} // namespace pos
