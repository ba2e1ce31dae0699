#pragma once

#include <QWidget>

namespace pos {

// Stands in for a page whose screen is not built yet: its title and a line
// saying so, on the page background.
class ComingLaterPage : public QWidget {
    Q_OBJECT
public:
    explicit ComingLaterPage(const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_title; }

private:
    QString m_title;
};

} // namespace pos
