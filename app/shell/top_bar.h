#pragma once

#include "features/sync/sync_facts.h"
#include "shell/top_bar_clock.h"

#include <QDateTime>
#include <QFrame>
#include <QPointer>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace pos {

class Clock;
class ProviderContainer;

// The bar over every till screen: the branch, whether sales reach the
// backend, the update offer, the cashier's menu with Logout and, on a wide
// enough bar, the date and time. Compact drops the sync badge, the clock and
// the cashier's name.
class TopBar : public QFrame {
    Q_OBJECT
public:
    // onMenu, when given, adds the button that opens the sidebar drawer.
    TopBar(ProviderContainer& container, const Clock& clock, std::function<void()> onMenu, bool compact,
        QWidget* parent = nullptr);

    bool isCompact() const { return m_compact; }
    bool showsClock() const { return m_clock != nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeBranch();
    QWidget* makeSyncBadge();
    QWidget* makeUserMenu();
    void showSync();
    void placeClock();

    ProviderContainer& m_container;
    const Clock& m_clockSource;
    bool m_compact;

    SyncFactsState m_sync;
    QPushButton* m_syncBadge = nullptr;
    QWidget* m_clockSeparator = nullptr;
    QPointer<TopBarClock> m_clock;
};

} // namespace pos
