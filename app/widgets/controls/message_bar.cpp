/*
 * Lays a short message over the foot of a host widget as its child. Both showIn overloads clear
 * earlier bars, build a new one and tie it to the visible page; then one starts a timer and the
 * other adds buttons. The timer, the buttons, a hidden or destroyed page and a newer message all
 * end in dismiss(). An event filter on the host puts the bar back in place after a resize.
 */
#include "widgets/controls/message_bar.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/text_style.h"

#include <QEvent>
#include <QToolButton>

namespace pos {

QWidget* MessageBar::hostOf(QWidget* context) { return context ? context->window() : nullptr; }

MessageBar* MessageBar::showIn(QWidget* host, const QString& text, const Clock& clock, std::chrono::milliseconds duration)
{
    if (!host) {
        return nullptr;
    }
    replaceOld(host);
    auto* bar = new MessageBar(host, text);
    bar->followPage(host);
    // The bar keeps the timer in m_timer; a local pointer would destroy it on return, before it
    // could fire.
    bar->m_timer = clock.timer(duration, TimerMode::SingleShot, bar, [bar] { bar->dismiss(); });
    bar->m_timer->start();
    bar->show();
    // The bar overlaps the host's other children instead of sitting in a layout, so it has to be
    // on top of them.
    bar->raise();
    return bar;
}

MessageBar* MessageBar::showIn(QWidget* host, const QString& text, MessageAction action)
{
    if (!host) {
        return nullptr;
    }
    replaceOld(host);
    auto* bar = new MessageBar(host, text);
    bar->followPage(host);
    bar->addAction(std::move(action));
    bar->show();
    bar->raise();
    return bar;
}

void MessageBar::replaceOld(QWidget* host)
{
    // Direct children only, so a bar whose host lies deeper inside this one stays. A bar already
    // waiting for deletion may be found again; dismissing it twice does no harm.
    for (MessageBar* old : host->findChildren<MessageBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->dismiss();
    }
}

QWidget* MessageBar::shownPage(QWidget* host)
{
    // Depth first: the first page met on the way down is the outermost.
    for (QWidget* w : host->findChildren<QWidget*>()) {
        // isVisible() is false as well while the host itself is hidden, so a message shown then is
        // tied to no page.
        if (w->property("role").toString() == QLatin1String("page") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

void MessageBar::followPage(QWidget* host)
{
    m_page = shownPage(host);
    if (m_page) {
        m_page->installEventFilter(this);
        connect(m_page, &QObject::destroyed, this, [this] { dismiss(); });
    }
}

void MessageBar::dismiss()
{
    // Hidden at once but deleted later, because this runs inside the bar's own timer callback,
    // button clicks and event filter, which must return before the object goes.
    hide();
    deleteLater();
}

void MessageBar::addAction(MessageAction action)
{
    // place() uses m_dismiss whenever m_action is set, so it must not run until both buttons
    // exist.
    m_action = new QToolButton(this);
    m_action->setObjectName(QStringLiteral("messageBarAction"));
    m_action->setText(action.label);
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setAutoRaise(true);
    m_action->setFont(AppTextStyles::bodyStrong().withSize(14).font(font()));
    QPalette p = m_action->palette();
    p.setColor(QPalette::ButtonText, AppColors::card());
    m_action->setPalette(p);
    m_action->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; border: none; padding: 4px 8px; }").arg(AppColors::css(AppColors::card())));
    m_dismiss = new QToolButton(this);
    m_dismiss->setObjectName(QStringLiteral("messageBarDismiss"));
    m_dismiss->setToolTip(QStringLiteral("Dismiss"));
    m_dismiss->setAutoRaise(true);
    m_dismiss->setCursor(Qt::PointingHandCursor);
    m_dismiss->setIcon(tintedIcon(appIcon(AppIcon::close), AppColors::card(), 18));
    m_dismiss->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 4px; }"));
    // Closed before it runs: the action may open a page that shows a bar
    // of its own.
    connect(m_action, &QToolButton::clicked, this, [this, run = std::move(action.run)] {
        dismiss();
        // The bar and this closure still exist here, since dismiss() only schedules the deletion.
        if (run) {
            run();
        }
    });
    connect(m_dismiss, &QToolButton::clicked, this, [this] { dismiss(); });
    place();
}

MessageBar::MessageBar(QWidget* host, const QString& text) : QLabel(text, host)
{
    setObjectName(QStringLiteral("messageBar"));
    // Keeps text containing characters such as < from being read as markup.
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
    // Comes last because the size depends on the font, margin and word wrap set above.
    place();
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        place();
    }
    if (event->type() == QEvent::Hide && watched == m_page) {
        dismiss();
    }
    // The base result is passed on, so the host and the page still handle their own events.
    return QLabel::eventFilter(watched, event);
}

void MessageBar::place()
{
    const QWidget* host = parentWidget();
    const int width = qMin(560, host->width() - 32);
    // A host 400 wide gives 368, one of 1000 gives 560, and one of 100 gives 68, which is raised
    // to 120.
    setFixedWidth(qMax(width, 120));
    int buttons = 0;
    if (m_action) {
        m_action->adjustSize();
        m_dismiss->adjustSize();
        buttons = m_action->width() + m_dismiss->width() + 12;
    }
    // The room for the buttons is set aside before adjustSize(), so the text wraps clear of them
    // and the height counts the extra lines.
    setContentsMargins(0, 0, buttons, 0);
    adjustSize();
    if (m_action) {
        // The spare 12 splits into three gaps of 4. With buttons 80 and 26 wide in a bar of 368,
        // the action starts at 254 and the dismiss button at 338, ending 4 short of the edge.
        const int x = this->width() - buttons + 4;
        m_action->move(x, (height() - m_action->height()) / 2);
        m_dismiss->move(x + m_action->width() + 4, (height() - m_dismiss->height()) / 2);
    }
    move((host->width() - this->width()) / 2, host->height() - height() - 16);
}

} // namespace pos
