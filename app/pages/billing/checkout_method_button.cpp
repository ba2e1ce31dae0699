/*
 * Paints a payment tile in layers: the style sheet draws the button's background, then the icon
 * and a label shrunk to the tile's width go on top. setSelected switches the `role` property that
 * picks the background, and paintEvent takes the ink from the same flag, so the two change
 * together. The label's font is worked out from the present width at each paint, so a resize needs
 * no bookkeeping.
 */
#include "pages/billing/checkout_method_button.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace pos {

namespace {

constexpr int kHeight = 50;
constexpr int kIcon = 18;
constexpr int kPadding = 6;
constexpr int kLargest = 13;
constexpr int kSmallest = 7;

} // namespace

CheckoutMethodButton::CheckoutMethodButton(const QIcon& icon, const QString& label, QWidget* parent) :
    QPushButton(label, parent), m_icon(icon)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setSelected(false);
}

void CheckoutMethodButton::setSelected(bool selected)
{
    const char* role = selected ? "headerPrimary" : "headerSecondary";
    // The role is compared as well because m_selected starts out false: the constructor's
    // setSelected(false) would otherwise return here and leave the tile without a role.
    if (m_selected == selected && property("role").toString() == QLatin1String(role)) {
        return;
    }
    m_selected = selected;
    setProperty("role", role);
    // A style sheet does not match its property selectors again by itself when a property changes;
    // polishing anew makes it do so.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

int CheckoutMethodButton::fittedPixelSize(const QString& text, const QFont& font, int room, int largest, int smallest)
{
    QFont f = font;
    // The smallest size is returned untested: from 13 down to 7 the loop measures 13 to 8, and 7
    // is the answer even if the text is still too wide.
    for (int px = largest; px > smallest; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(text) <= room) {
            return px;
        }
    }
    return smallest;
}

int CheckoutMethodButton::labelRoom() const { return std::max(0, width() - 2 * kPadding); }

QFont CheckoutMethodButton::labelFont() const
{
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    f.setPixelSize(fittedPixelSize(text(), f, labelRoom(), kLargest, kSmallest));
    return f;
}

QSize CheckoutMethodButton::sizeHint() const
{
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    f.setPixelSize(kLargest);
    return {QFontMetrics(f).horizontalAdvance(text()) + 2 * kPadding, kHeight};
}

QSize CheckoutMethodButton::minimumSizeHint() const { return {kIcon + 2 * kPadding, kHeight}; }

void CheckoutMethodButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The sheet draws the tile; the icon and label are laid out here.
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);

    const QColor ink = !isEnabled() ? AppColors::secondaryText() : m_selected ? AppColors::card() : AppColors::text();
    const QFont f = labelFont();
    const QFontMetrics fm(f);
    // With a text height of 17 the block is 18 + 3 + 17 = 38, so it starts 6 below the top of a 50
    // high tile.
    const int block = kIcon + 3 + fm.height();
    const int top = (height() - block) / 2;
    p.drawPixmap(QRect((width() - kIcon) / 2, top, kIcon, kIcon), tinted(m_icon, ink, kIcon));
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRect(kPadding, top + kIcon + 3, labelRoom(), fm.height()), Qt::AlignHCenter | Qt::AlignVCenter, text());
}

} // namespace pos
