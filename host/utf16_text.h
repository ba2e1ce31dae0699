#pragma once

#include <string>

namespace pos {

// At most this many UTF-16 units of one text are converted.
inline constexpr std::size_t kMaxConvertedUnits = 0x7fff;

// UTF-16 text to UTF-8. No text, empty text and text that is not valid
// UTF-16 (an unpaired surrogate) all give "": an argument that cannot be
// read keeps its place as an empty string. Only the first 32,767 units
// count, the rest is dropped.
std::string toUtf8(const char16_t* text);

} // namespace pos
