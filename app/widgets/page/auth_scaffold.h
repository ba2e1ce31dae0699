#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;
class QSpacerItem;

namespace pos {

// The frame of every sign-in and status screen: on the grey page, centred
// and scrolling when the window is small, a column at most 420 px wide with
// an optional header, a white card (badge, title, message, the screen's own
// controls) and an optional footer.
class AuthScaffold : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxWidth = 420;

    // Without an accent the badge follows the brand's primary colour.
    AuthScaffold(AppIcon icon, std::optional<QColor> accent, const QString& title, std::optional<QString> message, QWidget* body,
        QWidget* header = nullptr, QWidget* footer = nullptr, QWidget* parent = nullptr);

    void setIcon(AppIcon icon);
    void setTitle(const QString& title);
    void setMessage(std::optional<QString> message);
    // On a short screen: no badge and narrower margins, so that the card's
    // own controls fit without scrolling.
    void setCompact(bool compact);

    QString title() const;
    std::optional<QString> message() const;

private:
    void paintBadge();

    AppIcon m_icon;
    std::optional<QColor> m_accent;
    QColor m_badgeColor;
    QLabel* m_badge;
    QLabel* m_title;
    QLabel* m_message;
    QHBoxLayout* m_centre;
    QSpacerItem* m_badgeGap;
};

} // namespace pos
