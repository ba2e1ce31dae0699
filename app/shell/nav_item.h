#pragma once

#include "features/navigation/app_route.h"

#include <QAbstractButton>
#include <QVariantAnimation>

namespace pos {

// One sidebar entry: the route's icon and label, the brand primary when
// selected, a light wash on hover, and an orange pill with a count.
class NavItem : public QAbstractButton {
    Q_OBJECT
public:
    explicit NavItem(AppRoute route, QWidget* parent = nullptr);

    AppRoute route() const { return m_route; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setBadgeCount(qint64 count);
    // What the pill shows; empty without one.
    QString badgeText() const { return m_badge; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void fadeTo(double wash);

    AppRoute m_route;
    bool m_selected = false;
    bool m_hovered = false;
    QString m_badge;
    // 0 = no background, 1 = the brand primary; hover sits in between.
    double m_wash = 0;
    QVariantAnimation m_fade;
};

} // namespace pos
