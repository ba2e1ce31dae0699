#include "widgets/page/wide_or_stacked.h"

#include <QBoxLayout>
#include <QDialog>
#include <QResizeEvent>

namespace pos {

bool WideOrStacked::sideBySide(QSize space, QSize wideFrom)
{
    return space.width() >= wideFrom.width() && space.height() >= wideFrom.height();
}

WideOrStacked::WideOrStacked(Params params, QWidget* parent) :
    QScrollArea(parent),
    m_params(params),
    m_body(new QWidget),
    m_column(new QVBoxLayout(m_body)),
    m_panes(new QBoxLayout(QBoxLayout::LeftToRight))
{
    setObjectName(QStringLiteral("wideOrStacked"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_body->setObjectName(QStringLiteral("wideOrStackedBody"));
    m_column->setContentsMargins(m_params.margin, m_params.margin, m_params.margin, m_params.margin);
    m_column->setSpacing(m_params.gap);
    if (m_params.top) {
        m_column->addWidget(m_params.top);
    }
    m_panes->setContentsMargins(0, 0, 0, 0);
    m_panes->setSpacing(m_params.gap);
    m_panes->addWidget(m_params.first);
    if (m_params.second) {
        m_panes->addWidget(m_params.second);
    }
    m_column->addLayout(m_panes);
    m_column->addStretch(0);
    setWidget(m_body);
    m_body->setAutoFillBackground(false); // the page's ground shows through
    arrange(true);
}

void WideOrStacked::setSecond(QWidget* second)
{
    if (second == m_params.second) {
        return;
    }
    if (m_params.second) {
        // A dialog opened from the old pane goes on over the window: a
        // refresh never takes it, or what was typed in it, away.
        for (QDialog* dialog : m_params.second->findChildren<QDialog*>()) {
            if (!qobject_cast<QDialog*>(dialog->parentWidget())) {
                const bool shown = dialog->isVisible();
                dialog->setParent(window(), dialog->windowFlags());
                dialog->setVisible(shown);
            }
        }
    }
    delete m_params.second;
    m_params.second = second;
    if (second) {
        m_panes->addWidget(second);
    }
    arrange(true);
}

void WideOrStacked::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    arrange();
}

void WideOrStacked::fit(QWidget* pane, bool wide, int stackedHeight, int flex)
{
    if (!pane) {
        return;
    }
    if (wide) {
        pane->setMinimumHeight(0);
        pane->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        pane->setFixedHeight(stackedHeight);
    }
    m_panes->setStretchFactor(pane, wide ? flex : 0);
}

void WideOrStacked::arrange(bool force)
{
    const bool wide = sideBySide(size(), m_params.wideFrom);
    if (!force && wide == m_wide) {
        return;
    }
    m_wide = wide;
    m_panes->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    fit(m_params.first, wide, m_params.firstStackedHeight, m_params.firstFlex);
    fit(m_params.second, wide, m_params.secondStackedHeight, m_params.secondFlex);
    // Wide: the panes take the height left under the top. Stacked: the
    // boxes keep their heights and any room is left below them.
    const int panes = m_column->indexOf(m_panes);
    m_column->setStretch(panes, wide ? 1 : 0);
    m_column->setStretch(panes + 1, wide ? 0 : 1);
    setVerticalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (m_params.onArrange) {
        m_params.onArrange(wide);
    }
}

} // namespace pos
