#pragma once

#include "models/settings/app_settings.h"

#include <QStackedWidget>
#include <functional>

namespace pos {

class ProviderContainer;

// Shows a section once the settings are loaded: a spinner while they load,
// "Could not load settings" when they failed, else the section that `make`
// builds from the first settings. Each later published settings go to
// `follow` with that section, so its cards keep their drafts.
class SettingsGate : public QStackedWidget {
    Q_OBJECT
public:
    using Make = std::function<QWidget*(const AppSettings&)>;
    using Follow = std::function<void(QWidget*, const AppSettings&)>;

    SettingsGate(ProviderContainer& container, Make make, Follow follow = {}, QWidget* parent = nullptr);

    // The section, once made.
    QWidget* section() const { return m_section; }

private:
    Make m_make;
    Follow m_follow;
    QWidget* m_loading;
    QWidget* m_failed;
    QWidget* m_section = nullptr;
};

QWidget* withSettings(
    ProviderContainer& container, SettingsGate::Make make, SettingsGate::Follow follow = {}, QWidget* parent = nullptr);

} // namespace pos
