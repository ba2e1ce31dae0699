/*
 * Turns the loosely typed JSON of back-office answers into amounts and rows. Both readers accept
 * null or absent data only where it has a plain meaning, and throw RecordFormatException for other
 * kinds, so a caller never gets a partial list.
 */
#include "features/backoffice/back_office_json.h"

#include "utils/fmt.h"

#include <cmath>
#include <limits>

namespace pos {

qint64 minorOf(const Json& value)
{
    if (value.is_null()) {
        return 0;
    }
    // Unsigned values also pass is_number_integer, so one above the qint64 maximum has to be
    // stopped before that branch converts it.
    if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max())) {
        throw RecordFormatException("an amount in paise is out of range: " + value.dump());
    }
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        // Truncation drops the fraction on both sides of zero: 1250.9 gives 1250 and -1250.9 gives
        // -1250. The 9.0e18 limit lies just under the qint64 maximum of about 9.22e18, which keeps
        // the cast below defined.
        const double number = std::trunc(value.get<double>());
        // Beyond what paise can hold is no amount at all.
        if (!std::isfinite(number) || std::fabs(number) > 9.0e18) {
            throw RecordFormatException("an amount in paise is out of range: " + value.dump());
        }
        return static_cast<qint64>(number);
    }
    throw RecordFormatException("an amount in paise is not a number: " + value.dump());
}

QString money(const Json& value) { return Fmt::minor(minorOf(value)); }

QList<Json> rowsOf(const Json& value, const std::optional<QString>& key)
{
    const Json* source = &value;
    if (!value.is_array()) {
        if (!value.is_object()) {
            throw RecordFormatException("a list of rows is neither a list nor an object");
        }
        static const Json noRows = Json::array();
        // An object read without a key gives no rows, just as one whose key is absent does.
        const auto found = key ? value.find(toStd(*key)) : value.end();
        source = found == value.end() || found->is_null() ? &noRows : &*found;
        if (!source->is_array()) {
            throw RecordFormatException("the rows under \"" + toStd(key.value_or(QString())) + "\" are not a list");
        }
    }
    QList<Json> rows;
    rows.reserve(static_cast<qsizetype>(source->size()));
    for (const Json& row : *source) {
        if (!row.is_object()) {
            throw RecordFormatException("a row of a list is not an object");
        }
        rows.append(row);
    }
    return rows;
}

} // namespace pos
