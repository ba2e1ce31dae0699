/*
 * Converts between values and the text sent over the wire: times, query strings, hex, derived keys
 * and error bodies. The functions keep no shared state and need no order of calls, but they build
 * on each other. A day is cut from the full UTC time and can be read back by the parser, queries
 * are split before they are decoded, and random bytes and derived keys both leave as lowercase
 * hex.
 */
#include "fake_backend/wire.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <random>
#include <stdexcept>

namespace fakebackend::wire {

std::string isoUtc(Clock::time_point t)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    // Division cuts towards zero, so times before 1970 need one second less. At -1 ms this gives
    // second -1 and 999 ms, that is 23:59:59.999 of the day before, not a negative fraction.
    const std::time_t secs = std::time_t(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    const int millis = int(((ms % 1000) + 1000) % 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
        tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return buf;
}

std::string isoDay(Clock::time_point t) { return isoUtc(t).substr(0, 10); }

// Takes a day alone or with a time, a fraction and a zone; without a zone the text is read as UTC.
// Leftover text gives nullopt.
std::optional<Clock::time_point> parseIso(const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int used = 0;
    // %n stores the characters read and is not counted in the 3. Requiring 10 refuses short forms
    // such as "2024-3-5".
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &used) != 3 || used != 10) {
        return std::nullopt;
    }
    std::size_t pos = 10;
    long long micros = 0;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        if (std::sscanf(text.c_str() + pos + 1, "%2d:%2d:%2d%n", &h, &mi, &s, &used) != 3 || used != 8) {
            return std::nullopt;
        }
        // Steps over the separator and the eight characters of the time.
        pos += 9;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            // The first digit is worth 100000 microseconds, so ".25" gives 200000 + 50000. After
            // six digits the scale is 0 and further digits add nothing.
            long long scale = 100000;
            while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                micros += (text[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
        }
    }
    long offsetSecs = 0;
    if (pos < text.size()) {
        if (text[pos] == 'Z' && pos + 1 == text.size()) {
            // UTC
        } else if ((text[pos] == '+' || text[pos] == '-') && text.size() - pos == 6 && text[pos + 3] == ':') {
            const int oh = std::stoi(text.substr(pos + 1, 2));
            const int om = std::stoi(text.substr(pos + 4, 2));
            offsetSecs = (oh * 3600 + om * 60) * (text[pos] == '-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    // Day 31 passes for every month, and timegm carries the excess over: 31 April becomes 1 May.
    // Second 60 leaves room for a leap second.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) {
        return std::nullopt;
    }
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A zone ahead of UTC is subtracted: 10:00+02:00 is 08:00 UTC.
    const std::time_t secs = timegm(&tm) - offsetSecs;
    return Clock::time_point(std::chrono::seconds(secs)) + std::chrono::microseconds(micros);
}

std::string percentDecode(const std::string& text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both hex digits must be there; otherwise the percent sign is kept as plain text.
        if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Empty parts are kept, so "a&&b" gives three parts and an empty text gives one.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::vector<std::pair<std::string, std::string>> parseQuery(const std::string& raw)
{
    std::vector<std::pair<std::string, std::string>> out;
    if (raw.empty()) {
        return out;
    }
    for (const std::string& part : split(raw, '&')) {
        if (part.empty()) {
            continue;
        }
        // Only the first equals sign divides, so "a=b=c" has the value "b=c"; a part without one
        // gets an empty value.
        const std::size_t eq = part.find('=');
        const std::string key = part.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : part.substr(eq + 1);
        // Decoding comes after splitting, so an encoded %26 or %3D stays inside its value.
        // Repeated keys are all kept, in order.
        out.emplace_back(percentDecode(key, true), percentDecode(value, true));
    }
    return out;
}

std::string toHex(const unsigned char* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0x0f];
    }
    return out;
}

std::string randomHex(std::size_t bytes)
{
    std::vector<unsigned char> buf(bytes);
    // RAND_bytes reports success with 1; on anything else each byte is drawn from the system's
    // random device. The text is twice as long as the byte count.
    if (RAND_bytes(buf.data(), int(bytes)) != 1) {
        std::random_device rd;
        for (auto& b : buf) {
            b = static_cast<unsigned char>(rd());
        }
    }
    return toHex(buf.data(), buf.size());
}

std::string pbkdf2Hex(const std::string& pin, const std::string& saltHex, int iterations, std::size_t length)
{
    std::vector<unsigned char> salt;
    // Two hex digits make one salt byte; a single digit left at the end is ignored.
    for (std::size_t i = 0; i + 1 < saltHex.size(); i += 2) {
        salt.push_back(static_cast<unsigned char>(std::stoi(saltHex.substr(i, 2), nullptr, 16)));
    }
    std::vector<unsigned char> key(length);
    if (PKCS5_PBKDF2_HMAC(
            pin.data(), int(pin.size()), salt.data(), int(salt.size()), iterations, EVP_sha256(), int(length), key.data())
        != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    return toHex(key.data(), key.size());
}

// The reason repeats the code only on request, and an empty code leaves out both.
Json errorBody(const std::string& message, const std::string& code, bool withReason)
{
    Json error = Json::object();
    error["message"] = message;
    if (!code.empty()) {
        if (withReason) {
            error["reason"] = code;
        }
        error["code"] = code;
    }
    Json body = Json::object();
    body["error"] = error;
    return body;
}

std::string lower(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool containsFolded(const std::string& haystack, const std::string& needle)
{
    // An empty needle is found in every text.
    return lower(haystack).find(lower(needle)) != std::string::npos;
}

} // namespace fakebackend::wire
