/*
 * Makes a button whose icon colour follows its state and the brand. The icon as given stays in
 * m_icon, and tint() derives the shown one from it at each change, so one tint is never laid over
 * another.
 */
#include "widgets/controls/header_button.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"

#include <QEvent>

namespace pos {

HeaderButton::HeaderButton(
    const QIcon& icon, const QString& label, bool primary, std::function<void()> onPressed, QWidget* parent) :
    QPushButton(label, parent), m_icon(icon), m_primary(primary)
{
    setObjectName(QStringLiteral("headerButton"));
    setProperty("role", primary ? "headerPrimary" : "headerSecondary");
    setIconSize(QSize(20, 20));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (onPressed) {
        connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
    } else {
        // This can already call changeEvent, and through it tint(), so m_icon and m_primary must
        // be set in the initializer list.
        setEnabled(false);
    }
    tint();
    followBrand(this, [this](const BrandColors&) { tint(); });
}

void HeaderButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        tint();
    }
}

void HeaderButton::tint()
{
    const BrandColors brand = BrandX::brand(this);
    // Disabled is tested first: a primary button without an action gets the secondary text colour,
    // not onPrimary.
    const QColor color = !isEnabled() ? AppColors::secondaryText() : m_primary ? brand.onPrimary : brand.primary;
    setIcon(tintedIcon(m_icon, color, 20));
}

} // namespace pos
