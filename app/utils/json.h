#pragma once

#include "utils/json_fwd.h"
#include "utils/record_format_exception.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <string>
#include <string_view>

namespace pos {

inline std::string toStd(const QString& text) { return text.toStdString(); }
inline QString toQt(const std::string& text) { return QString::fromStdString(text); }

// Arrays and objects nested deeper than this are refused when JSON text is
// read: copying, comparing or printing a value recurses once per level, so a
// hostile answer could otherwise overflow the stack.
inline constexpr int kMaxJsonDepth = 128;

// Whether the arrays and objects of JSON text nest deeper than kMaxJsonDepth.
// Brackets inside strings do not count; the text need not be valid JSON.
bool nestsTooDeep(std::string_view text);

// JSON text as a value; a discarded value when the text is not JSON. Throws
// RecordFormatException ("<what>: ...") for text that nests too deeply.
Json parseJson(std::string_view text, const std::string& what);

} // namespace pos
