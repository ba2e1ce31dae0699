#pragma once

#include "models/rgb.h"

#include <QString>

namespace pos {

// What the screens show of one enumeration value. Each enumeration keeps a
// table of these in value order.
struct EnumInfo {
    const char* name;
    const char* label;
    quint32 rgb;
    const char* icon = nullptr;

    QString labelText() const { return QString::fromUtf8(label); }
    Rgb color() const { return Rgb(rgb); }
    // "<Enum>.<value>", the text form of an enumeration value.
    QString textForm(const char* enumName) const { return QLatin1String(enumName) + QLatin1Char('.') + QLatin1String(name); }
};

} // namespace pos
