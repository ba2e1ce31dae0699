/*
 * Maps the sync_outbox table to a row type and a schema type, with an auto-increment id that gives
 * the queue its order.
 */
#pragma once

#include "core/db/table.h"

namespace pos {

// The upload queue: one entry per sale, uploaded in id order.
struct OutboxEntry {
    qint64 id{0};
    QString type;
    QString payloadJson;
    QDateTime createdAt;
    QString status;
    qint64 attempts{0};
    // None until there is an error to keep, so an empty text is not the sign for "no error".
    std::optional<QString> lastError;
    std::optional<QDateTime> sentAt;
    std::optional<QString> flagsJson;
    std::optional<QString> serverRef;

    bool operator==(const OutboxEntry&) const = default;
};

struct SyncOutbox {
    using Row = OutboxEntry;
    static constexpr const char* sqlName = "sync_outbox";
    static constexpr const char* rowName = "OutboxEntry";
    static constexpr const char* companionName = "SyncOutboxCompanion";
    static constexpr bool hasRowid = false;

    static const auto& columns()
    {
        // The default for status is SQL text and brings its own single quotes; without them it
        // would not be a string literal. An entry inserted without status and attempts starts as
        // pending with 0 attempts.
        static const auto c = std::make_tuple(autoIncrementCol(&Row::id, "id", "id"), col(&Row::type, "type", "type"),
            col(&Row::payloadJson, "payload_json", "payloadJson"), col(&Row::createdAt, "created_at", "createdAt"),
            col(&Row::status, "status", "status", "'pending'"), col(&Row::attempts, "attempts", "attempts", "0"),
            col(&Row::lastError, "last_error", "lastError"), col(&Row::sentAt, "sent_at", "sentAt"),
            col(&Row::flagsJson, "flags_json", "flagsJson"), col(&Row::serverRef, "server_ref", "serverRef"));
        return c;
    }
    // The id is already marked through autoIncrementCol, so no key is named here.
    static QStringList primaryKey() { return {}; }
    static QList<QStringList> uniqueKeys() { return {}; }
};

using SyncOutboxCompanion = Companion<SyncOutbox>;

} // namespace pos
