#include "pages/billing/checkout_style.h"

#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"

#include <QLabel>
#include <QLineEdit>

namespace pos {

QColor checkoutToneColor(CheckoutTone tone, const QWidget* widget)
{
    switch (tone) {
    case CheckoutTone::muted:
        return AppColors::secondaryText();
    case CheckoutTone::positive:
        return AppColors::positive();
    case CheckoutTone::offline:
        return AppColors::offline();
    case CheckoutTone::negative:
        return AppColors::negative();
    case CheckoutTone::brand:
        return BrandX::brand(widget).primary;
    }
    return AppColors::text();
}

QLineEdit* checkoutInput(AppIcon icon, const QString& hint, const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setProperty("role", "search");
    edit->setPlaceholderText(hint);
    edit->setFixedHeight(52);
    edit->addAction(tintedIcon(appIcon(icon), AppColors::secondaryText(), 20), QLineEdit::LeadingPosition);
    AppTextStyles::body().withSize(14).applyTo(edit);
    return edit;
}

void showCheckoutLine(QLabel* label, const std::optional<CheckoutLine>& line)
{
    label->setVisible(line.has_value());
    if (!line) {
        label->clear();
        return;
    }
    label->setText(line->text);
    AppTextStyles::body().withSize(13).withColor(checkoutToneColor(line->tone, label)).applyTo(label);
}

} // namespace pos
