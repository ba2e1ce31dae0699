#pragma once

#include "models/rgb.h"
#include "models/tone.h"

#include <QString>

namespace pos {

// The label and colour of a status pill.
struct StatusLook {
    QString label;
    Tone tone = Tone::neutral;

    Rgb color() const { return toneRgb(tone); }

    friend bool operator==(const StatusLook&, const StatusLook&) = default;
};

} // namespace pos
