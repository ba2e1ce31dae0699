/*
 * Shows the handover of a disabled terminal as a message, a busy bar, a problem line and one
 * button. The constructor and setState both pass the state through textFor, which touches no
 * widgets, and setState copies the result into them. The button changes its meaning with the
 * state: setState stores the action, and the click handler picks the matching callback from the
 * three given at construction.
 */
#include "pages/login/device_disabled_screen.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/form/form_error.h"
#include "widgets/controls/busy_button.h"
#include "widgets/page/auth_scaffold.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pos {

// A finished handover is settled first and returns early, so its problem, progress and enabled
// fields keep their defaults: no problem, no bar, and a button that can be pressed.
DeviceDisabledScreen::Text DeviceDisabledScreen::textFor(const HandoverState& s)
{
    Text t;
    if (s.done) {
        t.message = s.lost == 0
            ? QStringLiteral("Contact your admin to activate this terminal again.")
            : QStringLiteral("%1 unsent bill(s) could not be handed over in time. Contact your admin to activate this "
                             "terminal again.")
                  .arg(s.lost);
        // Each later prepend lands in front of the earlier one. With 2 bills, 1 office entry and 3
        // returns lost, the message names the 3 returns first, then the entry, then the 2 bills,
        // and ends with the advice to contact the admin.
        if (s.lostOfficeWrites > 0) {
            t.message.prepend(s.lostOfficeWrites == 1
                    ? QStringLiteral("1 back-office entry never answered by the office was dropped. ")
                    : QStringLiteral("%1 back-office entries never answered by the office were dropped. ").arg(s.lostOfficeWrites));
        }
        if (s.lostReturns > 0) {
            t.message.prepend(
                QStringLiteral("%1 return(s) or exchange(s) never answered by the office were dropped. ").arg(s.lostReturns));
        }
        t.action = Action::pairAgain;
        t.label = QStringLiteral("Pair again");
        return t;
    }
    t.message = s.waiting == 0 ? QStringLiteral("Your admin disabled this terminal. Finishing up…")
                               : QStringLiteral("Your admin disabled this terminal. Sending %1 unsent bill(s) to the "
                                                "office so none is lost.")
                                     .arg(s.waiting);
    t.problem = s.problem;
    t.progress = s.sending;
    // Discarding takes the place of trying again, as there is one button. While sending, this
    // label stays as it is and the button is only disabled, whereas the other branch changes its
    // label to "Sending…".
    if (s.canDiscard) {
        t.action = Action::discard;
        t.label = QStringLiteral("Discard unsent bills");
        // Never while bills are being sent or dropped.
        t.enabled = !s.sending;
    } else {
        t.action = Action::tryAgain;
        t.label = s.sending ? QStringLiteral("Sending…") : QStringLiteral("Try again");
        t.enabled = !s.sending;
    }
    return t;
}

DeviceDisabledScreen::DeviceDisabledScreen(const HandoverState& state, std::function<void()> pairAgain,
    std::function<void()> tryAgain, std::function<void()> discard, QWidget* parent) :
    QWidget(parent), m_pairAgain(std::move(pairAgain)), m_tryAgain(std::move(tryAgain)), m_discard(std::move(discard))
{
    setObjectName(QStringLiteral("deviceDisabledScreen"));
    auto* body = new QWidget;
    auto* layout = bareColumn(body, 12);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("disabledProgress"));
    // An equal minimum and maximum make Qt draw a moving busy bar, with no share of the work
    // shown.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    layout->addWidget(m_progress);
    m_problem = new FormError(QStringLiteral("disabledProblem"), this);
    m_problem->setGap(0);
    m_problem->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_problem);
    m_button = new BusyButton(QString(), false);
    m_button->setObjectName(QStringLiteral("disabledAction"));
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] {
        // The action is read at the click, not at connect time, so this one connection stays right
        // after each setState.
        const std::function<void()>& act = m_action == Action::pairAgain ? m_pairAgain
            : m_action == Action::discard                                ? m_discard
                                                                         : m_tryAgain;
        // Calling an empty std::function throws, so a callback that was not given makes the click
        // do nothing.
        if (act) {
            act();
        }
    });

    m_scaffold = new AuthScaffold(AppIcon::block, AppColors::negative(), QStringLiteral("Terminal disabled"), QString(), body);
    auto* outer = bareColumn(this);
    outer->addWidget(m_scaffold);
    // Comes last because setState writes to the scaffold, bar, problem line and button made above.
    setState(state);
}

void DeviceDisabledScreen::setState(const HandoverState& state)
{
    const Text t = textFor(state);
    m_scaffold->setMessage(t.message);
    m_progress->setVisible(t.progress);
    m_problem->setMessage(t.problem);
    // Label and action are set in the same call, so a click does what the button says.
    m_action = t.action;
    m_button->setLabel(t.label);
    m_button->setEnabled(t.enabled);
}

} // namespace pos
