/*
 * Walks the text unit by unit, joins each surrogate pair into one code point and writes it as one
 * to four bytes. One unpaired surrogate discards what was already converted, so the result is
 * never partly decoded.
 */
#include "utf16_text.h"

namespace pos {

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The lead byte shows the length and each following byte carries six bits. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

} // namespace

std::string toUtf8(const char16_t* text)
{
    if (text == nullptr) {
        return {};
    }
    std::size_t length = 0;
    while (length < kMaxConvertedUnits && text[length] != 0) {
        ++length;
    }
    std::string out;
    // Three bytes per unit is the worst case, as a pair needs four bytes for two units, so the
    // string never grows while filling.
    out.reserve(length * 3);
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t unit = text[i];
        if (isHighSurrogate(unit)) {
            // A pair cut by the limit is as unpaired as any other.
            if (i + 1 >= length || !isLowSurrogate(text[i + 1])) {
                return {};
            }
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            const char32_t point = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            appendUtf8(out, point);
            // Steps over the low half, which would otherwise be rejected as unpaired on the next
            // turn.
            ++i;
        } else if (isLowSurrogate(unit)) {
            return {};
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace pos
