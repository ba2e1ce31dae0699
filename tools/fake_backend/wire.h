#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fakebackend {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::system_clock;

// Small helpers for the fake backend's wire format, free of Qt.
namespace wire {

// "2026-01-15T04:30:00.250Z"
std::string isoUtc(Clock::time_point t);
// ISO-8601 with an optional fraction and "Z" or an offset; local-less
// texts are read as UTC.
std::optional<Clock::time_point> parseIso(const std::string& text);
// "2026-01-15" in UTC.
std::string isoDay(Clock::time_point t);

std::string percentDecode(const std::string& text, bool plusIsSpace);
std::vector<std::string> split(const std::string& text, char separator);
// Decoded key and value pairs of a raw query, in order.
std::vector<std::pair<std::string, std::string>> parseQuery(const std::string& raw);

std::string randomHex(std::size_t bytes);
std::string toHex(const unsigned char* data, std::size_t size);
// PBKDF2-HMAC-SHA256 of `pin` with the salt given in hex; the key in hex.
std::string pbkdf2Hex(const std::string& pin, const std::string& saltHex, int iterations, std::size_t length = 32);

// {"error":{"message":...,"code":...}}, with "reason" as well when asked.
Json errorBody(const std::string& message, const std::string& code = {}, bool withReason = false);

std::string lower(std::string text);
bool containsFolded(const std::string& haystack, const std::string& needle);

} // namespace wire
} // namespace fakebackend
