/*
 * Draws a rounded, bordered panel behind a single owned child. The constructor's layout keeps that
 * child clear of the border, and contentWidth() repeats the same sum.
 */
#include "widgets/cards/app_card.h"

#include <QPainter>
#include <QVBoxLayout>

namespace pos {

AppCard::AppCard(QWidget* child, QMargins insets, QColor color, QColor borderColor, QWidget* parent) :
    QWidget(parent), m_insets(insets), m_color(color), m_border(borderColor)
{
    auto* layout = new QVBoxLayout(this);
    // The border takes one pixel on each side.
    layout->setContentsMargins(insets + QMargins(1, 1, 1, 1));
    layout->setSpacing(0);
    setChild(child);
}

void AppCard::setChild(QWidget* child)
{
    if (m_child) {
        delete m_child;
    }
    m_child = child;
    if (child) {
        layout()->addWidget(child);
    }
}

// The 2 is the border on both sides: a 300 wide card with insets of 16 leaves 266.
int AppCard::contentWidth() const { return qMax(0, width() - m_insets.left() - m_insets.right() - 2); }

void AppCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_border, 1));
    p.setBrush(m_color);
    // A one-pixel pen is centred on its path, so half a pixel inwards keeps the whole border
    // inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

} // namespace pos
