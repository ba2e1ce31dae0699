#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace pos {

// The record a list page shows beside its list: the chosen one while it is
// listed, else the first; none for an empty list.
template <class T>
std::optional<QString> shownOrFirst(const QList<T>& listed, const std::optional<QString>& chosen)
{
    if (listed.isEmpty()) {
        return std::nullopt;
    }
    for (const T& record : listed) {
        if (chosen && record.id == *chosen) {
            return record.id;
        }
    }
    return listed.first().id;
}

} // namespace pos
