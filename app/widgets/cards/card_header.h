#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>
#include <optional>

class QLabel;

namespace pos {

// A card's heading line: icon, title over an optional subtitle, and an
// optional widget at the right (a link, a toggle, a legend).
class CardHeader : public QWidget {
    Q_OBJECT
public:
    CardHeader(const QIcon& icon, const QString& title, const std::optional<QString>& subtitle = std::nullopt,
        QWidget* trailing = nullptr, std::optional<QColor> iconColor = std::nullopt, QWidget* parent = nullptr);

    // The colour the icon is drawn in now.
    QColor iconColor() const { return m_shownColor; }

private:
    void paintIcon(const QColor& color);

    QIcon m_icon;
    QLabel* m_iconLabel;
    std::optional<QColor> m_iconColor;
    QColor m_shownColor;
};

} // namespace pos
