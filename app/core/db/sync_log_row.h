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

} // namespace pos
