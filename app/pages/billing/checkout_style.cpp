/*
 * Gives the checkout card its look by mapping each CheckoutTone to a theme tone and its colour,
 * which showCheckoutLine applies to a label, and by building the card's icon-led inputs.
 */
#include "pages/billing/checkout_style.h"

#include "theme/app_colors.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"

#include <QLabel>
#include <QLineEdit>

namespace pos {

namespace {

Tone toneOf(CheckoutTone tone)
{
    switch (tone) {
    case CheckoutTone::muted:
        return Tone::neutral;
    case CheckoutTone::positive:
        return Tone::success;
    case CheckoutTone::offline:
        return Tone::warning;
    case CheckoutTone::negative:
        return Tone::danger;
    case CheckoutTone::brand:
        return Tone::brand;
    }
    return Tone::neutral;
}

} // namespace

QColor checkoutToneColor(CheckoutTone tone, const QWidget* widget) { return toneColor(toneOf(tone), BrandX::brand(widget)); }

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
    // The text is cleared as well as hidden, so the label does not hold on to a line that no
    // longer applies.
    if (!line) {
        label->clear();
        return;
    }
    label->setText(line->text);
    // The style is applied on each call because one label changes tone, as when a muted "Checking
    // the number…" gives way to a positive match.
    AppTextStyles::body().withSize(13).withColor(checkoutToneColor(line->tone, label)).applyTo(label);
}

} // namespace pos
