#pragma once

#include "core/db/tables/terminal_configs.h"
#include "features/sync/sync_status.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace pos {

// The connection and pairing facts the settings screen shows.
struct ConnectionInfo {
    QString branch;
    // "name (code)"; none while unpaired.
    std::optional<QString> terminal;
    QString backendUrl;
    std::optional<QDateTime> lastSyncedAt;
    bool online = true;
    qint64 pending = 0;
    QString terminalId;
    QString installId;
    std::optional<QDateTime> pairedAt;
    QString appVersion;
    std::optional<QString> lastError;

    // The facts of one moment. `pending` is none while the count loads or
    // failed, which reads as 0.
    static ConnectionInfo of(const std::optional<TerminalConfig>& row, const SyncStatus& sync, std::optional<qint64> pending,
        const QString& backendUrl, const QString& appVersion);

    bool operator==(const ConnectionInfo&) const = default;
};

} // namespace pos
