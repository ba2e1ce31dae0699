#pragma once

#include "features/navigation/settings_section.h"
#include "pages/settings/sync_log_card.h"

#include <QSize>
#include <QWidget>
#include <chrono>
#include <memory>

class QBoxLayout;
class QScrollArea;

namespace pos {

class ConnectedBanner;
class ConnectionDetailsCard;
class ProviderContainer;
class SettingsMenuCard;
class SettingsRequestNotifier;
class SystemSettingsCard;

// The settings route: the menu of sections, the chosen section's body and
// the connection cards, side by side when there is room, else stacked and
// scrolling. Opens at a section another screen asked for.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    // What the page's sections need from outside the settings: the bill
    // reprint of the sync log and the idle lock's time.
    struct Params {
        BillReprint reprint;
        std::chrono::seconds idleLimit;
    };

    SettingsPage(ProviderContainer& container, Params params, QWidget* parent = nullptr);

    static bool isWide(QSize space);
    // The body's height in the stacked layout.
    static int stackedHeight(SettingsSection section);

    SettingsSection section() const { return m_section; }
    bool isWideLayout() const { return m_wide; }
    QWidget* body() const { return m_body; }
    void showSection(SettingsSection section);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool wide);
    QWidget* makeBody(SettingsSection section);

    ProviderContainer& m_container;
    Params m_params;
    std::shared_ptr<SettingsRequestNotifier> m_requests;
    SettingsSection m_section = SettingsSection::businessProfile;
    bool m_wide = false;
    bool m_arranged = false;
    QScrollArea* m_scroll;
    QWidget* m_content;
    SettingsMenuCard* m_menu;
    SettingsMenuCard* m_chips;
    QWidget* m_bodyHolder;
    QWidget* m_body = nullptr;
    QWidget* m_side;
    ConnectedBanner* m_banner;
    ConnectionDetailsCard* m_details;
    SystemSettingsCard* m_system;
};

} // namespace pos
