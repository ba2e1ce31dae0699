#pragma once

#include "core/db/sql_value.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <type_traits>

namespace pos {

enum class ColumnKind { Text, Integer, Boolean, DateTime };

namespace detail {

template <class T>
struct ColumnTraits;

template <>
struct ColumnTraits<QString> {
    static constexpr ColumnKind kind = ColumnKind::Text;
    static constexpr const char* sqlType = "TEXT";
};
template <>
struct ColumnTraits<qint64> {
    static constexpr ColumnKind kind = ColumnKind::Integer;
    static constexpr const char* sqlType = "INTEGER";
};
template <>
struct ColumnTraits<bool> {
    static constexpr ColumnKind kind = ColumnKind::Boolean;
    static constexpr const char* sqlType = "INTEGER";
};
template <>
struct ColumnTraits<QDateTime> {
    static constexpr ColumnKind kind = ColumnKind::DateTime;
    static constexpr const char* sqlType = "INTEGER";
};

template <class T>
struct Unwrap {
    using type = T;
    static constexpr bool optional = false;
};
template <class T>
struct Unwrap<std::optional<T>> {
    using type = T;
    static constexpr bool optional = true;
};

// Stored form to field value. Throws only through the caller's null check.
template <class T>
T fromSql(const SqlValue& v)
{
    if constexpr (std::is_same_v<T, QString>) {
        return v.toText();
    } else if constexpr (std::is_same_v<T, qint64>) {
        return v.toInteger();
    } else if constexpr (std::is_same_v<T, bool>) {
        return v.toInteger() != 0;
    } else {
        static_assert(std::is_same_v<T, QDateTime>);
        return QDateTime::fromSecsSinceEpoch(v.toInteger());
    }
}

// Field value in the text form of a record: times as local ISO text.
template <class T>
QString describe(const T& v)
{
    if constexpr (std::is_same_v<T, QString>) {
        return v;
    } else if constexpr (std::is_same_v<T, qint64>) {
        return QString::number(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return v ? QStringLiteral("true") : QStringLiteral("false");
    } else {
        return v.toString(Qt::ISODate);
    }
}

} // namespace detail

// One column of a declared table: its SQL and field names and how the row
// record holds it. Nullability and kind follow from the member's type.
template <class Row, class Member>
struct Column {
    using RowType = Row;
    using MemberType = Member;
    using ValueType = typename detail::Unwrap<Member>::type;
    static constexpr bool nullable = detail::Unwrap<Member>::optional;
    static constexpr ColumnKind kind = detail::ColumnTraits<ValueType>::kind;

    Member Row::*member;
    const char* sqlName;
    const char* fieldName;
    const char* defaultSql = nullptr; // constant written into the definition
    bool autoIncrement = false;

    // Required on insert: NOT NULL, no default, not numbered by the database.
    bool required() const { return !nullable && !defaultSql && !autoIncrement; }

    QString definition() const
    {
        QString d = QStringLiteral("\"%1\" %2 %3")
                        .arg(QLatin1String(sqlName), QLatin1String(detail::ColumnTraits<ValueType>::sqlType),
                            nullable ? QStringLiteral("NULL") : QStringLiteral("NOT NULL"));
        if (autoIncrement) {
            d += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        }
        if (defaultSql) {
            d += QStringLiteral(" DEFAULT ") + QLatin1String(defaultSql);
        }
        if constexpr (kind == ColumnKind::Boolean) {
            d += QStringLiteral(" CHECK (\"%1\" IN (0, 1))").arg(QLatin1String(sqlName));
        }
        return d;
    }

    SqlValue toSql(const Row& row) const { return SqlValue(row.*member); }

    // Reads the stored value into the row; a NULL in a NOT NULL column is an
    // error the caller reports with the column's name.
    bool assign(Row& row, const SqlValue& v) const
    {
        if (v.isNull()) {
            if constexpr (nullable) {
                row.*member = std::nullopt;
                return true;
            } else {
                return false;
            }
        }
        row.*member = detail::fromSql<ValueType>(v);
        return true;
    }

    QString describeValue(const Row& row) const
    {
        if constexpr (nullable) {
            const auto& v = row.*member;
            return v ? detail::describe(*v) : QStringLiteral("null");
        } else {
            return detail::describe(row.*member);
        }
    }
};

template <class Row, class Member>
constexpr Column<Row, Member> col(Member Row::*m, const char* sql, const char* field, const char* def = nullptr)
{
    return {m, sql, field, def, false};
}

template <class Row>
constexpr Column<Row, qint64> autoIncrementCol(qint64 Row::*m, const char* sql, const char* field)
{
    return {m, sql, field, nullptr, true};
}

} // namespace pos
