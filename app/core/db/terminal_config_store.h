#pragma once

#include "models/transfer/terminal_info.h"
#include "core/db/sql_database.h"
#include "core/db/tables/all_tables.h"
#include "utils/clock.h"

#include <QCoroTask>
#include <memory>
#include <optional>

namespace pos {

// The terminal row as a whole: watched, read, written at pairing and after each sync.
// Part of AppDb; every operation runs on the database worker.
class TerminalConfigStore {
public:
    using ConfigWatch = QueryWatch<std::optional<TerminalConfig>>;

    // The row, or none while unpaired; again after every committed write.
    std::unique_ptr<ConfigWatch> watchConfig();
    QCoro::Task<std::optional<TerminalConfig>> getConfig();
    // Inserts or updates row 1 from the backend's terminal information.
    QCoro::Task<void> saveTerminal(TerminalInfo info, QString installId, QDateTime syncTime, QDateTime pairingTime);
    // None clears the path; without a row nothing is written.
    QCoro::Task<void> setLogoPath(std::optional<QString> path);

    // Worker-side forms, for callers composing one transaction.
    static std::optional<TerminalConfig> getConfigIn(Connection& c);
    // The row's prices_include_tax alone, or none while unpaired; refuses a
    // file with a second row as getConfigIn does.
    static std::optional<bool> pricesIncludeTaxIn(Connection& c);
    static void saveTerminalIn(Connection& c, const TerminalInfo& info, const QString& installId, const QDateTime& syncTime,
        const QDateTime& pairingTime);
    static void setLogoPathIn(Connection& c, const std::optional<QString>& path);

protected:
    TerminalConfigStore(SqlDatabase& db, const Clock& clock) : m_db(db), m_clock(clock) { }

    SqlDatabase& m_db;
    const Clock& m_clock;
};

} // namespace pos
