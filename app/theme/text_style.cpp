/*
 * Turns a colour, size and weight into a font, a style sheet fragment or a widget's font and
 * palette.
 */
#include "theme/text_style.h"

#include "theme/app_colors.h"
#include "theme/brand_x.h"

#include <QPalette>
#include <QWidget>

namespace pos {

QFont TextStyle::font(QFont base) const
{
    // Qt refuses a pixel size of zero or less, so a size such as 0.4, which rounds to 0, becomes
    // 1.
    base.setPixelSize(qMax(1, qRound(size)));
    base.setWeight(QFont::Weight(weight));
    return base;
}

QString TextStyle::css() const
{
    return QStringLiteral("color: %1; font-size: %2px; font-weight: %3;").arg(color.name()).arg(qRound(size)).arg(weight);
}

void TextStyle::applyTo(QWidget* widget) const
{
    // Starting from the widget's own font keeps its family and other traits.
    widget->setFont(font(widget->font()));
    QPalette palette = widget->palette();
    // Labels, inputs and buttons each read a different role.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

namespace AppTextStyles {

TextStyle cardTitle() { return {AppColors::text(), 16, 600}; }
TextStyle figure() { return {AppColors::text(), 22, 700}; }
TextStyle body() { return {AppColors::text(), 13, 400}; }
TextStyle bodyStrong() { return {AppColors::text(), 13, 600}; }
TextStyle label() { return {AppColors::text(), 12, 600}; }
TextStyle muted() { return {AppColors::secondaryText(), 13, 400}; }
TextStyle caption() { return {AppColors::secondaryText(), 12, 400}; }
TextStyle linkOf(const QWidget* widget) { return {BrandX::brand(widget).primary, 13, 500}; }

} // namespace AppTextStyles

} // namespace pos
