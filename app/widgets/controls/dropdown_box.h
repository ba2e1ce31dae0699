#pragma once

#include <QFrame>
#include <QIcon>

class QLabel;

namespace pos {

class ElidedLabel;

// A closed menu's box: an optional icon, the current label and a chevron.
// No action of its own; OptionPicker makes it pressable.
class DropdownBox : public QFrame {
    Q_OBJECT
public:
    explicit DropdownBox(const QString& label, const QIcon& icon = {}, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;

private:
    QIcon m_icon;
    QLabel* m_iconLabel;
    ElidedLabel* m_label;
};

} // namespace pos
