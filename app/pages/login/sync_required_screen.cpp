/*
 * Shows a notice that sales are paused, with one button that calls the given retry function. The
 * screen tracks no sync itself: its owner reports the start and end through setBusy, which swaps
 * the label and disables the button, so a second click can't start another retry meanwhile.
 */
#include "pages/login/sync_required_screen.h"

#include "theme/app_colors.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/busy_button.h"
#include "widgets/page/auth_scaffold.h"

#include <QVBoxLayout>

namespace pos {

SyncRequiredScreen::SyncRequiredScreen(bool busy, std::function<void()> retry, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("syncRequiredScreen"));
    m_retry = new BusyButton(QStringLiteral("Retry sync"), true);
    m_retry->setObjectName(QStringLiteral("syncRetry"));
    // retry is copied into the handler and may be empty.
    connect(m_retry, &QPushButton::clicked, this, [retry] {
        if (retry) {
            retry();
        }
    });
    auto* outer = bareColumn(this);
    outer->addWidget(new AuthScaffold(AppIcon::wifiOff, AppColors::amber(), QStringLiteral("Connect to the internet to continue"),
        QStringLiteral("This terminal has not synced for too long. Sales are paused until it syncs with the Torv Shop "
                       "backend."),
        m_retry));
    setBusy(busy);
}

void SyncRequiredScreen::setBusy(bool busy)
{
    // The label reads what is under way.
    m_retry->setLabel(busy ? QStringLiteral("Syncing…") : QStringLiteral("Retry sync"));
    m_retry->setEnabled(!busy);
}

} // namespace pos
