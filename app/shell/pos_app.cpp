/*
 * Makes itself the main window's central widget, puts the gate inside and keeps the window title
 * and application theme in step with the branding. The constructor subscribes to the branding and
 * then calls follow() once, so the first values take the same path as later changes.
 */
#include "shell/pos_app.h"

#include "features/branding/branding_providers.h"
#include "theme/app_theme.h"
#include "widgets/controls/bare_layout.h"

#include <QApplication>
#include <QMainWindow>
#include <QVBoxLayout>

namespace pos {

PosApp::PosApp(ProviderContainer& container, QMainWindow& window, const Clock& clock, AppGate::ShellFactory makeShell) :
    QWidget(&window), m_container(container), m_window(window)
{
    setObjectName(QStringLiteral("posApp"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_window.setCentralWidget(this);
    auto* layout = bareColumn(this);
    m_gate = new AppGate(container, clock, std::move(makeShell));
    layout->addWidget(m_gate);

    // The lambda holds a copy of this shared pointer, so the watch lives as long as the connection
    // does. Without it the watch would end with the constructor.
    auto watch = std::make_shared<ProviderWatch<BrandingNotifier>>(container.watch(brandingProvider));
    connect(watch->get(), &Notifier::changed, this, [this, watch] { follow(); });
    follow();
}

void PosApp::follow()
{
    const PosBranding branding = m_container.read(brandingProvider)->state();
    // Only the name and the colours matter here; other branding changes
    // leave the window alone.
    if (m_title != branding.appName) {
        m_title = branding.appName;
        m_window.setWindowTitle(branding.appName);
    }
    const BrandColors colors = BrandColors::from(branding);
    // Both remembered values start empty, and an empty optional differs from any value, so the
    // first call sets title and theme even for an empty app name.
    if (m_colors != colors) {
        m_colors = colors;
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            AppTheme::build(colors).apply(*app);
        }
    }
}

} // namespace pos
