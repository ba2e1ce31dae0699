#pragma once

#include "shell/app_gate.h"
#include "theme/brand_colors.h"

#include <QWidget>
#include <optional>

class QMainWindow;

namespace pos {

// The root screen: the window's title from the branding's app name, the
// theme from its colours, and the gate inside.
class PosApp : public QWidget {
    Q_OBJECT
public:
    PosApp(ProviderContainer& container, QMainWindow& window, const Clock& clock, AppGate::ShellFactory makeShell = {});

    AppGate* gate() const { return m_gate; }

private:
    void follow();

    ProviderContainer& m_container;
    QMainWindow& m_window;
    AppGate* m_gate;
    std::optional<QString> m_title;
    std::optional<BrandColors> m_colors;
};

} // namespace pos
