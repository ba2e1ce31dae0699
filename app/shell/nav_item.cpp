/*
 * Paints one sidebar entry by hand. Setters and hover events draw nothing themselves: they change
 * fields and ask for a repaint or start a fade, which steps m_wash and repaints at each step.
 * paintEvent() then reads the fields, placing icon and pill first because the label gets the width
 * they leave.
 */
#include "shell/nav_item.h"

#include "shell/nav_rules.h"
#include "shell/route_pages.h"
#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace pos {

namespace {

constexpr int kIconSize = 24;
constexpr double kRadius = 10;
constexpr double kHoverWash = 0.1;

} // namespace

NavItem::NavItem(AppRoute route, QWidget* parent) : QAbstractButton(parent), m_route(route)
{
    setObjectName(QStringLiteral("navItem_") + appRouteKey(route));
    setText(appRouteLabel(route));
    setToolTip(appRouteLabel(route));
    setCursor(Qt::PointingHandCursor);
    // A click on an entry leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_fade.setDuration(200);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_wash = v.toDouble();
        update();
    });
    // Colours are looked up while painting, so a brand change needs no more than a repaint.
    followBrand(this, [this](const BrandColors&) { update(); });
}

void NavItem::setSelected(bool selected)
{
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    // An item deselected under the pointer falls back to the hover wash, which leaveEvent() clears
    // later.
    fadeTo(selected ? 1.0 : (m_hovered ? kHoverWash : 0.0));
}

void NavItem::setBadgeCount(qint64 count)
{
    const QString text = navBadgeText(count);
    // Compares the text and not the number: 120 to 130 stays at "99+" and repaints nothing.
    if (text != m_badge) {
        m_badge = text;
        update();
    }
}

QSize NavItem::sizeHint() const { return {200, 48}; }
QSize NavItem::minimumSizeHint() const { return {80, 48}; }

void NavItem::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    if (!m_selected) {
        fadeTo(kHoverWash);
    }
    QAbstractButton::enterEvent(event);
}

void NavItem::leaveEvent(QEvent* event)
{
    m_hovered = false;
    if (!m_selected) {
        fadeTo(0);
    }
    QAbstractButton::leaveEvent(event);
}

void NavItem::fadeTo(double wash)
{
    m_fade.stop();
    // Nobody sees a hidden item fade, so it takes the end value at once and is right when first
    // shown.
    if (!isVisible()) {
        m_wash = wash;
        update();
        return;
    }
    // Starting from the current wash lets a fade that is interrupted halfway turn round without a
    // jump.
    m_fade.setStartValue(m_wash);
    m_fade.setEndValue(wash);
    m_fade.start();
}

void NavItem::paintEvent(QPaintEvent*)
{
    const BrandColors brand = BrandX::brand(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 1, -0.5, -1);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    if (m_selected) {
        p.fillPath(shape, brand.primary);
    } else if (m_wash > 0) {
        // The wash comes down from 1 after a deselection, so it is capped: at 0.6 the white is
        // still painted at 0.1, and it thins out only below that.
        p.fillPath(shape, AppColors::withAlpha(Qt::white, qMin(m_wash, kHoverWash)));
    }
    const QColor ink = m_selected ? brand.onPrimary : brand.sidebarText;

    const int left = 12;
    const QPixmap icon = tinted(appIcon(routeIcon(m_route)), ink, kIconSize);
    p.drawPixmap(QPointF(left, (height() - kIconSize) / 2.0), icon);

    int right = width() - 12;
    if (!m_badge.isEmpty()) {
        QFont badgeFont = font();
        badgeFont.setPixelSize(12);
        badgeFont.setWeight(QFont::Bold);
        const QFontMetrics fm(badgeFont);
        // Short counts get a minimum width: 7 px of text would give 19 and becomes 22, while 20 px
        // gives 32.
        const int w = qMax(22, fm.horizontalAdvance(m_badge) + 12);
        const QRectF pill(right - w, (height() - 20) / 2.0, w, 20);
        QPainterPath pillPath;
        pillPath.addRoundedRect(pill, 10, 10);
        p.fillPath(pillPath, AppColors::offline());
        p.setFont(badgeFont);
        p.setPen(Qt::white);
        p.drawText(pill, Qt::AlignCenter, m_badge);
        right = int(pill.left()) - 8;
    }

    QFont labelFont = font();
    labelFont.setPixelSize(15);
    labelFont.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
    p.setFont(labelFont);
    p.setPen(ink);
    // At 200 px wide with a 22 px pill, right is 158 and the box starts at 48, leaving 110 px.
    // qMax keeps a very narrow item from a negative width.
    const QRect textBox(left + kIconSize + 12, 2, qMax(0, right - (left + kIconSize + 12)), height() - 4);
    // Up to two lines; the second is cut with an ellipsis.
    const QFontMetrics fm(labelFont);
    QString first = text();
    QString second;
    if (fm.horizontalAdvance(first) > textBox.width()) {
        QTextLayout layout(text(), labelFont);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(textBox.width());
        // The layout breaks the first line and the rest goes to the second. The length includes
        // the space at the break, hence trimmed() when drawing.
        first = text().left(line.textLength());
        second = fm.elidedText(text().mid(line.textLength()), Qt::ElideRight, textBox.width());
        layout.endLayout();
    }
    if (second.isEmpty()) {
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, first);
    } else {
        const int lineH = fm.height();
        // Centres both lines as one block: in a 48 px item with 18 px lines, they start at 6 and
        // 24.
        const int top = textBox.top() + (textBox.height() - 2 * lineH) / 2;
        p.drawText(QRect(textBox.left(), top, textBox.width(), lineH), Qt::AlignLeft, first.trimmed());
        p.drawText(QRect(textBox.left(), top + lineH, textBox.width(), lineH), Qt::AlignLeft, second);
    }
}

} // namespace pos
