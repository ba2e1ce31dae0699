#pragma once

#include "pages/billing/checkout_rules.h"
#include "theme/app_icons.h"

#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace pos {

QColor checkoutToneColor(CheckoutTone tone, const QWidget* widget);

// The card's single-line input: 52 high, the icon in front, the hint as
// placeholder.
QLineEdit* checkoutInput(AppIcon icon, const QString& hint, const QString& objectName, QWidget* parent);

// Shows a line in its tone, or hides the label for none.
void showCheckoutLine(QLabel* label, const std::optional<CheckoutLine>& line);

} // namespace pos
