#include "widgets/controls/message_bar.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"

#include <QEvent>

namespace pos {

QWidget* MessageBar::hostOf(QWidget* context) { return context ? context->window() : nullptr; }

MessageBar* MessageBar::showIn(QWidget* host, const QString& text, const Clock& clock, std::chrono::milliseconds duration)
{
    if (!host) {
        return nullptr;
    }
    for (MessageBar* old : host->findChildren<MessageBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    auto* bar = new MessageBar(host, text, clock, duration);
    bar->show();
    bar->raise();
    return bar;
}

MessageBar::MessageBar(QWidget* host, const QString& text, const Clock& clock, std::chrono::milliseconds duration) :
    QLabel(text, host)
{
    setObjectName(QStringLiteral("messageBar"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    setMargin(14);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, AppColors::text());
    setPalette(p);
    AppTextStyles::body().withSize(14).withColor(AppColors::card()).applyTo(this);
    host->installEventFilter(this);
    place();
    m_timer = clock.timer(duration, TimerMode::SingleShot, this, [this] {
        hide();
        deleteLater();
    });
    m_timer->start();
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        place();
    }
    return QLabel::eventFilter(watched, event);
}

void MessageBar::place()
{
    const QWidget* host = parentWidget();
    const int width = qMin(560, host->width() - 32);
    setFixedWidth(qMax(width, 120));
    adjustSize();
    move((host->width() - this->width()) / 2, host->height() - height() - 16);
}

} // namespace pos
