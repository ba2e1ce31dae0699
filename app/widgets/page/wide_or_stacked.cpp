#include "widgets/page/wide_or_stacked.h"

#include "widgets/controls/bare_layout.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace pos {

namespace {

// Tells when the top's parts change their height (tiles that wrap once the
// page has its width), which changes the room the panes get.
class TopHeightWatch : public QObject {
    Q_OBJECT
public:
    TopHeightWatch(QWidget* top, std::function<void()> changed) : QObject(top), m_changed(std::move(changed))
    {
        top->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && watched == parent()) {
            m_changed();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

} // namespace

bool WideOrStacked::sideBySide(QSize space, QSize wideFrom)
{
    return space.width() >= wideFrom.width() && space.height() >= wideFrom.height();
}

bool WideOrStacked::sideBySide(QSize space, QSize wideFrom, int paneRoom, int leastPaneHeight)
{
    if (sideBySide(space, wideFrom)) {
        return true;
    }
    return leastPaneHeight > 0 && space.width() >= wideFrom.width() && paneRoom >= leastPaneHeight;
}

int WideOrStacked::revealScroll(int top, int height, int viewportHeight, int current, int maximum, int margin)
{
    if (top >= current && top + height <= current + viewportHeight) {
        return current;
    }
    return std::clamp(top - margin, 0, std::max(0, maximum));
}

WideOrStacked* WideOrStacked::fillPage(QWidget* page, Params params, const QString& name, QWidget* statusBar)
{
    auto* body = new WideOrStacked(std::move(params), page);
    body->setObjectName(name);
    auto* column = bareColumn(page, 0);
    column->addWidget(body, 1);
    if (statusBar) {
        column->addWidget(statusBar);
    }
    return body;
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
    followChoices();
    if (m_params.top) {
        new TopHeightWatch(m_params.top, [this] { arrange(); });
    }
    arrange(true);
}

void WideOrStacked::followChoices()
{
    if (!m_params.first) {
        return;
    }
    QList<QAbstractItemView*> views = m_params.first->findChildren<QAbstractItemView*>();
    if (auto* self = qobject_cast<QAbstractItemView*>(m_params.first)) {
        views.append(self);
    }
    for (QAbstractItemView* view : views) {
        connect(view, &QAbstractItemView::clicked, this, &WideOrStacked::chosen, Qt::UniqueConnection);
        connect(view, &QAbstractItemView::activated, this, &WideOrStacked::chosen, Qt::UniqueConnection);
    }
}

void WideOrStacked::chosen(const QModelIndex& index)
{
    if (index.isValid()) {
        revealSecond();
    }
}

void WideOrStacked::revealSecond()
{
    if (m_wide) {
        m_revealPending = false;
        return;
    }
    if (!m_params.second) {
        m_revealPending = true; // the detail is still on its way
        return;
    }
    m_revealPending = false;
    // A pane set a moment ago has no place yet: fit the body to its parts now.
    m_column->activate();
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
    m_column->activate();
    QScrollBar* bar = verticalScrollBar();
    const int top = m_params.second->mapTo(m_body, QPoint(0, 0)).y();
    bar->setValue(revealScroll(
        top, m_params.second->height(), viewport()->height(), bar->value(), bar->maximum(), m_params.margin));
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
        // Shown now rather than on the next turn of the event loop, so that
        // the layout gives it its place at once and a reveal finds it.
        if (second->isHidden() && !second->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            second->show();
        }
    }
    followChoices();
    arrange(true);
    if (second && m_revealPending) {
        revealSecond();
    }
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
    fitHeight(pane, wide, stackedHeight);
    m_panes->setStretchFactor(pane, wide ? flex : 0);
}

void WideOrStacked::fitHeight(QWidget* pane, bool wide, int stackedHeight)
{
    if (wide) {
        freeHeight(pane);
    } else {
        pane->setFixedHeight(stackedHeight);
    }
}

void WideOrStacked::freeHeight(QWidget* pane)
{
    pane->setMinimumHeight(0);
    pane->setMaximumHeight(QWIDGETSIZE_MAX);
}

int WideOrStacked::paneRoom() const
{
    int room = height() - 2 * m_params.margin;
    if (m_params.top && !m_params.top->isHidden()) {
        const int width = std::max(0, this->width() - 2 * m_params.margin);
        // Through its layout item, which also heeds a fixed height.
        const QLayoutItem* item = m_column->itemAt(m_column->indexOf(m_params.top));
        const int top = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        room -= top + m_params.gap;
    }
    return room;
}

void WideOrStacked::arrange(bool force)
{
    const bool wide = sideBySide(size(), m_params.wideFrom, paneRoom(), m_params.leastPaneHeight);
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

#include "wide_or_stacked.moc"
