#include "core/db/terminal_config_store.h"

#include "utils/invoice_number.h"

#include <algorithm>

namespace pos {

namespace {

// The counter past the highest invoice number already stored with this
// branch and terminal code's prefix; 0 when there is none. Another terminal
// may have used the same prefix on this file, and its numbers stay.
qint64 counterPastStoredNumbers(Connection& c, const QString& branchCode, const QString& terminalCode)
{
    const QString prefix = invoiceNumberPrefix(branchCode, terminalCode);
    // Every number with the prefix sorts between it and the prefix with its
    // closing '/' raised to '0', so the invoice number index serves the range.
    const QString past = prefix.chopped(1) + u'0';
    // Digits only, and at most fifteen, so the cast is exact and in range.
    const auto highest = c.scalar(QStringLiteral("SELECT MAX(CAST(\"digits\" AS INTEGER)) FROM ("
                                                 "SELECT substr(\"invoice_number\", length(?1) + 1) AS \"digits\" FROM \"sales\" "
                                                 "WHERE \"invoice_number\" >= ?1 AND \"invoice_number\" < ?2) "
                                                 "WHERE length(\"digits\") BETWEEN 1 AND 15 AND \"digits\" NOT GLOB '*[^0-9]*'"),
        {prefix, past});
    if (!highest || highest->isNull()) {
        return 0;
    }
    // The digits are what the backend records as a sequence: the same
    // inverse of the offset gives the counter that made them.
    return std::max<qint64>(0, invoiceCounterFromServer(branchCode, highest->toInteger(), terminalCode));
}

} // namespace

namespace {

// Only row 1 is ever written; a second row means the file was changed
// behind the till's back.
void refuseExtraTerminalRows(qsizetype rows)
{
    if (rows > 1) {
        throw DatabaseException(QStringLiteral("The terminal table holds %1 rows instead of one").arg(rows));
    }
}

} // namespace

std::optional<TerminalConfig> TerminalConfigStore::getConfigIn(Connection& c)
{
    const auto rows = c.select<TerminalConfigs>(QStringLiteral("SELECT * FROM \"terminal_config\""));
    refuseExtraTerminalRows(qsizetype(rows.size()));
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.front();
}

std::optional<bool> TerminalConfigStore::pricesIncludeTaxIn(Connection& c)
{
    // One column; the whole row converts four dates and a dozen texts.
    std::optional<bool> includes;
    qsizetype rows = 0;
    c.query(QStringLiteral("SELECT \"prices_include_tax\" FROM \"terminal_config\""), {}, [&](const ResultRow& r) {
        if (rows++ == 0) {
            if (r.isNull(0)) {
                throw DatabaseException(QStringLiteral("Null value in non-null column terminal_config.prices_include_tax"));
            }
            includes = r.integer(0) != 0;
        }
    });
    refuseExtraTerminalRows(rows);
    return includes;
}

std::unique_ptr<TerminalConfigStore::ConfigWatch> TerminalConfigStore::watchConfig()
{
    return m_db.watch<std::optional<TerminalConfig>>({QStringLiteral("terminal_config")}, &getConfigIn);
}

QCoro::Task<std::optional<TerminalConfig>> TerminalConfigStore::getConfig()
{
    const auto read = [](Connection& c) { return getConfigIn(c); };
    co_return co_await m_db.run(read);
}

void TerminalConfigStore::saveTerminalIn(
    Connection& c, const TerminalInfo& info, const QString& installId, const QDateTime& syncTime, const QDateTime& pairingTime)
{
    // The read and the write belong together; inside the caller's
    // transaction this is a savepoint.
    c.transaction([&] {
        using R = TerminalConfig;
        const auto stored = getConfigIn(c);
        const bool sameTerminal = stored && stored->terminalId == info.terminalId;
        const bool terminalChanged = stored && !sameTerminal;

        const QDateTime pairedAt = sameTerminal ? stored->pairedAt : pairingTime;
        const qint64 serverCounter = invoiceCounterFromServer(info.branchCode, info.lastInvoiceSeq, info.code);
        // Another terminal, or new codes, start past the numbers already
        // stored with their prefix: a number reused would refuse every sale.
        qint64 localCounter = sameTerminal ? stored->invoiceCounter : 0;
        if (!sameTerminal || stored->branchCode != info.branchCode || stored->code != info.code) {
            localCounter = std::max(localCounter, counterPastStoredNumbers(c, info.branchCode, info.code));
        }

        TerminalConfigsCompanion row;
        row.set(&R::id, qint64(1))
            .set(&R::terminalId, info.terminalId)
            .set(&R::tenantId, info.tenantId)
            .set(&R::branchId, info.branchId)
            .set(&R::branchName, info.branchName)
            .set(&R::code, info.code)
            .set(&R::name, info.name)
            .set(&R::branchCode, info.branchCode)
            .set(&R::tenantName, info.tenantName)
            .set(&R::currency, info.currency)
            .set(&R::timezone, info.timezone)
            .set(&R::legalName, info.legalName)
            .set(&R::pairedAt, pairedAt)
            .set(&R::lastSyncAt, syncTime)
            .set(&R::installId, installId)
            .set(&R::branchJson, info.branch.toJsonString())
            .set(&R::modulesJson, info.modules.toJsonString())
            .set(&R::brandingJson, info.branding.toJsonString())
            .set(&R::pricesIncludeTax, info.pricesIncludeTax)
            .set(&R::wholesaleEnabled, info.wholesale)
            .set(&R::invoiceCounter, std::max(localCounter, serverCounter));
        if (terminalChanged) {
            // Another terminal's cursors mean nothing here: pull everything again.
            row.setNull(&R::catalogVersion).setNull(&R::stockSince).setNull(&R::stockFullAt);
        }
        c.upsert(row);
    });
}

QCoro::Task<void> TerminalConfigStore::saveTerminal(
    TerminalInfo info, QString installId, QDateTime syncTime, QDateTime pairingTime)
{
    const auto write
        = [info, installId, syncTime, pairingTime](Connection& c) { saveTerminalIn(c, info, installId, syncTime, pairingTime); };
    co_await m_db.transaction(write);
}

void TerminalConfigStore::setLogoPathIn(Connection& c, const std::optional<QString>& path)
{
    TerminalConfigsCompanion change;
    change.set(&TerminalConfig::logoPath, path);
    c.update(change);
}

QCoro::Task<void> TerminalConfigStore::setLogoPath(std::optional<QString> path)
{
    const auto write = [path](Connection& c) { setLogoPathIn(c, path); };
    co_await m_db.run(write);
}

} // namespace pos
