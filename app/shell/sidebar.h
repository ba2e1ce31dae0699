#pragma once

#include "features/navigation/app_route.h"
#include "shell/nav_rules.h"

#include <QFrame>
#include <QPointer>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace pos {

class Binding;
class NavItem;
class ProviderContainer;

// The till's navigation: the brand at the top, the routes this cashier may
// use on this till under their section headings, and Settings pinned at the
// foot. Follows the cashier, the terminal row, the modules and, for a
// cashier who may print labels, the waiting label requests.
class Sidebar : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 232;

    Sidebar(ProviderContainer& container, AppRoute highlighted, std::function<void(AppRoute)> onPick, int width = kWidth,
        QWidget* parent = nullptr);

    void setHighlighted(AppRoute route);
    AppRoute highlighted() const { return m_highlighted; }

    // The routes listed now, in order (Settings, pinned, not among them).
    QList<AppRoute> listedRoutes() const;
    NavItem* item(AppRoute route) const;

private:
    void rebuild();
    void followLabelRequests(bool permitted);
    void showBadge();

    ProviderContainer& m_container;
    std::function<void(AppRoute)> m_onPick;
    AppRoute m_highlighted;
    std::shared_ptr<const void> m_sessionKey;
    const Session* m_session = nullptr;
    std::optional<bool> m_wholesale;
    TillModules m_modules;
    std::optional<QList<SidebarRow>> m_rows;
    qint64 m_labelRequests = 0;
    QPointer<Binding> m_labelBinding;

    QList<NavItem*> m_items;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    NavItem* m_settings;
};

} // namespace pos
