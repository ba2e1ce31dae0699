#include "widgets/form/form_error.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"

#include <QEvent>

namespace pos {

FormError::FormError(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("formError"));
    setWordWrap(true);
    // A server's sentence is shown as written, never as markup.
    setTextFormat(Qt::PlainText);
    AppTextStyles::body().withSize(13).withColor(AppColors::negative()).applyTo(this);
    setGap(10);
    refresh();
}

FormError::FormError(const QString& objectName, QWidget* parent) : FormError(parent) { setObjectName(objectName); }

void FormError::setMessage(const std::optional<QString>& message)
{
    // An empty sentence says nothing: no line.
    m_message = message && !message->isEmpty() ? message : std::nullopt;
    refresh();
}

void FormError::setGap(int gap) { setContentsMargins(0, gap, 0, 0); }

void FormError::setHoldsRoom(bool holds)
{
    m_holdsRoom = holds;
    refresh();
}

void FormError::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::ParentChange) {
        refresh();
    }
}

void FormError::refresh()
{
    setText(m_message.value_or(QString()));
    if (!m_holdsRoom && !m_message) {
        hide();
    } else if (parentWidget()) {
        // Never shown without a parent: that would open a window of its own.
        show();
    }
}

} // namespace pos
