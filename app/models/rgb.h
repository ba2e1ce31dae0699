#pragma once

#include <QString>

namespace pos {

// An opaque RGB colour, 0xRRGGBB. The base layer has no QColor; screens make
// one from value().
class Rgb {
public:
    constexpr Rgb() = default;
    constexpr explicit Rgb(quint32 rgb) : m_rgb(rgb & 0xFFFFFFu) { }

    constexpr quint32 value() const { return m_rgb; }
    // "#2F6FED"
    QString name() const { return QStringLiteral("#%1").arg(m_rgb, 6, 16, QLatin1Char('0')).toUpper(); }

    friend constexpr bool operator==(Rgb, Rgb) = default;

private:
    quint32 m_rgb = 0;
};

} // namespace pos
