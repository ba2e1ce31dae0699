#pragma once

#include "theme/brand_colors.h"

#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace pos {

// The application theme of one set of brand colours: a palette and one
// style sheet. Components mark their parts with a "role" property and the
// sheet styles the roles, so pages carry no colour literals.
struct AppTheme {
    BrandColors brand;
    QPalette palette;
    QString styleSheet;

    // Never fails.
    static AppTheme build(const BrandColors& colors);

    // Themes the whole application, or one window and what it holds (a
    // screenshot, a test), and re-colours what is already shown.
    void apply(QApplication& app) const;
    void apply(QWidget* root) const;
};

} // namespace pos
