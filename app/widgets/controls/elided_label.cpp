/*
 * Fits one line of text to the label's width by cutting its end. m_full holds the whole text and
 * QLabel's own text the shown one, which refit derives again after a change of text, size, font or
 * style.
 */
#include "widgets/controls/elided_label.h"

#include <QEvent>
#include <QFontMetrics>

namespace pos {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    refit();
    // Needed even when the shown text stays the same, because sizeHint is measured from the full
    // text.
    updateGeometry();
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(QStringLiteral("…")) + contentsMargins().left() + contentsMargins().right(),
        fm.height() + contentsMargins().top() + contentsMargins().bottom()};
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_full) + 2 + contentsMargins().left() + contentsMargins().right(),
        fm.height() + contentsMargins().top() + contentsMargins().bottom()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        refit();
        updateGeometry();
    }
}

void ElidedLabel::refit()
{
    const int room = contentsRect().width();
    // Before a layout has given any width there is nothing to fit to, so the full text is set.
    const QString shown = room > 0 ? QFontMetrics(font()).elidedText(m_full, Qt::ElideRight, room) : m_full;
    if (QLabel::text() != shown) {
        QLabel::setText(shown);
    }
}

} // namespace pos
