#pragma once

#include "models/transfer/sale_upload_result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pos {

// One sale of the sync log with the state of its upload.
struct SyncLogRow {
    QString invoiceNumber;
    qint64 totalMinor = 0;
    QDateTime createdAt;
    QString status; // "pending", "sent" or "rejected"
    qint64 attempts = 0;
    std::optional<QDateTime> sentAt;
    std::optional<QString> lastError; // the backend's refusal
    std::optional<QString> serverRef; // the backend's order number
    QList<SaleFlag> flags;
};

// The bills of the sync log's window by what became of them, counted in
// the database: all, still waiting ("pending") and refused ("rejected").
struct SyncLogCounts {
    qint64 all = 0;
    qint64 waiting = 0;
    qint64 notAccepted = 0;
    bool operator==(const SyncLogCounts&) const = default;
};

// One page of the sync log, with the counts of the whole window.
inline constexpr int syncLogPageSize = 50;
struct SyncLogPage {
    QList<SyncLogRow> rows;
    SyncLogCounts counts;
};

} // namespace pos
