/*
 * Builds a full-page notice with a Check again button and, if given, a second action above it. The
 * callbacks are copied into the click handlers. Only the Check again button follows the busy
 * state, which the owner switches through setBusy.
 */
#include "pages/login/service_blocked_screen.h"

#include "theme/app_colors.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/page/auth_scaffold.h"

#include <QVBoxLayout>

namespace pos {

namespace {

// The label reads what is under way instead of a spinner.
void showBusy(BusyButton* button, bool busy, const QString& idle, const QString& running)
{
    button->setLabel(busy ? running : idle);
    button->setEnabled(!busy);
}

QWidget* wrap(QWidget* self, AuthScaffold* scaffold)
{
    auto* outer = bareColumn(self);
    outer->addWidget(scaffold);
    return self;
}

} // namespace

ServiceBlockedScreen::ServiceBlockedScreen(const QString& title, const QString& message, AppIcon icon, bool busy,
    std::function<void()> checkAgain, std::optional<SecondAction> second, QWidget* parent) :
    QWidget(parent)
{
    setObjectName(QStringLiteral("serviceBlockedScreen"));
    auto* body = new QWidget;
    auto* layout = bareColumn(body, 10);
    if (second) {
        auto* extra = new BusyButton(second->label, true);
        extra->setObjectName(QStringLiteral("blockedSecondAction"));
        // The handler keeps its own copy of run, since second ends with the constructor; an empty
        // function makes the click do nothing.
        connect(extra, &QPushButton::clicked, this, [run = second->run] {
            if (run) {
                run();
            }
        });
        layout->addWidget(extra);
    }
    // The flag passed here is true only without a second action, which otherwise gets it.
    m_check = new BusyButton(QStringLiteral("Check again"), !second);
    m_check->setObjectName(QStringLiteral("blockedCheckAgain"));
    connect(m_check, &QPushButton::clicked, this, [checkAgain] {
        if (checkAgain) {
            checkAgain();
        }
    });
    layout->addWidget(m_check);
    wrap(this, new AuthScaffold(icon, AppColors::amber(), title, message, body));
    // Comes last, since it writes to m_check; it also gives the label and enabled state their
    // starting values.
    setBusy(busy);
}

void ServiceBlockedScreen::setBusy(bool busy)
{
    showBusy(m_check, busy, QStringLiteral("Check again"), QStringLiteral("Checking…"));
}

} // namespace pos
