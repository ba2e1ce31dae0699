#pragma once

#include "core/db/tables/users.h"
#include "hardware/scanner/scan_burst_detector.h"
#include "pages/login/pin_entry.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace pos {

class FormError;

class ActionRunner;
class AuthScaffold;
class ClockTimer;
class PinDots;
class ProviderContainer;
struct ScanKeyboard;

// The cashier login, or, given a cashier id, the screen-lock overlay that
// asks that cashier's PIN again.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(
        ProviderContainer& container, std::optional<QString> cashierId = std::nullopt, QWidget* parent = nullptr);
    ~LoginScreen() override;

    const PinEntry& entry() const { return m_entry; }

    // Below this height the pad goes compact (no badge, lower keys), so the
    // whole keypad fits a 1024 x 600 screen without scrolling.
    static constexpr int compactBelow = 760;
    static int keyHeight(bool compact) { return compact ? 44 : 50; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setEntry(PinEntry next);
    void setCashiers(const std::vector<AppUser>& users);
    void refreshMessage();
    void restyleChips();
    void submit();
    // A scanner's burst is no PIN: true when `key` ends one, whose digits
    // then go again and the pad says so.
    bool endsBurst(const QKeyEvent& key);
    void undoBurst();

    ProviderContainer& m_container;
    std::optional<QString> m_cashierId;
    PinEntry m_entry;
    std::vector<AppUser> m_users;
    std::optional<QString> m_branchName;
    AuthScaffold* m_scaffold;
    QWidget* m_chips = nullptr;
    std::vector<QPushButton*> m_chipButtons;
    PinDots* m_dots;
    QWidget* m_keypad;
    bool m_compact = false;
    FormError* m_error;
    QPushButton* m_submit;
    ActionRunner* m_runner;

    std::shared_ptr<ScanKeyboard> m_keyboard;
    ScanBurstDetector m_burst;
    std::unique_ptr<ClockTimer> m_burstIdle;
    // Digits the current burst entered.
    int m_burstDigits = 0;
};

} // namespace pos
