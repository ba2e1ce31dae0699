#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>
#include <optional>

namespace pos {

struct PosBranding;

// The six colours drawn from the business's branding. Everything else on
// screen uses the fixed neutral palette (AppColors).
struct BrandColors {
    QColor primary;
    QColor onPrimary;
    QColor primaryTint;
    QColor sidebar;
    QColor sidebarText;
    QColor sidebarAccent;

    // Used as listed, not derived from its primary: the derivation would give
    // another sidebar, sidebar text and accent.
    static BrandColors defaults();

    // Never fails: unreadable colour texts fall back to the default primary
    // and to a dark shade of the primary for the sidebar.
    static BrandColors from(const PosBranding& branding);

    // "#RRGGBB" exactly (either case), else none.
    static std::optional<QColor> parseHex(const std::optional<QString>& text);
    // Same hue, lightness 0.13, saturation 0.7 times the colour's (at most 0.7).
    static QColor darkShade(const QColor& color);
    // Lightened in HSL steps of 0.05 until it reaches a 4.5 contrast on the
    // background or lightness 0.95; never darkened.
    static QColor readableOn(const QColor& color, const QColor& background);

    // Channel-wise blend towards `other`; the receiver when there is none.
    BrandColors lerp(const std::optional<BrandColors>& other, double t) const;

    bool operator==(const BrandColors&) const = default;
};

// WCAG 2.0 relative luminance and contrast ratio.
double relativeLuminance(const QColor& color);
double contrastRatio(const QColor& a, const QColor& b);
// Whether text on this colour should be white.
bool isDarkColor(const QColor& color);

// `color` at `alpha` composited over `below`, opaque.
QColor blendOver(const QColor& color, double alpha, const QColor& below);

} // namespace pos

Q_DECLARE_METATYPE(pos::BrandColors)
