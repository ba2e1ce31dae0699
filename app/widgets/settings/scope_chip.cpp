/*
 * Draws the pill for a setting scope, taking its icon and colour from the scope. One callback
 * given to followBrand() derives the ink from the brand and styles icon, text and background with
 * it, so the three match.
 */
#include "widgets/settings/scope_chip.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pos {

namespace {

AppIcon scopeIcon(SettingScope scope)
{
    switch (scope) {
    case SettingScope::backend:
        return AppIcon::cloudSync;
    case SettingScope::device:
        return AppIcon::posTerminal;
    case SettingScope::live:
        return AppIcon::checkCircleOutline;
    }
    // Reached only by a value outside the enumerators; it falls back to the backend's icon, as
    // colorOf() falls back to the brand colour.
    return AppIcon::cloudSync;
}

} // namespace

QColor ScopeChip::colorOf(SettingScope scope, const BrandColors& brand)
{
    switch (scope) {
    case SettingScope::backend:
        return brand.primary;
    case SettingScope::device:
        return AppColors::violet();
    case SettingScope::live:
        return AppColors::positive();
    }
    return brand.primary;
}

ScopeChip::ScopeChip(SettingScope scope, QWidget* parent) :
    QFrame(parent), m_scope(scope), m_icon(new QLabel(this)), m_text(new QLabel(label(scope), this))
{
    setObjectName(QStringLiteral("scopeChip"));
    // Maximum keeps the pill from growing wider than its content asks for.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(6);
    row->addWidget(m_icon);
    row->addWidget(m_text);
    followBrand(this, [this](const BrandColors& b) {
        const QColor ink = colorOf(m_scope, b);
        m_icon->setPixmap(tinted(appIcon(scopeIcon(m_scope)), ink, 14));
        AppTextStyles::label().withSize(12).withColor(ink).applyTo(m_text);
        // The selector names the object because QLabel is a QFrame too: a plain QFrame rule would
        // also paint the background behind both labels.
        setStyleSheet(QStringLiteral("QFrame#scopeChip { background: %1; border-radius: 10px; }")
                          .arg(AppColors::css(AppColors::withAlpha(ink, 0.10))));
    });
}

} // namespace pos
