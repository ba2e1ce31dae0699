#pragma once

#include <QColor>
#include <QFrame>

class QLabel;

namespace pos {

class ProviderContainer;

// Whether the till reaches the backend now, as the last sync cycle found.
class ConnectedBanner : public QFrame {
    Q_OBJECT
public:
    explicit ConnectedBanner(ProviderContainer& container, QWidget* parent = nullptr);

    struct Look {
        QColor accent;
        QColor titleColor;
        QString title;
        QString line;
        bool operator==(const Look&) const = default;
    };
    static Look lookOf(bool online);

    void setOnline(bool online);
    bool isOnline() const { return m_online; }

private:
    bool m_online = true;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_line;
};

} // namespace pos
