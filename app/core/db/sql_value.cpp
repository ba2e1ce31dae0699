/*
 * Converts a stored value to the type the caller asks for instead of failing on a mismatch. NULL
 * reads as zero or an empty string, so only isNull() tells it apart.
 */
#include "core/db/sql_value.h"

namespace pos {

qint64 SqlValue::toInteger() const
{
    if (auto i = std::get_if<qint64>(&m_v)) {
        return *i;
    }
    if (auto d = std::get_if<double>(&m_v)) {
        // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
        return qint64(*d);
    }
    if (auto s = std::get_if<QString>(&m_v)) {
        // Text that is not a whole number, such as "12.5", gives 0.
        return s->toLongLong();
    }
    return 0;
}

double SqlValue::toReal() const
{
    if (auto d = std::get_if<double>(&m_v)) {
        return *d;
    }
    if (auto i = std::get_if<qint64>(&m_v)) {
        return double(*i);
    }
    if (auto s = std::get_if<QString>(&m_v)) {
        return s->toDouble();
    }
    return 0;
}

QString SqlValue::toText() const
{
    if (auto s = std::get_if<QString>(&m_v)) {
        return *s;
    }
    if (auto i = std::get_if<qint64>(&m_v)) {
        return QString::number(*i);
    }
    if (auto d = std::get_if<double>(&m_v)) {
        // Keeps six significant digits: 1234567.5 becomes "1.23457e+06".
        return QString::number(*d);
    }
    return {};
}

QString SqlValue::display() const { return isNull() ? QStringLiteral("null") : toText(); }

} // namespace pos
