/*
 * Measures nesting in one pass over the raw text, without recursion, so over-deep JSON is refused
 * before the parser builds a value from it.
 */
#include "utils/json.h"

namespace pos {

bool nestsTooDeep(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and expose its brackets to the count.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > kMaxJsonDepth) {
                return true;
            }
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

Json parseJson(std::string_view text, const std::string& what)
{
    if (nestsTooDeep(text)) {
        throw RecordFormatException(what + ": the JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    // With exceptions off, malformed text gives a discarded value, which the caller must test for.
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

} // namespace pos
