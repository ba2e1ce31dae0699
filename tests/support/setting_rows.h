#pragma once

// The parts of the settings rows a test drives, found by the row's object
// name.

#include "widgets/controls/dropdown.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace pos::test {

inline Dropdown* settingDropdown(QWidget* root, const char* row)
{
    QWidget* found = root->findChild<QWidget*>(QString::fromUtf8(row));
    return found ? found->findChild<Dropdown*>(QStringLiteral("dropdownSettingBox")) : nullptr;
}

// Chooses the option at `index` from the row's menu, as a click would.
inline void pickSetting(QWidget* root, const char* row, int index)
{
    Dropdown* box = settingDropdown(root, row);
    QVERIFY(box);
    box->openMenu();
    QMenu* menu = box->menu();
    QVERIFY(menu);
    menu->actions().at(index)->trigger();
    menu->close();
}

inline QAbstractButton* settingSwitch(QWidget* root, const char* row)
{
    return root->findChild<QWidget*>(QString::fromUtf8(row))->findChild<QAbstractButton*>(QStringLiteral("switchSettingToggle"));
}

inline QLineEdit* settingEdit(QWidget* root, const char* row)
{
    return root->findChild<QWidget*>(QString::fromUtf8(row))->findChild<QLineEdit*>(QStringLiteral("textSettingEdit"));
}

inline QPushButton* buttonNamed(QWidget* root, const char* name)
{
    return root->findChild<QPushButton*>(QString::fromUtf8(name));
}

} // namespace pos::test
