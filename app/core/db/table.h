#pragma once

#include "core/db/column.h"
#include "core/db/database_exception.h"

#include <QStringList>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>
#include <utility>

namespace pos {

// A declared table is a struct with:
//   using Row = <row record>;
//   static constexpr const char* sqlName, rowName, companionName;
//   static constexpr bool hasRowid;          // change set carries `rowid`
//   static const auto& columns();            // tuple of Column<Row, ...>
//   static QStringList primaryKey();         // SQL names, empty with an autoincrement key
//   static QList<QStringList> uniqueKeys();
// Everything below (CREATE TABLE text, row mapping, change sets, text and
// JSON forms) is derived from that one declaration.

template <class Table, class F>
void forEachColumn(F&& f)
{
    std::apply([&](const auto&... c) { (f(c), ...); }, Table::columns());
}

template <class Table>
constexpr std::size_t columnCount()
{
    return std::tuple_size_v<std::decay_t<decltype(Table::columns())>>;
}

template <class Table>
QStringList columnNames()
{
    QStringList names;
    forEachColumn<Table>([&](const auto& c) { names << QLatin1String(c.sqlName); });
    return names;
}

// "CREATE TABLE IF NOT EXISTS" with every current column.
template <class Table>
QString createTableSql()
{
    QStringList parts;
    bool autoKey = false;
    forEachColumn<Table>([&](const auto& c) {
        parts << c.definition();
        autoKey = autoKey || c.autoIncrement;
    });
    auto quoted = [](const QStringList& cols) {
        QStringList q;
        for (const auto& c : cols) {
            q << QLatin1Char('"') + c + QLatin1Char('"');
        }
        return q.join(QStringLiteral(", "));
    };
    if (!autoKey) {
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(quoted(Table::primaryKey()));
    }
    for (const auto& unique : Table::uniqueKeys()) {
        parts << QStringLiteral("UNIQUE (%1)").arg(quoted(unique));
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (%2);")
        .arg(QLatin1String(Table::sqlName), parts.join(QStringLiteral(", ")));
}

// The column definition as "ALTER TABLE ... ADD COLUMN" writes it.
template <class Table, class Member>
QString columnDefinition(Member Table::Row::*m)
{
    QString def;
    forEachColumn<Table>([&](const auto& c) {
        if constexpr (std::is_same_v<typename std::decay_t<decltype(c)>::MemberType, Member>) {
            if (c.member == m) {
                def = c.definition();
            }
        }
    });
    return def;
}

// "TerminalConfig(id: 1, terminalId: ..., ...)"
template <class Table>
QString rowText(const typename Table::Row& row)
{
    QStringList fields;
    forEachColumn<Table>(
        [&](const auto& c) { fields << QLatin1String(c.fieldName) + QStringLiteral(": ") + c.describeValue(row); });
    return QLatin1String(Table::rowName) + QLatin1Char('(') + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// One entry per field in declaration order; times as epoch milliseconds.
template <class Table>
nlohmann::ordered_json rowJson(const typename Table::Row& row)
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    forEachColumn<Table>([&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        using V = typename C::ValueType;
        const std::string key = c.fieldName;
        auto put = [&](const V& v) {
            if constexpr (std::is_same_v<V, QString>) {
                j[key] = v.toStdString();
            } else if constexpr (std::is_same_v<V, QDateTime>) {
                j[key] = v.toMSecsSinceEpoch();
            } else {
                j[key] = v;
            }
        };
        if constexpr (C::nullable) {
            const auto& v = row.*(c.member);
            if (v) {
                put(*v);
            } else {
                j[key] = nullptr;
            }
        } else {
            put(row.*(c.member));
        }
    });
    return j;
}

// Builds a row record from values read by SQL column name (a joined table's
// columns carry a prefix). A NULL in a NOT NULL column is an error.
template <class Table, class Lookup>
typename Table::Row mapRow(Lookup&& valueOf)
{
    typename Table::Row row{};
    forEachColumn<Table>([&](const auto& c) {
        if (!c.assign(row, valueOf(QLatin1String(c.sqlName)))) {
            throw DatabaseException(QStringLiteral("Null value in non-null column %1.%2")
                                        .arg(QLatin1String(Table::sqlName), QLatin1String(c.sqlName)));
        }
    });
    return row;
}

// What an insert or update writes, column by column: absent (left alone),
// a value, or null.
template <class Table>
class Companion {
public:
    using Row = typename Table::Row;
    static constexpr std::size_t N = columnCount<Table>();

    Companion() = default;

    // Every column present, as a full row record writes it.
    static Companion fromRow(const Row& row)
    {
        Companion c;
        std::size_t i = 0;
        forEachColumn<Table>([&](const auto& col) { c.m_values[i++] = col.toSql(row); });
        return c;
    }

    template <class M, class V>
    Companion& set(M Row::*m, V&& value)
    {
        m_values[indexOf(m)] = SqlValue(M(std::forward<V>(value)));
        return *this;
    }
    template <class M>
    Companion& setNull(M Row::*m)
    {
        m_values[indexOf(m)] = SqlValue();
        return *this;
    }
    template <class M>
    Companion& setAbsent(M Row::*m)
    {
        m_values[indexOf(m)].reset();
        return *this;
    }
    template <class M>
    bool isPresent(M Row::*m) const
    {
        return m_values[indexOf(m)].has_value();
    }
    template <class M>
    std::optional<SqlValue> valueOf(M Row::*m) const
    {
        return m_values[indexOf(m)];
    }

    // Present columns in declaration order, by SQL name.
    std::vector<std::pair<QString, SqlValue>> columnValues() const
    {
        std::vector<std::pair<QString, SqlValue>> out;
        std::size_t i = 0;
        forEachColumn<Table>([&](const auto& c) {
            if (m_values[i]) {
                out.emplace_back(QLatin1String(c.sqlName), *m_values[i]);
            }
            ++i;
        });
        return out;
    }

    // Bit i set when column i is present; with presentValues() this lets
    // the hot insert path reuse its statement text.
    quint64 presentMask() const
    {
        static_assert(N <= 64);
        quint64 mask = 0;
        for (std::size_t i = 0; i < N; ++i) {
            if (m_values[i]) {
                mask |= quint64(1) << i;
            }
        }
        return mask;
    }
    std::vector<SqlValue> presentValues() const
    {
        std::vector<SqlValue> out;
        out.reserve(N);
        for (const auto& v : m_values) {
            if (v) {
                out.push_back(*v);
            }
        }
        return out;
    }

    // Refuses, before any SQL runs, a null where none is allowed or (on
    // insert) a missing required column.
    void checkIntegrity(bool inserting) const
    {
        QStringList failures;
        std::size_t i = 0;
        forEachColumn<Table>([&](const auto& c) {
            const auto& v = m_values[i++];
            if (v) {
                if (v->isNull() && !c.nullable && !c.defaultSql && !c.autoIncrement) {
                    failures << QLatin1String(c.fieldName) + QStringLiteral(": null is not allowed");
                }
            } else if (inserting && c.required()) {
                failures << QLatin1String(c.fieldName) + QStringLiteral(": missing required value");
            }
        });
        if (!failures.isEmpty()) {
            throw InvalidDataException(
                QStringLiteral("Invalid data in %1: %2").arg(toString(), failures.join(QStringLiteral("; "))));
        }
    }

    QString toString() const
    {
        QStringList fields;
        std::size_t i = 0;
        forEachColumn<Table>([&](const auto& c) {
            const auto& v = m_values[i++];
            fields << QLatin1String(c.fieldName) + QStringLiteral(": ")
                    + (v ? QStringLiteral("Value(%1)").arg(v->display()) : QStringLiteral("Value.absent()"));
        });
        if (Table::hasRowid) {
            fields << QStringLiteral("rowid: Value.absent()");
        }
        return QLatin1String(Table::companionName) + QLatin1Char('(') + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    bool operator==(const Companion&) const = default;

private:
    template <class M>
    static std::size_t indexOf(M Row::*m)
    {
        std::size_t found = N;
        std::size_t i = 0;
        forEachColumn<Table>([&](const auto& c) {
            if constexpr (std::is_same_v<typename std::decay_t<decltype(c)>::MemberType, M>) {
                if (c.member == m) {
                    found = i;
                }
            }
            ++i;
        });
        Q_ASSERT(found < N);
        return found;
    }

    std::array<std::optional<SqlValue>, N> m_values{};
};

} // namespace pos
