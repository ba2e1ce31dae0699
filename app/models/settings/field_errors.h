#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace pos {

// One sentence per failed field, keyed by the field, in the order the rules
// ran; a form shows each under the field with its key.
class FieldErrors {
public:
    void add(const QString& key, const QString& message) { m_entries.append({key, message}); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    std::optional<QString> value(const QString& key) const
    {
        for (const auto& [k, message] : m_entries) {
            if (k == key) {
                return message;
            }
        }
        return std::nullopt;
    }
    QList<QString> keys() const
    {
        QList<QString> out;
        for (const auto& entry : m_entries) {
            out.append(entry.first);
        }
        return out;
    }
    const QList<QPair<QString, QString>>& entries() const { return m_entries; }

    bool operator==(const FieldErrors&) const = default;

private:
    QList<QPair<QString, QString>> m_entries;
};

} // namespace pos
