#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace pos {

// A shared text style: colour, size in logical pixels and weight (100..900).
struct TextStyle {
    QColor color;
    double size = 13;
    int weight = 400;

    TextStyle withSize(double next) const
    {
        TextStyle s = *this;
        s.size = next;
        return s;
    }
    TextStyle withColor(QColor next) const
    {
        TextStyle s = *this;
        s.color = next;
        return s;
    }

    QFont font(QFont base = {}) const;
    // For a widget's own style sheet: "color: ...; font-size: ...px; font-weight: ...".
    QString css() const;
    // Gives the widget this style's font and text colour.
    void applyTo(QWidget* widget) const;

    bool operator==(const TextStyle&) const = default;
};

// The text styles all pages share; components derive size variants
// (`body().withSize(14)` for input text).
namespace AppTextStyles {

TextStyle cardTitle();
TextStyle figure();
TextStyle body();
TextStyle bodyStrong();
TextStyle label();
TextStyle muted();
TextStyle caption();
// Links ("View All", "Clear Filters"): the brand primary of the widget's theme.
TextStyle linkOf(const QWidget* widget);

} // namespace AppTextStyles

} // namespace pos
