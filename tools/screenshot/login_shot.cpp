/*
 * Lays the login screen over the billing shot's demo till and types two PIN digits. The work is
 * done by renderBillingShot, which gets two hooks: prepare notes the container, and act uses it to
 * build the screen.
 */
#include "login_shot.h"

#include "billing_shot.h"
#include "features/auth/session_controller_provider.h"
#include "pages/login/login_screen.h"

#include <QAbstractButton>

namespace pos {

QStringList loginShotNames() { return {QStringLiteral("login"), QStringLiteral("screen-lock")}; }

int renderLoginShot(const QString& name, QSize size, const PosBranding& branding, const QString& output)
{
    const bool locked = name == QLatin1String("screen-lock");
    // Shared by both hooks, so it lives as long as either copy. act dereferences it, so prepare
    // has to run first.
    auto held = std::make_shared<ProviderContainer*>(nullptr);
    BillingShotHooks hooks;
    hooks.prepare = [held](ProviderContainer& container) { *held = &container; };
    hooks.act = [held, locked](QWidget& shell) {
        ProviderContainer& container = **held;
        std::optional<QString> cashier;
        if (locked) {
            const std::shared_ptr<const Session> session = container.read(sessionControllerProvider)->state().session;
            // Without a session no cashier is passed, as for plain "login".
            cashier = session ? std::optional<QString>(session->cashierId) : std::nullopt;
        }
        // Laid over the whole window, as the gate and the lock show it.
        auto* screen = new LoginScreen(container, cashier, &shell);
        screen->setGeometry(shell.rect());
        screen->show();
        screen->raise();
        for (const char* key : {"pinKey1", "pinKey2"}) {
            if (auto* b = screen->findChild<QAbstractButton*>(QString::fromLatin1(key))) {
                b->click();
            }
        }
    };
    return renderBillingShot(size, branding, output, AppRoute::billing, hooks);
}

} // namespace pos
