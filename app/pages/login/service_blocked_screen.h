#pragma once

#include "widgets/page/auth_icons.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace pos {

class BusyButton;

// Sales paused: the branch or business switched off, or an update needed.
class ServiceBlockedScreen : public QWidget {
    Q_OBJECT
public:
    struct SecondAction {
        QString label;
        std::function<void()> run;
    };

    ServiceBlockedScreen(const QString& title, const QString& message, AuthIcon icon, bool busy, std::function<void()> checkAgain,
        std::optional<SecondAction> second = std::nullopt, QWidget* parent = nullptr);

    void setBusy(bool busy);

private:
    BusyButton* m_check;
};

} // namespace pos
