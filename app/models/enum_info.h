#pragma once

#include "models/rgb.h"
#include "models/tone.h"

#include <QString>

namespace pos {

// What the screens show of one enumeration value. Each enumeration keeps a
// table of these in value order.
struct EnumInfo {
    const char* name;
    const char* label;
    Tone tone;
    const char* icon = nullptr;
    // A chart's own shade where a series needs one the tones lack; 0 for none.
    quint32 chartRgb = 0;

    QString labelText() const { return QString::fromUtf8(label); }
    Rgb color() const { return chartRgb ? Rgb(chartRgb) : toneRgb(tone); }
    // "<Enum>.<value>", the text form of an enumeration value.
    QString textForm(const char* enumName) const { return QLatin1String(enumName) + QLatin1Char('.') + QLatin1String(name); }
};

} // namespace pos
