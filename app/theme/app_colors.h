#pragma once

#include <QColor>
#include <QString>

namespace pos {

// The neutral palette every screen uses beside the brand colours.
namespace AppColors {

inline QColor text() { return QColor(0x0F, 0x17, 0x2A); }
// Secondary text, chevrons, axis labels, captions.
inline QColor secondaryText() { return QColor(0x64, 0x74, 0x8B); }
// Card borders, dividers, table rules, grid lines.
inline QColor border() { return QColor(0xE5, 0xE9, 0xF0); }
// Page background, table header band, detail boxes.
inline QColor page() { return QColor(0xF5, 0xF7, 0xFB); }
inline QColor card() { return QColor(0xFF, 0xFF, 0xFF); }
// Connected, upward trend, done.
inline QColor positive() { return QColor(0x10, 0xB9, 0x81); }
// Offline or an open balance.
inline QColor offline() { return QColor(0xF9, 0x73, 0x16); }
// Errors, refusals, downward trend.
inline QColor negative() { return QColor(0xEF, 0x44, 0x44); }
// The default brand blue, where a colour must stay put whatever the brand
// (the cash and card pills).
inline QColor defaultBlue() { return QColor(0x2F, 0x6F, 0xED); }
inline QColor amber() { return QColor(0xF5, 0x9E, 0x0B); }
// Text on a positive or amber tint: the tone itself is too light to read there.
inline QColor positiveInk() { return QColor(0x0B, 0x7A, 0x55); }
inline QColor amberInk() { return QColor(0x9A, 0x5B, 0x00); }
inline QColor violet() { return QColor(0x8B, 0x5C, 0xF6); }

// The colour at an opacity, for tints drawn over white or a card.
inline QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// A colour as a style sheet writes it, its opacity kept: "#1F2F6FED". Style
// sheets take their tints from here, never from a hand-made rgba() text.
inline QString css(const QColor& color) { return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb); }

} // namespace AppColors

} // namespace pos
