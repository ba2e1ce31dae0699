#pragma once

#include <QIcon>
#include <QPushButton>
#include <functional>

namespace pos {

// A page's main action (filled in the brand primary) or a secondary one
// (outlined). Without an action it is shown disabled.
class HeaderButton : public QPushButton {
    Q_OBJECT
public:
    HeaderButton(
        const QIcon& icon, const QString& label, bool primary, std::function<void()> onPressed = {}, QWidget* parent = nullptr);

    bool isPrimary() const { return m_primary; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void tint();

    QIcon m_icon;
    bool m_primary;
};

} // namespace pos
