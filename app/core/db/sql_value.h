#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <variant>

namespace pos {

// One SQL value as SQLite stores it. Booleans travel as 0/1 and times as
// whole seconds since the epoch, the table conventions of the till.
class SqlValue {
public:
    SqlValue() = default; // NULL
    SqlValue(std::nullptr_t) { }
    SqlValue(qint64 v) : m_v(v) { }
    SqlValue(int v) : m_v(qint64(v)) { }
    SqlValue(bool v) : m_v(qint64(v ? 1 : 0)) { }
    SqlValue(double v) : m_v(v) { }
    SqlValue(const QString& v) : m_v(v) { }
    SqlValue(const char* v) : m_v(QString::fromUtf8(v)) { }
    // Seconds since the epoch; the fraction of a second is dropped.
    SqlValue(const QDateTime& v) : m_v(qint64(v.toSecsSinceEpoch())) { }
    template <class T>
    SqlValue(const std::optional<T>& v)
    {
        if (v) {
            *this = SqlValue(*v);
        }
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isInteger() const { return std::holds_alternative<qint64>(m_v); }
    bool isReal() const { return std::holds_alternative<double>(m_v); }
    bool isText() const { return std::holds_alternative<QString>(m_v); }

    qint64 toInteger() const;
    double toReal() const;
    QString toText() const;
    // Readable form for messages and text forms of change sets.
    QString display() const;

    bool operator==(const SqlValue&) const = default;

private:
    std::variant<std::monostate, qint64, double, QString> m_v;
};

} // namespace pos
