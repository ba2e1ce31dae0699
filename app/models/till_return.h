#pragma once

#include "utils/json_fwd.h"

#include <QString>

namespace pos {

// A counter return or exchange as the server booked it.
struct TillReturn {
    QString returnNumber;

    // Needs "return_number" as text, else RecordFormatException.
    static TillReturn fromJson(const Json& json);

    friend bool operator==(const TillReturn&, const TillReturn&) = default;
};

} // namespace pos
