#pragma once

#include "widgets/cards/app_card.h"

#include <QIcon>
#include <QList>

class QBoxLayout;
class QLabel;

namespace pos {

class ElidedLabel;

// The card at the top of a page: its symbol, title and one-line subtitle,
// and its main actions, beside the heading on a wide page and under it on
// a narrow one.
class PageHeaderCard : public AppCard {
    Q_OBJECT
public:
    PageHeaderCard(const QIcon& icon, const QString& title, const QString& subtitle, const QList<QWidget*>& actions = {},
        QWidget* parent = nullptr);

    // From this content width the actions stand beside the heading.
    static constexpr int besideFrom = 860;
    static bool actionsBeside(int contentWidth) { return contentWidth >= besideFrom; }
    bool actionsBeside() const { return m_beside; }

    // For a page whose subtitle follows its state.
    void setSubtitle(const QString& subtitle);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QIcon m_icon;
    QLabel* m_iconLabel;
    QWidget* m_heading;
    ElidedLabel* m_subtitle = nullptr;
    QWidget* m_actions;
    QBoxLayout* m_layout;
    bool m_beside = false;
    bool m_arranged = false;
};

} // namespace pos
