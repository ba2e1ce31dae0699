/*
 * Holds two widgets in one box layout and turns its direction as the width crosses sideBySideFrom,
 * so neither widget is made again.
 */
#include "widgets/settings/two_up.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace pos {

TwoUp::TwoUp(QWidget* left, QWidget* right, QWidget* parent) :
    QWidget(parent), m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    setObjectName(QStringLiteral("twoUp"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(left, 1, Qt::AlignTop);
    m_layout->addWidget(right, 1, Qt::AlignTop);
    arrange(true);
}

void TwoUp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a crossing rearranges: going from 519 to 520 does, going from 520 to 600 does not.
    if (sideBySide(event->size().width()) != m_wide) {
        arrange(!m_wide);
    }
}

void TwoUp::arrange(bool wide)
{
    m_wide = wide;
    m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setSpacing(wide ? 16 : 18);
    for (int i = 0; i < m_layout->count(); ++i) {
        // Side by side, fields of unequal height line up at the top; stacked, each fills its own
        // cell.
        m_layout->itemAt(i)->setAlignment(wide ? Qt::AlignTop : Qt::Alignment());
    }
    m_layout->invalidate();
}

} // namespace pos
