#pragma once

#include "widgets/controls/elided_label.h"

#include <QColor>

namespace pos {

// A short state in a coloured pill ("Online", "B2B"): the text in the
// colour over a 12 % tint of it, one line with an ellipsis.
class TintedPill : public ElidedLabel {
    Q_OBJECT
public:
    TintedPill(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }

protected:
    TintedPill(const QString& text, const QColor& color, int cornerRadius, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_radius;
};

} // namespace pos
