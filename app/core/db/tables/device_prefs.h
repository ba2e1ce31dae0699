#pragma once

#include "core/db/table.h"

namespace pos {

// A setting of this PC rather than of the business; survives wipes. Written
// as a whole row, so it has no change set of its own.
struct DevicePref {
    QString key;
    QString value;

    bool operator==(const DevicePref&) const = default;
};

struct DevicePrefs {
    using Row = DevicePref;
    static constexpr const char* sqlName = "device_prefs";
    static constexpr const char* rowName = "DevicePref";
    static constexpr const char* companionName = "DevicePrefsCompanion";
    static constexpr bool hasRowid = true;

    static const auto& columns()
    {
        static const auto c = std::make_tuple(col(&Row::key, "key", "key"), col(&Row::value, "value", "value"));
        return c;
    }
    static QStringList primaryKey() { return {QStringLiteral("key")}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

} // namespace pos
