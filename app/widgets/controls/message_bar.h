#pragma once

#include "utils/clock.h"

#include <QLabel>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

class QToolButton;

namespace pos {

// A short sentence at the foot of a window that goes by itself: what a
// screen says about an action that needs no answer ("Bill ... is not on
// this till."). A newer message replaces the one shown.
//
// A message with an action ("Open Billing") waits for the cashier instead:
// it stays until the action is used or the bar is dismissed.
//
// A message belongs to the page shown when it came (the window's outermost
// visible widget of the role "page"): it goes with that page, so it never
// stands over the next one.
struct MessageAction {
    QString label;
    std::function<void()> run;
};

class MessageBar final : public QLabel {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds shownFor{2000};

    // Where a message for a widget shows: its window; none without a widget.
    static QWidget* hostOf(QWidget* context);
    // Shows the text over the host's foot for `duration`; null when there is
    // no host.
    static MessageBar* showIn(QWidget* host, const QString& text, const Clock& clock = SystemClock::instance(),
        std::chrono::milliseconds duration = shownFor);
    // Shows the text with the action's button and a dismiss button; no
    // timer. Pressing the action closes the bar first, then runs it.
    static MessageBar* showIn(QWidget* host, const QString& text, MessageAction action);

    bool hasAction() const { return m_action != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MessageBar(QWidget* host, const QString& text);
    static void replaceOld(QWidget* host);
    static QWidget* shownPage(QWidget* host);
    void followPage(QWidget* host);
    void addAction(MessageAction action);
    void dismiss();
    void place();

    std::unique_ptr<ClockTimer> m_timer;
    QToolButton* m_action = nullptr;
    QToolButton* m_dismiss = nullptr;
    QPointer<QWidget> m_page;
};

} // namespace pos
