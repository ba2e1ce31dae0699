/*
 * Reads typed fields out of one JSON object and turns a missing, mistyped or out-of-range value
 * into a RecordFormatException naming the record and key. Required readers go through require(),
 * which fails on an absent key, then check the type. Optional ones test for absence first and
 * mostly hand over to their required twin, so a present value meets the same checks either way.
 */
#include "utils/json_reader.h"

#include <cmath>
#include <limits>

namespace pos::detail {

// Keeps a reference to the value and the bare pointer to the record name, so both must outlive the
// reader.
JsonReader::JsonReader(const Json& value, const char* record) : m_value(value), m_record(record)
{
    if (!value.is_object()) {
        throw RecordFormatException(std::string(record) + ": the answer is not a JSON object");
    }
}

// Never returns, which is why callers go on to use a pointer or optional right after their check.
void JsonReader::fail(const char* key, const char* problem) const
{
    throw RecordFormatException(std::string(m_record) + ": \"" + key + "\" " + problem);
}

// Treats null like a missing key; absent() and require() both rest on this. The pointer leads into
// the caller's JSON and is no copy.
const Json* JsonReader::find(const char* key) const
{
    const auto it = m_value.find(key);
    if (it == m_value.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

bool JsonReader::absent(const char* key) const { return find(key) == nullptr; }

const Json& JsonReader::require(const char* key) const
{
    const Json* value = find(key);
    if (!value) {
        fail(key, "is missing");
    }
    return *value;
}

std::optional<qint64> truncatedNumber(const Json& value)
{
    // Tested first because is_number_integer() is also true for unsigned values, and reading one
    // above 2^63 - 1 as signed would turn it negative.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > std::uint64_t(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return qint64(n);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        // Drops the fraction towards zero, so 3.9 gives 3 and -3.9 gives -3. The range check has
        // to precede the cast, which is undefined for a double that does not fit.
        const double d = std::trunc(value.get<double>());
        // 2^63 is the first double past the range.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) {
            return std::nullopt;
        }
        return qint64(d);
    }
    return std::nullopt;
}

std::optional<QDateTime> parseIsoTime(const QString& text)
{
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) {
        return std::nullopt;
    }
    // A text with a zone is converted: 10:00+05:30 becomes 04:30 UTC. One without a zone stays
    // local time, as nothing says which instant it means.
    if (t.timeSpec() != Qt::LocalTime) {
        t = t.toUTC();
    }
    return t;
}

QString JsonReader::text(const char* key) const
{
    const Json& v = require(key);
    if (!v.is_string()) {
        fail(key, "is not text");
    }
    return toQt(v.get<std::string>());
}

std::optional<QString> JsonReader::optText(const char* key) const
{
    return absent(key) ? std::nullopt : std::optional(text(key));
}

qint64 JsonReader::number(const char* key) const
{
    const Json& v = require(key);
    if (!v.is_number()) {
        fail(key, "is not a number");
    }
    const auto n = truncatedNumber(v);
    if (!n) {
        fail(key, "is out of range");
    }
    return *n;
}

std::optional<qint64> JsonReader::optNumber(const char* key) const
{
    return absent(key) ? std::nullopt : std::optional(number(key));
}

// Both ends are allowed. The limit must not be negative, or every value fails.
qint64 JsonReader::within(const char* key, qint64 value, qint64 limit) const
{
    if (value < -limit || value > limit) {
        fail(key, "is out of range");
    }
    return value;
}

// The fraction is gone before the limit is checked, so 10.9 passes a limit of 10 as 10.
qint64 JsonReader::number(const char* key, qint64 limit) const { return within(key, number(key), limit); }

std::optional<qint64> JsonReader::optNumber(const char* key, qint64 limit) const
{
    return absent(key) ? std::nullopt : std::optional(number(key, limit));
}

qint64 JsonReader::integer(const char* key, qint64 limit) const { return within(key, integer(key), limit); }

qint64 JsonReader::integer(const char* key) const
{
    const Json& v = require(key);
    // 3.0 and 3e0 are held as floats and refused here, though number() accepts them.
    if (!v.is_number_integer()) {
        fail(key, "is not an integer");
    }
    // Comes back empty only for an unsigned value above 2^63 - 1.
    const auto n = truncatedNumber(v);
    if (!n) {
        fail(key, "is out of range");
    }
    return *n;
}

std::optional<qint64> JsonReader::optInteger(const char* key) const
{
    return absent(key) ? std::nullopt : std::optional(integer(key));
}

bool JsonReader::boolean(const char* key) const
{
    const Json& v = require(key);
    if (!v.is_boolean()) {
        fail(key, "is not true or false");
    }
    return v.get<bool>();
}

std::optional<bool> JsonReader::optBoolean(const char* key) const
{
    return absent(key) ? std::nullopt : std::optional(boolean(key));
}

QDateTime JsonReader::time(const char* key) const
{
    // A missing or non-text value already fails in text(), with its own message.
    const QString raw = text(key);
    const auto t = parseIsoTime(raw);
    if (!t) {
        fail(key, "is not an ISO-8601 time");
    }
    return *t;
}

std::optional<QDateTime> JsonReader::optTime(const char* key) const
{
    return absent(key) ? std::nullopt : std::optional(time(key));
}

const Json& JsonReader::object(const char* key) const
{
    const Json& v = require(key);
    if (!v.is_object()) {
        fail(key, "is not an object");
    }
    return v;
}

const Json* JsonReader::optObject(const char* key) const
{
    const Json* v = find(key);
    if (v && !v->is_object()) {
        fail(key, "is not an object");
    }
    return v;
}

const Json& JsonReader::list(const char* key) const
{
    const Json& v = require(key);
    if (!v.is_array()) {
        fail(key, "is not a list");
    }
    return v;
}

// An empty list gives a pointer to it, not nullptr, so callers can tell it from an absent one.
const Json* JsonReader::optList(const char* key) const { return absent(key) ? nullptr : &list(key); }

QStringList JsonReader::texts(const char* key) const
{
    QStringList out;
    for (const Json& entry : list(key)) {
        // Null counts as absent only for a key: a null entry inside the list fails the whole read.
        if (!entry.is_string()) {
            fail(key, "holds an entry that is not text");
        }
        out.append(toQt(entry.get<std::string>()));
    }
    return out;
}

std::optional<QStringList> JsonReader::optTexts(const char* key) const
{
    return absent(key) ? std::nullopt : std::optional(texts(key));
}

} // namespace pos::detail
