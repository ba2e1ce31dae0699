#pragma once

#include "features/navigation/settings_section.h"

#include <QWidget>
#include <functional>

class QAbstractButton;

namespace pos {

// The settings sections to choose from: a card of rows beside the body, or
// a strip of chips above it when compact. The page keeps the choice.
class SettingsMenuCard : public QWidget {
    Q_OBJECT
public:
    SettingsMenuCard(
        SettingsSection selected, std::function<void(SettingsSection)> onSelected, bool compact, QWidget* parent = nullptr);

    void setSelected(SettingsSection section);
    SettingsSection selected() const { return m_selected; }
    bool isCompact() const { return m_compact; }
    // The entry of a section ("settingsMenu_<index>").
    QAbstractButton* entry(SettingsSection section) const;

private:
    void restyle();

    SettingsSection m_selected;
    std::function<void(SettingsSection)> m_onSelected;
    bool m_compact;
    QList<QAbstractButton*> m_entries;
};

} // namespace pos
