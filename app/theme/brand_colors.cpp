/*
 * Derives the six brand colours from the business's branding and holds the colour arithmetic
 * behind them. from() parses the two hex texts, falls back where one can't be read, and computes
 * the text, tint, sidebar and accent colours from the results. Lightness changes go through the
 * HSL helpers, while readability is judged by WCAG luminance and contrast. The functions share no
 * changing state, so they can be called in any order.
 */
#include "theme/brand_colors.h"

#include "models/transfer/pos_branding.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace pos {

namespace {

// HSL in doubles: QColor keeps hue in whole degrees, which would shift the
// lightness steps of readableOn.
struct Hsl {
    double h = 0; // 0..360
    // Saturation and lightness are fractions from 0 to 1.
    double s = 0;
    double l = 0;
};

Hsl toHsl(const QColor& c)
{
    const double r = c.redF(), g = c.greenF(), b = c.blueF();
    const double maxC = std::max({r, g, b});
    const double minC = std::min({r, g, b});
    const double delta = maxC - minC;
    Hsl out;
    out.l = (maxC + minC) / 2;
    // A grey has no hue; leaving hue and saturation at 0 also avoids dividing by zero below.
    if (delta == 0) {
        return out;
    }
    out.s = out.l > 0.5 ? delta / (2 - maxC - minC) : delta / (maxC + minC);
    double h = 0;
    if (maxC == r) {
        // fmod keeps the sign, so reds leaning to blue come out negative: (255, 0, 51) gives -0.2,
        // or -12 degrees, which the wrap below turns into 348.
        h = std::fmod((g - b) / delta, 6.0);
    } else if (maxC == g) {
        h = (b - r) / delta + 2;
    } else {
        h = (r - g) / delta + 4;
    }
    h *= 60;
    out.h = h < 0 ? h + 360 : h;
    return out;
}

// The inverse of toHsl(): the hue's sixth of the circle decides which channel gets the full
// chroma, which the partial x and which none, and m then lifts all three to the wanted lightness.
QColor fromHsl(const Hsl& hsl, double alpha)
{
    const double chroma = (1 - std::abs(2 * hsl.l - 1)) * hsl.s;
    const double hp = hsl.h / 60;
    const double x = chroma * (1 - std::abs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1) {
        r = chroma, g = x;
    } else if (hp < 2) {
        r = x, g = chroma;
    } else if (hp < 3) {
        g = chroma, b = x;
    } else if (hp < 4) {
        g = x, b = chroma;
    } else if (hp < 5) {
        r = x, b = chroma;
    } else {
        r = chroma, b = x;
    }
    const double m = hsl.l - chroma / 2;
    // Rounding can push a channel slightly outside 0..1, a range fromRgbF() requires.
    const auto channel = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(channel(r + m), channel(g + m), channel(b + m), channel(alpha));
}

double linearised(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

const QColor kDefaultPrimary(0x2F, 0x6F, 0xED);

} // namespace

BrandColors BrandColors::defaults()
{
    return {kDefaultPrimary, QColor(0xFF, 0xFF, 0xFF), QColor(0xEA, 0xF1, 0xFD), QColor(0x0B, 0x17, 0x39),
        QColor(0xA3, 0xAF, 0xC9), kDefaultPrimary};
}

std::optional<QColor> BrandColors::parseHex(const std::optional<QString>& text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!text || !pattern.match(*text).hasMatch()) {
        return std::nullopt;
    }
    // The pattern has let only hex digits through, so the conversion needs no check of its own:
    // "#2F6FED" gives 0x2F6FED, split into 0x2F, 0x6F and 0xED.
    const uint n = text->mid(1).toUInt(nullptr, 16);
    return QColor((n >> 16) & 255, (n >> 8) & 255, n & 255);
}

QColor BrandColors::darkShade(const QColor& color)
{
    Hsl hsl = toHsl(color);
    // For #2F6FED the saturation drops from 0.84 to 0.59 and the result is about (14, 27, 53).
    hsl.l = 0.13;
    hsl.s = std::clamp(hsl.s * 0.7, 0.0, 0.7);
    return fromHsl(hsl, color.alphaF());
}

QColor BrandColors::readableOn(const QColor& color, const QColor& background)
{
    Hsl hsl = toHsl(color);
    // The first pass tests the colour at its own lightness, so one that already reads well isn't
    // lightened. The loop ends because lightness grows with each pass up to the 0.95 stop; on a
    // light background it can end there with the contrast still under 4.5.
    while (true) {
        const QColor current = fromHsl(hsl, color.alphaF());
        if (contrastRatio(current, background) >= 4.5 || hsl.l >= 0.95) {
            return current;
        }
        hsl.l = std::clamp(hsl.l + 0.05, 0.0, 1.0);
    }
}

BrandColors BrandColors::from(const PosBranding& branding)
{
    const QColor primary = parseHex(branding.primaryColor).value_or(kDefaultPrimary);
    const QColor sidebar = parseHex(branding.sidebarColor).value_or(darkShade(primary));
    // Tests whether a sidebar text was given, not whether it could be read: an unreadable one
    // still takes the derived path below, with the dark shade as its sidebar.
    if (primary == kDefaultPrimary && !branding.sidebarColor) {
        return defaults();
    }
    const QColor white(0xFF, 0xFF, 0xFF);
    BrandColors colors;
    colors.primary = primary;
    colors.onPrimary = isDarkColor(primary) ? white : QColor(0x0F, 0x17, 0x2A);
    // For #2F6FED this gives about (234, 241, 253), the tint listed in defaults().
    colors.primaryTint = blendOver(primary, 0.1, white);
    colors.sidebar = sidebar;
    colors.sidebarText = blendOver(white, 0.62, sidebar);
    // Measured against the final sidebar, so the sidebar must be settled first.
    colors.sidebarAccent = readableOn(primary, sidebar);
    return colors;
}

BrandColors BrandColors::lerp(const std::optional<BrandColors>& other, double t) const
{
    if (!other) {
        return *this;
    }
    // A t outside 0..1 extrapolates, and the clamp keeps each channel valid. Alpha is blended too.
    const auto mix = [t](const QColor& a, const QColor& b) {
        const auto ch = [t](double x, double y) { return float(std::clamp(x + (y - x) * t, 0.0, 1.0)); };
        return QColor::fromRgbF(
            ch(a.redF(), b.redF()), ch(a.greenF(), b.greenF()), ch(a.blueF(), b.blueF()), ch(a.alphaF(), b.alphaF()));
    };
    // Filled by position, so the values must keep the order in which the fields are declared;
    // defaults() depends on it as well.
    return {mix(primary, other->primary), mix(onPrimary, other->onPrimary), mix(primaryTint, other->primaryTint),
        mix(sidebar, other->sidebar), mix(sidebarText, other->sidebarText), mix(sidebarAccent, other->sidebarAccent)};
}

// Ignores alpha; composite a see-through colour with blendOver() first.
double relativeLuminance(const QColor& color)
{
    return 0.2126 * linearised(color.redF()) + 0.7152 * linearised(color.greenF()) + 0.0722 * linearised(color.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The lighter colour goes on top, so argument order doesn't matter and the ratio runs from 1
    // to 21 (black on white: 1.05 / 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDarkColor(const QColor& color)
{
    const double l = relativeLuminance(color) + 0.05;
    // Equals a luminance of at most about 0.337. #2F6FED has about 0.18, so it counts as dark and
    // gets white text.
    return l * l <= 0.15;
}

// Only the alpha argument counts; an alpha held in either colour is ignored.
QColor blendOver(const QColor& color, double alpha, const QColor& below)
{
    const auto ch = [alpha](double top, double under) { return float(std::clamp(alpha * top + (1 - alpha) * under, 0.0, 1.0)); };
    return QColor::fromRgbF(ch(color.redF(), below.redF()), ch(color.greenF(), below.greenF()), ch(color.blueF(), below.blueF()));
}

} // namespace pos
