#pragma once

#include "utils/json.h"
#include "utils/record_format_exception.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pos {

// What a till can hold of a number from the backend; a value past it is
// refused when read, before any sum or product of the till can overflow.
// Amounts in paise: up to 10^12 either way (₹1,000 crore).
inline constexpr qint64 kMaxAmountMinor = 1'000'000'000'000;
// Quantities, counts, rates in basis points, days and seconds: up to 10^9
// either way.
inline constexpr qint64 kMaxCount = 1'000'000'000;

} // namespace pos

namespace pos::detail {

// Strict reading of one JSON object into a record. A missing key and a key
// holding null are both "absent"; a present value of another type fails,
// also for optional keys.
class JsonReader {
public:
    // Fails unless `value` is a JSON object.
    JsonReader(const Json& value, const char* record);

    bool absent(const char* key) const;

    QString text(const char* key) const;
    std::optional<QString> optText(const char* key) const;

    // "number": any JSON number, the fraction dropped towards zero.
    qint64 number(const char* key) const;
    std::optional<qint64> optNumber(const char* key) const;
    // The same within -limit .. limit ("is out of range" otherwise).
    qint64 number(const char* key, qint64 limit) const;
    std::optional<qint64> optNumber(const char* key, qint64 limit) const;

    // "integer": a JSON number written without a decimal point or exponent.
    qint64 integer(const char* key) const;
    std::optional<qint64> optInteger(const char* key) const;
    qint64 integer(const char* key, qint64 limit) const;

    bool boolean(const char* key) const;
    std::optional<bool> optBoolean(const char* key) const;

    // ISO-8601; UTC when the text carries a zone, local time otherwise.
    QDateTime time(const char* key) const;
    std::optional<QDateTime> optTime(const char* key) const;

    // The object under `key`, or nullptr when absent.
    const Json& object(const char* key) const;
    const Json* optObject(const char* key) const;
    const Json& list(const char* key) const;
    const Json* optList(const char* key) const;

    QStringList texts(const char* key) const;
    std::optional<QStringList> optTexts(const char* key) const;

    // Each entry of the list under `key` read by `read`, in order.
    template <typename T, typename Read>
    QList<T> objects(const char* key, Read read) const
    {
        return readObjects<T>(list(key), key, read);
    }
    template <typename T, typename Read>
    QList<T> optObjects(const char* key, Read read) const
    {
        const Json* entries = optList(key);
        return entries ? readObjects<T>(*entries, key, read) : QList<T>{};
    }

    [[noreturn]] void fail(const char* key, const char* problem) const;

private:
    const Json* find(const char* key) const;
    qint64 within(const char* key, qint64 value, qint64 limit) const;
    const Json& require(const char* key) const;
    template <typename T, typename Read>
    QList<T> readObjects(const Json& entries, const char* key, Read read) const
    {
        QList<T> out;
        out.reserve(qsizetype(entries.size()));
        for (const Json& entry : entries) {
            if (!entry.is_object()) {
                fail(key, "holds an entry that is not an object");
            }
            out.append(read(entry));
        }
        return out;
    }

    const Json& m_value;
    const char* m_record;
};

// Number readers shared with code that reads lone values.
std::optional<qint64> truncatedNumber(const Json& value);
std::optional<QDateTime> parseIsoTime(const QString& text);

} // namespace pos::detail
