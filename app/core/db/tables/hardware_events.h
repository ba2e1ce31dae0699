/*
 * Declares a log table whose rows are numbered by the database, unlike tables that bring their own
 * text key. The autoincrement column changes how table.h builds the SQL, and primaryKey() has to
 * agree with it.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// One device action in the device log.
struct HardwareEventRow {
    qint64 id{0};
    // Stored as whole seconds, so events within one second compare equal here; the id still tells
    // them apart.
    QDateTime at;
    QString device;
    QString action;
    QString outcome;
    QString message;
    std::optional<QString> detail;

    bool operator==(const HardwareEventRow&) const = default;
};

struct HardwareEvents {
    using Row = HardwareEventRow;
    static constexpr const char* sqlName = "hardware_events";
    static constexpr const char* rowName = "HardwareEventRow";
    static constexpr const char* companionName = "HardwareEventsCompanion";
    static constexpr bool hasRowid = false;

    static const auto& columns()
    {
        static const auto c = std::make_tuple(autoIncrementCol(&Row::id, "id", "id"), col(&Row::at, "at", "at"),
            col(&Row::device, "device", "device"), col(&Row::action, "action", "action"),
            col(&Row::outcome, "outcome", "outcome"), col(&Row::message, "message", "message"),
            col(&Row::detail, "detail", "detail"));
        return c;
    }
    // Stays empty because the id column is autoincrement: createTableSql() then adds no PRIMARY
    // KEY clause of its own.
    static QStringList primaryKey() { return {}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using HardwareEventsCompanion = Companion<HardwareEvents>;

} // namespace pos
