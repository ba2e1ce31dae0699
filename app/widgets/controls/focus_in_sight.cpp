#include "widgets/controls/focus_in_sight.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace pos {

namespace {

constexpr int kSightMargin = 12;

// Scrolls the area until the whole field shows, with a margin where there
// is room. Not ensureWidgetVisible: for a text field it shows only the
// text cursor, leaving the field's edge cut.
void showWhole(QScrollArea* area, QWidget* field)
{
    QWidget* content = area->widget();
    if (!content || !content->isAncestorOf(field)) {
        return;
    }
    const QRect at(field->mapTo(content, QPoint(0, 0)), field->size());
    const int top = -content->y();
    const int height = area->viewport()->height();
    if (at.top() >= top && at.bottom() < top + height) {
        return;
    }
    QScrollBar* bar = area->verticalScrollBar();
    const int margin = qMax(0, qMin(kSightMargin, (height - at.height()) / 2));
    bar->setValue(at.top() < top || at.height() + 2 * margin > height ? at.top() - margin : at.bottom() + 1 + margin - height);
}

// The area's focused field, when it holds it.
QWidget* focusedIn(QScrollArea* area)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && area->widget() && area->widget()->isAncestorOf(focus) ? focus : nullptr;
}

class FocusInSight final : public QObject {
    Q_OBJECT

public:
    explicit FocusInSight(QScrollArea* area) : QObject(area), m_area(area), m_viewport(area->viewport())
    {
        m_viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compared by the type first: the area's parts go before it does.
        if (event->type() == QEvent::Resize && watched == m_viewport) {
            // Once the area has taken in its new size (its range follows
            // this event).
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (QWidget* focus = focusedIn(m_area)) {
                        showWhole(m_area, focus);
                    }
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollArea* m_area;
    QWidget* m_viewport;
};

} // namespace

void revealAndFocus(QWidget* field)
{
    if (!field) {
        return;
    }
    for (QWidget* up = field->parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            showWhole(area, field);
        }
    }
    field->setFocus(Qt::OtherFocusReason);
}

void keepFocusInSight(QScrollArea* area) { new FocusInSight(area); }

} // namespace pos

#include "focus_in_sight.moc"
