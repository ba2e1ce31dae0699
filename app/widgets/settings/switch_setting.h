#pragma once

#include <QIcon>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;

namespace pos {

// A settings row with a switch: optional icon, title over subtitle, and the
// switch at the right, which reports only while enabled.
class SwitchSetting : public QWidget {
    Q_OBJECT
public:
    SwitchSetting(const QString& title, const QString& subtitle, bool value, std::function<void(bool)> onChanged,
        const QIcon& icon = {}, bool enabled = true, QWidget* parent = nullptr);

    void setValue(bool on);
    bool value() const;
    // A row whose subtitle names a value that changes (an interval).
    void setSubtitle(const QString& subtitle);
    QString subtitle() const;
    // The switch itself ("switchSettingToggle").
    QAbstractButton* toggle() const { return m_toggle; }

private:
    QAbstractButton* m_toggle;
    QLabel* m_subtitle = nullptr;
};

} // namespace pos
