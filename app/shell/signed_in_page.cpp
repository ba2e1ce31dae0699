/*
 * Shows the cashier's name and role centred above a sign-out button. The session is read once, in
 * the constructor, and the labels do not follow later changes, so a new cashier needs a new page.
 * Signing out calls the session controller and leaves it to others to replace this page.
 */
#include "shell/signed_in_page.h"

#include "features/auth/session_controller_provider.h"
#include "theme/text_style.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

SignedInPage::SignedInPage(ProviderContainer& container, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("signedInPage"));
    setProperty("role", "page");
    setAttribute(Qt::WA_StyledBackground);
    const std::shared_ptr<SessionController> session = container.read(sessionControllerProvider);
    const auto& who = session->state().session;

    // Without a session both labels stay empty and the page still builds.
    auto* name = new QLabel(who ? QStringLiteral("Signed in as %1").arg(who->name) : QString());
    name->setObjectName(QStringLiteral("signedInName"));
    name->setAlignment(Qt::AlignCenter);
    AppTextStyles::cardTitle().withSize(20).applyTo(name);
    auto* role = new QLabel(who ? who->roleLabel() : QString());
    role->setAlignment(Qt::AlignCenter);
    AppTextStyles::muted().applyTo(role);
    auto* signOut = new QPushButton(QStringLiteral("Sign out"));
    signOut->setObjectName(QStringLiteral("signedInSignOut"));
    signOut->setProperty("role", "headerSecondary");
    signOut->setMinimumSize(160, 40);
    // The controller is read at the moment of the click, through a reference to the container,
    // which must therefore outlive the page.
    connect(signOut, &QPushButton::clicked, this, [&container] { container.read(sessionControllerProvider)->logout(); });

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(name);
    layout->addWidget(role);
    layout->addSpacing(16);
    layout->addWidget(signOut, 0, Qt::AlignHCenter);
    layout->addStretch();
}

} // namespace pos
