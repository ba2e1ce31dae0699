#pragma once

#include "bench_support.h"
#include "core/db/app_db.h"
#include "core/db/connection.h"
#include "core/storage/memory_secret_backend.h"
#include "core/storage/secure_store.h"
#include "models/transfer/terminal_info.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace pos::bench {

// The key every benchmark's database is encrypted with; some benchmarks
// also open the file raw with it.
inline constexpr const char* kDbKey = "00112233445566778899aabbccddeeff";

// A secure store in memory that holds the database key.
inline std::shared_ptr<SecureStore> benchSecureStore()
{
    auto secrets = std::make_shared<MemorySecretBackend>();
    secrets->entries.insert(QStringLiteral("db_key"), QLatin1String(kDbKey));
    return std::make_shared<SecureStore>(secrets);
}

// The encrypted database in `folder`, as the till opens it.
inline std::unique_ptr<AppDb> openBenchDb(const QString& folder, std::shared_ptr<SecureStore> store = benchSecureStore())
{
    return AppDb::encrypted(std::move(store), folder);
}

// The paired terminal the benchmarks bill on.
inline TerminalInfo benchTerminal()
{
    TerminalInfo info;
    info.terminalId = QStringLiteral("t1");
    info.code = QStringLiteral("BR1-T1");
    info.branchCode = QStringLiteral("BR1");
    info.tenantId = QStringLiteral("tenant");
    info.branchId = QStringLiteral("branch");
    info.branchName = QStringLiteral("Main");
    return info;
}

// The rows `table` holds.
inline qint64 tableRows(AppDb& db, const char* table)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table));
    const auto job = [sql](Connection& c) { return c.scalar(sql)->toInteger(); };
    return wait(db.run(job));
}

// Marks the unsent sales stored after row `afterRow` uploaded, as the sync
// would: a lookup sums its item's unsent lines, and a loop of saves would
// otherwise leave the next loop hundreds more of them.
inline void markSalesUploaded(AppDb& db, qint64 afterRow = 0)
{
    const QDateTime now = QDateTime::currentDateTime();
    const auto mark = [afterRow, now](Connection& c) {
        c.execute(QStringLiteral("UPDATE \"sales\" SET \"uploaded_at\" = ? WHERE rowid > ? AND \"uploaded_at\" IS NULL"),
            {now, afterRow});
    };
    waitVoid(db.run(mark));
}

} // namespace pos::bench
