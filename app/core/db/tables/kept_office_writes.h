#pragma once

#include "core/db/table.h"

namespace pos {

// A write to the back office whose answer has not come: stored before its
// first attempt goes out, sent again under its key and with its body as it
// went until the office books or refuses it, across restarts.
struct KeptOfficeWriteRow {
    QString write; // the write's name: method, path and scope
    QString method;
    QString path;
    QString scope; // what sets apart writes to one address (a day close's day)
    QString changeKey; // its "Idempotency-Key"
    QString bodyJson; // the body exactly as it went
    // The body names its cashier: it goes only while somebody is signed in.
    bool asCashier{true};
    QDateTime keptAt;

    bool operator==(const KeptOfficeWriteRow&) const = default;
};

struct KeptOfficeWrites {
    using Row = KeptOfficeWriteRow;
    static constexpr const char* sqlName = "kept_office_writes";
    static constexpr const char* rowName = "KeptOfficeWriteRow";
    static constexpr const char* companionName = "KeptOfficeWritesCompanion";
    static constexpr bool hasRowid = true;

    static const auto& columns()
    {
        static const auto c = std::make_tuple(col(&Row::write, "write", "write"), col(&Row::method, "method", "method"),
            col(&Row::path, "path", "path"), col(&Row::scope, "scope", "scope"),
            col(&Row::changeKey, "change_key", "changeKey"), col(&Row::bodyJson, "body_json", "bodyJson"),
            col(&Row::asCashier, "as_cashier", "asCashier"), col(&Row::keptAt, "kept_at", "keptAt"));
        return c;
    }
    static QStringList primaryKey() { return {QStringLiteral("write")}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using KeptOfficeWritesCompanion = Companion<KeptOfficeWrites>;

} // namespace pos
