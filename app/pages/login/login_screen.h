#pragma once

#include "core/db/tables/users.h"
#include "pages/login/pin_entry.h"

#include <QWidget>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace pos {

class ActionRunner;
class AuthScaffold;
class PinDots;
class ProviderContainer;

// The cashier login, or, given a cashier id, the screen-lock overlay that
// asks that cashier's PIN again.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(
        ProviderContainer& container, std::optional<QString> cashierId = std::nullopt, QWidget* parent = nullptr);

    const PinEntry& entry() const { return m_entry; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setEntry(PinEntry next);
    void setCashiers(const std::vector<AppUser>& users);
    void refreshMessage();
    void restyleChips();
    void submit();

    ProviderContainer& m_container;
    std::optional<QString> m_cashierId;
    PinEntry m_entry;
    std::vector<AppUser> m_users;
    std::optional<QString> m_branchName;
    AuthScaffold* m_scaffold;
    QWidget* m_chips = nullptr;
    std::vector<QPushButton*> m_chipButtons;
    PinDots* m_dots;
    QLabel* m_error;
    QPushButton* m_submit;
    ActionRunner* m_runner;
};

} // namespace pos
