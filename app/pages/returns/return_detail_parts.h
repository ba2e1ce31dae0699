#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QString>
#include <optional>

class QWidget;
class QLabel;

namespace pos::returnsparts {

// A section heading: icon, title and an optional suffix; the icon stands
// in a filled circle when asked.
QWidget* section(AppIcon icon, const QColor& color, const QString& title, const QString& suffix = {}, bool filled = false);
// A small grey label over a bold value, the value in `color` when given.
QWidget* caption(const QString& label, const QString& value, std::optional<QColor> color = std::nullopt);
// A box with a thin border around its children.
QWidget* borderedBox();
QLabel* greyLine(const QString& text, const char* name = nullptr);
QWidget* divider();
// A name at the left and a bold amount at the right.
QWidget* amountLine(const QString& left, const QString& right);

} // namespace pos::returnsparts
