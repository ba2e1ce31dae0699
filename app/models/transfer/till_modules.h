#pragma once

#include "utils/json_fwd.h"

#include <QHashFunctions>
#include <QString>

namespace pos {

// The business's switched-on modules; both on unless the backend says not.
struct TillModules {
    bool procurement = true;
    bool inventory = true;

    // JSON null gives both on.
    static TillModules fromJson(const Json& json);
    // Null or empty text gives both on.
    static TillModules fromJsonString(const QString& text);
    Json toJson() const;
    QString toJsonString() const;

    // Equal when their JSON texts are equal.
    bool operator==(const TillModules& other) const { return toJsonString() == other.toJsonString(); }
};

inline size_t qHash(const TillModules& modules, size_t seed = 0) { return qHash(modules.toJsonString(), seed); }

} // namespace pos
